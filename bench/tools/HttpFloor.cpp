// bench/server's yardstick: the server's HTTP library answering a bare GET with two bytes, on the
// same machine and client as the real routes, so a route's figure reads as a share of it.
//
//   lettrail_http_floor PORT_FILE    listens on 127.0.0.1, a free port, written to PORT_FILE

#include <fstream>
#include <iostream>

#include <httplib.h>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: lettrail_http_floor PORT_FILE\n";
        return 2;
    }
    httplib::Server server;
    server.set_tcp_nodelay(true);
    server.Get("/", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("ok", "text/plain");
    });
    const int port = server.bind_to_any_port("127.0.0.1");
    if (port <= 0) return 1;
    std::ofstream(argv[1]) << port << "\n";
    server.listen_after_bind();
    return 0;
}
