#include "HttpServer.h"

#include <atomic>
#include <cstdint>
#include <exception>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

namespace lettrail::server {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = net::ip::tcp;

namespace {

class Connection;

// After an answer that ends the connection, what the client still sends is read and dropped
// for this long, so that the kernel does not answer it with a reset that can destroy the answer
// before the client has read it.
constexpr std::chrono::milliseconds kLinger{1000};

bool iequal(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

}  // namespace

struct HttpServer::State {
    HttpLimits limits;
    Handler handler;
    Logger log;
    std::atomic<bool> stopping{false};
    std::atomic<std::size_t> inFlight{0};
    std::mutex mutex;  // guards connections and nextId
    std::unordered_map<std::uint64_t, std::weak_ptr<Connection>> connections;
    std::uint64_t nextId = 0;
    int port = 0;
    // One io_context a thread, each run by its thread alone: a connection lives on one of them
    // from its accept to its end, so its handlers need no strand and the threads share no
    // queue or lock. The first also holds the listening socket. After the members above, so
    // that they go first: the handlers they still hold end their connections while the
    // members above are there for them.
    std::vector<std::unique_ptr<net::io_context>> ios = first();
    std::size_t nextIo = 0;  // the acceptor's thread alone
    tcp::acceptor acceptor{*ios.front()};
    net::steady_timer retry{*ios.front()};

    static std::vector<std::unique_ptr<net::io_context>> first() {
        std::vector<std::unique_ptr<net::io_context>> v;
        v.push_back(std::make_unique<net::io_context>(1));
        return v;
    }
};

namespace {

class Connection : public std::enable_shared_from_this<Connection> {
public:
    // `state` outlives every connection: the io_context that holds them is its member.
    Connection(HttpServer::State& state, tcp::socket socket, std::uint64_t id)
        : state_(state), stream_(std::move(socket)), id_(id) {
        beast::error_code ec;
        net::ip::address address = stream_.socket().remote_endpoint(ec).address();
        if (!ec && address.is_v6() && address.to_v6().is_v4_mapped())
            address = net::ip::make_address_v4(net::ip::v4_mapped, address.to_v6());
        if (!ec) peer_ = address.to_string();
        // Without it a keep-alive answer waits on the client's delayed ACK, about 40 ms each.
        stream_.socket().set_option(tcp::no_delay(true), ec);
    }
    ~Connection() {
        if (busy_) --state_.inFlight;
        std::lock_guard<std::mutex> lock(state_.mutex);
        state_.connections.erase(id_);
    }

    void start() {
        net::dispatch(stream_.get_executor(), [self = shared_from_this()] { self->readHeader(); });
    }

    // Ends the connection now unless a request of it is in flight, which is answered first.
    void stopIdle() {
        net::post(stream_.get_executor(), [self = shared_from_this()] {
            if (!self->busy_) self->close();
        });
    }

private:
    using Response = http::response<http::span_body<const char>>;

    void readHeader() {
        if (state_.stopping) return close();
        parser_.emplace();
        parser_->header_limit(static_cast<std::uint32_t>(state_.limits.maxHeaderBytes));
        parser_->body_limit(state_.limits.maxBodyBytes);
        request_ = HttpRequest{};
        request_.peer = peer_;
        stream_.expires_after(state_.limits.header);
        http::async_read_header(
            stream_, buffer_, *parser_,
            [self = shared_from_this()](beast::error_code ec, std::size_t) { self->onHeader(ec); });
    }

    static bool isHttpError(const beast::error_code& ec) {
        return ec.category() == http::make_error_code(http::error::bad_method).category();
    }

