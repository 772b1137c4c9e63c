#pragma once
// HttpServer: HTTP/1.1 for lettrail-server on Boost.Beast over Asio. A connection holds no thread:
// a few I/O threads serve every socket, so thousands of idle or slow clients cost memory, not
// workers, and never keep another client waiting. Work that may block (the database, password
// hashing) is the handler's to move elsewhere; it answers through its Reply from any thread.
//
// What a client gets from the connection itself, before any handler sees a request:
//   - a request line and headers must arrive within HttpLimits::header of the wait starting
//     (idle keep-alive time included), the body within HttpLimits::body; otherwise the
//     connection ends without an answer;
//   - headers past maxHeaderBytes in all or maxHeaders in number: 431;
//   - a body past maxBodyBytes: 413;
//   - a malformed request, two Content-Length values that differ, a Content-Length that is not
//     digits ("+18"), Content-Length beside Transfer-Encoding, a Transfer-Encoding other than
//     "chunked" alone, or chunked on a GET or HEAD: 400;
// each of those answers ends the connection. Pipelined requests are answered one after the
// other, in order. The listening socket has SO_REUSEADDR but not SO_REUSEPORT: a second server
// on a port in use is refused at listen().

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace lettrail::server {

struct HttpLimits {
    std::chrono::milliseconds header{5000};  ///< waiting for a request and reading its headers
    std::chrono::milliseconds body{5000};    ///< reading a body once its headers are in
    std::chrono::milliseconds write{5000};   ///< an answer's write taking nothing for so long
    std::size_t maxHeaderBytes = 16 * 1024;
    std::size_t maxHeaders = 100;
    std::size_t maxBodyBytes = 64 * 1024;
    int backlog = 4096;  ///< the kernel may cap it (net.core.somaxconn)
    int ioThreads = 2;   ///< threads that serve the connections
};

struct HttpRequest {
    std::string method;
    std::string path;   ///< percent-decoded, without the query
    std::string query;  ///< as sent, without the '?'
    std::string body;
    std::string peer;          ///< the other end of the connection
    std::string forwardedFor;  ///< every X-Forwarded-For header, joined with ", "
    std::chrono::steady_clock::time_point arrived;  ///< when the headers were in

    /// The query parameter `name`, percent-decoded ('+' as a blank); "" when absent.
    std::string param(std::string_view name) const;
};

struct HttpResponse {
    int status = 200;
    std::string contentType = "text/plain; charset=utf-8";
    std::string body;
    /// Sent instead of `body` when set, without a copy (a level file held in memory).
    std::shared_ptr<const std::string> shared;
    std::optional<int> retryAfterSeconds;
};

class HttpServer {
public:
    /// Called exactly once per request, from any thread.
    using Reply = std::function<void(HttpResponse)>;
    using Handler = std::function<void(HttpRequest&&, Reply)>;
    /// Every answer written, the connection's own refusals included (their request has only
    /// what was read of it).
    using Logger = std::function<void(const HttpRequest&, int status)>;

    HttpServer(HttpLimits limits, Handler handler, Logger log);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    /// Binds `host`:`port` (0: a free port) and listens; false with `error` when it cannot.
    bool listen(const std::string& host, int port, std::string& error);
    /// The port listened on.
    int port() const;
    /// Serves on HttpLimits::ioThreads threads (this one among them) until stop() has finished.
    void run();
    /// Stops accepting, ends idle connections, lets the requests in flight be answered for at
    /// most `grace`, then makes run() return. The number of requests still unanswered then.
    /// Safe from any thread but the I/O threads.
    std::size_t stop(std::chrono::milliseconds grace);
    /// Requests whose headers are in and whose answer is not yet written.
    std::size_t inFlight() const;

    /// `text` with %XX decoded (and '+' as a blank when `plusIsBlank`); a '%' without two hex
    /// digits after it stays as it is.
    static std::string percentDecoded(std::string_view text, bool plusIsBlank);

    struct State;  ///< public only for the connections in its source file

private:
    std::unique_ptr<State> state_;
};

}  // namespace lettrail::server
