// bench/server's yardstick: the server's HTTP layer (HttpServer, Boost.Beast) answering a bare
// GET with two bytes on as many I/O threads as lettrail-server takes, on the same machine and
// client as the real routes, so a route's figure reads as a share of it.
//
//   lettrail_http_floor PORT_FILE    listens on 127.0.0.1, a free port, written to PORT_FILE

#include <algorithm>
#include <fstream>
#include <iostream>
#include <thread>

#include "HttpServer.h"

int main(int argc, char** argv) {
    using namespace lettrail::server;
    if (argc != 2) {
        std::cerr << "usage: lettrail_http_floor PORT_FILE\n";
        return 2;
    }
    HttpLimits limits;
    limits.ioThreads = std::max(2, static_cast<int>(std::thread::hardware_concurrency() / 2));
    HttpServer server(
        limits,
        [](HttpRequest&&, HttpServer::Reply reply) {
            HttpResponse r;
            r.body = "ok";
            reply(std::move(r));
        },
        [](const HttpRequest&, int) {});
    std::string error;
    if (!server.listen("127.0.0.1", 0, error)) {
        std::cerr << "lettrail_http_floor: " << error << "\n";
        return 1;
    }
    std::ofstream(argv[1]) << server.port() << "\n";
    server.run();
    return 0;
}