    void onHeader(beast::error_code ec) {
        if (ec == http::error::header_limit || ec == http::error::buffer_overflow)
            return refuse(431, "headers too large");
        // A Content-Length past the limit is known with the headers.
        if (ec == http::error::body_limit) return refuse(413, "body too large");
        if (ec == http::error::end_of_stream || ec == http::error::partial_message) return close();
        if (ec) return isHttpError(ec) ? refuse(400, "bad request") : close();
        busy_ = true;
        ++state_.inFlight;
        request_.arrived = std::chrono::steady_clock::now();
        const auto& req = parser_->get();
        request_.method = std::string(req.method_string());
        const std::string_view target = req.target();
        const std::size_t mark = target.find('?');
        request_.path = HttpServer::percentDecoded(target.substr(0, mark), false);
        if (mark != std::string_view::npos) request_.query = std::string(target.substr(mark + 1));

        std::size_t count = 0, codings = 0;
        bool chunked = false;
        for (const auto& field : req) {
            ++count;
            if (field.name() == http::field::transfer_encoding) {
                ++codings;
                chunked = iequal(trimmed(field.value()), "chunked");
            } else if (iequal(field.name_string(), "X-Forwarded-For")) {
                if (!request_.forwardedFor.empty()) request_.forwardedFor += ", ";
                request_.forwardedFor += std::string(field.value());
            }
        }
        if (count > state_.limits.maxHeaders) return refuse(431, "too many headers");
        // Only what this server can read whole: a coding it does not know would leave the body
        // to be taken for the next request.
        if (codings > 1 || (codings == 1 && !chunked)) return refuse(400, "bad transfer encoding");
        if (chunked && (req.method() == http::verb::get || req.method() == http::verb::head))
            return refuse(400, "no body allowed");
        if (target.empty() || target.front() != '/') return refuse(400, "bad target");
        if (req.version() != 10 && req.version() != 11) return refuse(400, "bad version");
        if (parser_->is_done()) return dispatch();
        stream_.expires_after(state_.limits.body);
        if (iequal(req[http::field::expect], "100-continue")) {
            auto proceed =
                std::make_shared<http::response<http::empty_body>>(http::status::continue_, 11);
            http::async_write(
                stream_, *proceed,
                [self = shared_from_this(), proceed](beast::error_code e, std::size_t) {
                    if (e) return self->close();
                    self->readBody();
                });
            return;
        }
        readBody();
    }

    void readBody() {
        http::async_read(
            stream_, buffer_, *parser_,
            [self = shared_from_this()](beast::error_code ec, std::size_t) { self->onBody(ec); });
    }

    void onBody(beast::error_code ec) {
        if (ec == http::error::body_limit) return refuse(413, "body too large");
        if (ec == http::error::end_of_stream || ec == http::error::partial_message) return close();
        if (ec) return isHttpError(ec) ? refuse(400, "bad request") : close();
        dispatch();
    }

    void dispatch() {
        auto& req = parser_->get();
        keepAlive_ = req.keep_alive();
        head_ = req.method() == http::verb::head;
        HttpRequest handed = request_;
        handed.body = std::move(req.body());
        auto self = shared_from_this();
        HttpServer::Reply reply = [self](HttpResponse r) {
            net::post(self->stream_.get_executor(),
                      [self, r = std::move(r)]() mutable { self->write(std::move(r)); });
        };
        // No clock runs while the handler works: the answer's write starts its own.
        stream_.expires_never();
        try {
            state_.handler(std::move(handed), std::move(reply));
        } catch (const std::exception&) {
            // The reply may have been taken before the throw; a second answer must not follow.
            return close();
        }
    }

    void write(HttpResponse r) {
        if (!stream_.socket().is_open()) return finish();
        send(std::move(r), keepAlive_ && !state_.stopping);
    }

    void refuse(int status, const char* text) {
        if (!busy_) {
            busy_ = true;
            ++state_.inFlight;
        }
        HttpResponse r;
        r.status = status;
        r.body = text;
        head_ = false;
        send(std::move(r), false);
    }

