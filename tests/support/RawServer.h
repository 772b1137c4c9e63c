#pragma once
// RawServer: a TCP server of the tests' own on 127.0.0.1 and a free port, for the faults an HTTP
// library will not commit: a connection reset in the middle of a body, a body trickled a byte a
// second, a TLS handshake with a self-signed certificate. Each connection is served on a thread
// of its own; the destructor stops them all (a trickle stops at its next byte).

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace lettrail::test {

class RawServer {
public:
    enum class Fault {
        ResetMidBody,  ///< a 200 promising 100 000 bytes, 500 of them, then a TCP reset
        Trickle,       ///< a 200 promising 100 000 bytes, sent one a second
        SelfSignedTls  ///< TLS with a certificate nobody signed; a good answer if it is taken
    };

    explicit RawServer(Fault fault) : fault_(fault) {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        ::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(listener_, 16);
        socklen_t len = sizeof addr;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        if (fault_ == Fault::SelfSignedTls) makeTls();
        acceptor_ = std::thread([this] { acceptLoop(); });
    }
    ~RawServer() {
        stopping_ = true;
        ::shutdown(listener_, SHUT_RDWR);
        if (acceptor_.joinable()) acceptor_.join();
        ::close(listener_);
        std::lock_guard<std::mutex> lock(mutex_);
        for (std::thread& t : workers_)
            t.join();
    }
    RawServer(const RawServer&) = delete;
    RawServer& operator=(const RawServer&) = delete;

    /// "http://127.0.0.1:PORT" (https for the TLS fault) followed by `path`.
    std::string url(const std::string& path = "") const {
        return std::string(fault_ == Fault::SelfSignedTls ? "https" : "http") +
               "://127.0.0.1:" + std::to_string(port_) + path;
    }
    int connections() const { return connections_; }
    /// TLS handshakes that a client completed, taking the certificate.
    int handshakes() const { return handshakes_; }

private:
    template <auto F>
    struct Free {
        template <typename T>
        void operator()(T* p) const {
            F(p);
        }
    };

    void acceptLoop() {
        while (!stopping_) {
            const int fd = ::accept(listener_, nullptr, nullptr);
            if (fd < 0) return;
            ++connections_;
            std::lock_guard<std::mutex> lock(mutex_);
            workers_.emplace_back([this, fd] { serve(fd); });
        }
    }

    static std::string readRequest(const std::function<long(char*, int)>& read) {
        std::string got;
        char buf[4096];
        while (got.find("\r\n\r\n") == std::string::npos) {
            const long n = read(buf, sizeof buf);
            if (n <= 0) break;
            got.append(buf, static_cast<std::size_t>(n));
        }
        return got;
    }

    void serve(int fd) {
        const std::string head =
            "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n"
            "Content-Length: 100000\r\nConnection: close\r\n\r\n";
        if (fault_ == Fault::SelfSignedTls) {
            const std::unique_ptr<SSL, Free<SSL_free>> owned(SSL_new(ctx_.get()));
            SSL* ssl = owned.get();
            SSL_set_fd(ssl, fd);
            if (SSL_accept(ssl) == 1) {
                ++handshakes_;
                readRequest([ssl](char* b, int n) { return long(SSL_read(ssl, b, n)); });
                const std::string ok =
                    "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n"
                    "Connection: close\r\n\r\n{}";
                SSL_write(ssl, ok.data(), static_cast<int>(ok.size()));
                SSL_shutdown(ssl);
            }
            ::close(fd);
            return;
        }
        readRequest([fd](char* b, int n) { return long(::recv(fd, b, std::size_t(n), 0)); });
        ::send(fd, head.data(), head.size(), MSG_NOSIGNAL);
        if (fault_ == Fault::ResetMidBody) {
            const std::string part(500, '{');
            ::send(fd, part.data(), part.size(), MSG_NOSIGNAL);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            // A zero linger makes close() send RST instead of FIN.
            linger off{1, 0};
            ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &off, sizeof off);
        } else {
            for (int i = 0; i < 100000 && !stopping_; ++i) {
                if (::send(fd, "x", 1, MSG_NOSIGNAL) != 1) break;
                for (int t = 0; t < 100 && !stopping_; ++t)
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        }
        ::close(fd);
    }

    void makeTls() {
        key_.reset(EVP_EC_gen("P-256"));
        cert_.reset(X509_new());
        X509* cert = cert_.get();
        EVP_PKEY* key = key_.get();
        X509_set_version(cert, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
        X509_gmtime_adj(X509_getm_notBefore(cert), 0);
        X509_gmtime_adj(X509_getm_notAfter(cert), 86400);
        X509_set_pubkey(cert, key);
        X509_NAME* name = X509_get_subject_name(cert);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
        X509_set_issuer_name(cert, name);
        X509_sign(cert, key, EVP_sha256());
        ctx_.reset(SSL_CTX_new(TLS_server_method()));
        SSL_CTX_use_certificate(ctx_.get(), cert);
        SSL_CTX_use_PrivateKey(ctx_.get(), key);
    }

    Fault fault_;
    int listener_ = -1;
    int port_ = -1;
    std::atomic<bool> stopping_{false};
    std::atomic<int> connections_{0};
    std::atomic<int> handshakes_{0};
    std::thread acceptor_;
    std::mutex mutex_;
    std::vector<std::thread> workers_;
    std::unique_ptr<EVP_PKEY, Free<EVP_PKEY_free>> key_;
    std::unique_ptr<X509, Free<X509_free>> cert_;
    std::unique_ptr<SSL_CTX, Free<SSL_CTX_free>> ctx_;
};

}  // namespace lettrail::test
