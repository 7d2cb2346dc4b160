// A TCP server on 127.0.0.1 for the network tests, on its own thread: it accepts one
// connection, reads the request up to its empty line, sends the scripted pieces (pausing after
// each as told) and then closes the connection, resets it (an abortive close, as a crashed
// peer or a middlebox does), or holds it open without a word until the server is destroyed.
#pragma once

#include <atomic>
#include <string>
#include <thread>
#include <vector>

class TestServer {
public:
    struct Piece {
        std::string bytes;
        int pauseMs = 0;
    };
    enum class After { Close, Reset, Hold };

    explicit TestServer(std::vector<Piece> pieces, After after = After::Close);
    ~TestServer();
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    int getPort() const { return port; }
    // The bytes the client sent, once the exchange is over.
    std::string getRequest();

    // A port on 127.0.0.1 on which nothing listens.
    static int unusedPort();

private:
    void serve();

    std::vector<Piece> pieces;
    After after;
    intptr_t listener = -1;
    int port = 0;
    std::atomic<bool> stopping{false};
    std::string request;
    std::thread worker;
};