    void send(HttpResponse r, bool keepAlive) {
        keepAlive_ = keepAlive;
        serializer_.reset();  // it refers to the answer before
        body_ =
            r.shared ? std::move(r.shared) : std::make_shared<const std::string>(std::move(r.body));
        response_.emplace(static_cast<http::status>(r.status), 11);
        response_->set(http::field::content_type, r.contentType);
        if (r.retryAfterSeconds)
            response_->set(http::field::retry_after, std::to_string(*r.retryAfterSeconds));
        response_->keep_alive(keepAlive);
        if (head_) {
            response_->content_length(body_->size());
        } else {
            response_->body() = Response::body_type::value_type(body_->data(), body_->size());
            response_->prepare_payload();
        }
        state_.log(request_, r.status);
        serializer_.emplace(*response_);
        writeSome();
    }

    // Piece by piece, the write time-out started again for each: it bounds a client that takes
    // nothing, not a slow one that takes a level file in more than that time.
    void writeSome() {
        stream_.expires_after(state_.limits.write);
        http::async_write_some(stream_, *serializer_,
                               [self = shared_from_this()](beast::error_code ec, std::size_t) {
                                   if (!ec && !self->serializer_->is_done())
                                       return self->writeSome();
                                   self->finish();
                                   if (ec) return self->close();
                                   if (!self->keepAlive_) return self->linger();
                                   self->readHeader();
                               });
    }

    void finish() {
        if (!busy_) return;
        busy_ = false;
        --state_.inFlight;
    }

    void close() {
        finish();
        beast::error_code ignored;
        stream_.socket().shutdown(tcp::socket::shutdown_both, ignored);
        stream_.close();
    }

    void linger() {
        beast::error_code ignored;
        // Nothing unread: closing now sends no reset, and spares the wait for the client's end.
        if (buffer_.size() == 0 && stream_.socket().available(ignored) == 0 && !ignored)
            return close();
        stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
        scratch_.resize(16 * 1024);
        stream_.expires_after(kLinger);
        drain();
    }

    void drain() {
        stream_.async_read_some(net::buffer(scratch_),
                                [self = shared_from_this()](beast::error_code ec, std::size_t) {
                                    if (ec) return self->close();
                                    self->drain();
                                });
    }

    HttpServer::State& state_;
    beast::tcp_stream stream_;
    const std::uint64_t id_;
    std::string peer_;
    beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::string_body>> parser_;
    HttpRequest request_;  // what the log line names; the body goes to the handler
    std::optional<Response> response_;
    std::optional<http::response_serializer<Response::body_type>> serializer_;
    std::shared_ptr<const std::string> body_;
    std::vector<char> scratch_;  // what linger() reads and drops
    bool busy_ = false;          // a request's headers are in and its answer is not written yet
    bool keepAlive_ = false;
    bool head_ = false;
};

void accept(HttpServer::State& s) {
    net::io_context& home = *s.ios[s.nextIo++ % s.ios.size()];
    s.acceptor.async_accept(home, [&s](beast::error_code ec, tcp::socket socket) {
        if (s.stopping || ec == net::error::operation_aborted) return;
        if (ec) {
            // Out of descriptors, most likely: tried again shortly rather than in a busy loop.
            s.retry.expires_after(std::chrono::milliseconds(50));
            s.retry.async_wait([&s](beast::error_code e) {
                if (!e && !s.stopping) accept(s);
            });
            return;
        }
        std::shared_ptr<Connection> c;
        {
            std::lock_guard<std::mutex> lock(s.mutex);
            const std::uint64_t id = ++s.nextId;
            c = std::make_shared<Connection>(s, std::move(socket), id);
            s.connections[id] = c;
        }
        c->start();
        accept(s);
    });
}

}  // namespace

std::string HttpRequest::param(std::string_view name) const {
    std::string_view rest = query;
    while (!rest.empty()) {
        const std::size_t amp = rest.find('&');
        const std::string_view pair = rest.substr(0, amp);
        rest = amp == std::string_view::npos ? std::string_view() : rest.substr(amp + 1);
        const std::size_t eq = pair.find('=');
        if (HttpServer::percentDecoded(pair.substr(0, eq), true) != name) continue;
        return eq == std::string_view::npos ? std::string()
                                            : HttpServer::percentDecoded(pair.substr(eq + 1), true);
    }
    return {};
}

std::string HttpServer::percentDecoded(std::string_view text, bool plusIsBlank) {
    auto hex = [](char c) {
        return c >= '0' && c <= '9'   ? c - '0'
               : c >= 'a' && c <= 'f' ? c - 'a' + 10
               : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                      : -1;
    };
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && hex(text[i + 1]) >= 0 &&
            hex(text[i + 2]) >= 0) {
            out += static_cast<char>(hex(text[i + 1]) * 16 + hex(text[i + 2]));
            i += 2;
        } else if (plusIsBlank && text[i] == '+') {
            out += ' ';
        } else {
            out += text[i];
        }
    }
    return out;
}

HttpServer::HttpServer(HttpLimits limits, Handler handler, Logger log)
    : state_(std::make_unique<State>()) {
    state_->limits = limits;
    for (int i = 1; i < limits.ioThreads; ++i)
        state_->ios.push_back(std::make_unique<net::io_context>(1));
    state_->handler = std::move(handler);
    state_->log = std::move(log);
}

HttpServer::~HttpServer() = default;

bool HttpServer::listen(const std::string& host, int port, std::string& error) {
    beast::error_code ec;
    tcp::resolver resolver(*state_->ios.front());
    const auto found = resolver.resolve(
        host, std::to_string(port), tcp::resolver::passive | tcp::resolver::numeric_service, ec);
    if (ec || found.empty()) {
        error = ec ? ec.message() : "no such address";
        return false;
    }
    const tcp::endpoint at = found.begin()->endpoint();
    tcp::acceptor& a = state_->acceptor;
    // SO_REUSEADDR alone: with SO_REUSEPORT a second server started on a port in use would bind
    // it too, and the kernel would split the players between two databases.
    if (a.open(at.protocol(), ec) || a.set_option(tcp::acceptor::reuse_address(true), ec) ||
        a.bind(at, ec) || a.listen(state_->limits.backlog, ec)) {
        error = ec.message();
        beast::error_code ignored;
        a.close(ignored);
        return false;
    }
    state_->port = a.local_endpoint(ec).port();
    return true;
}

int HttpServer::port() const {
    return state_->port;
}

void HttpServer::run() {
    // Held until stop(): a request away on a worker leaves its connection with nothing pending,
    // and an io_context without pending work would return before the answer comes back.
    std::vector<net::executor_work_guard<net::io_context::executor_type>> busy;
    for (const auto& io : state_->ios)
        busy.push_back(net::make_work_guard(*io));
    accept(*state_);
    std::vector<std::thread> others;
    for (std::size_t i = 1; i < state_->ios.size(); ++i)
        others.emplace_back([io = state_->ios[i].get()] { io->run(); });
    state_->ios.front()->run();
    for (std::thread& t : others)
        t.join();
}

std::size_t HttpServer::stop(std::chrono::milliseconds grace) {
    State& s = *state_;
    s.stopping = true;
    net::post(*s.ios.front(), [&s] {
        beast::error_code ignored;
        s.acceptor.close(ignored);
        s.retry.cancel();
    });
    std::vector<std::shared_ptr<Connection>> open;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        for (const auto& [id, weak] : s.connections) {
            if (auto c = weak.lock()) open.push_back(std::move(c));
        }
    }
    for (const auto& c : open)
        c->stopIdle();
    open.clear();
    const auto until = std::chrono::steady_clock::now() + grace;
    while (s.inFlight > 0 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const std::size_t left = s.inFlight;
    for (const auto& io : s.ios)
        io->stop();
    return left;
}

std::size_t HttpServer::inFlight() const {
    return state_->inFlight;
}

}  // namespace lettrail::server
