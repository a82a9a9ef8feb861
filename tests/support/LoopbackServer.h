#pragma once
// Servers on 127.0.0.1 for the web-request tests, so no test reaches beyond the loopback address:
//  - LoopbackServer: an HTTP server (cpp-httplib) on a free port, answering the routes a test sets
//    before Start(), on its own thread until the object goes;
//  - SilentListener: a socket that accepts connections (the kernel completes them) and never answers;
//  - RefusedPort(): a port held by no listener, so a connection is refused at once.

#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace TestSupport {

class LoopbackServer {
public:
    LoopbackServer() = default;
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;
    ~LoopbackServer() {
        _server.stop();
        if (_thread.joinable())
            _thread.join();
    }

    // Set the routes here before Start().
    httplib::Server& Http() { return _server; }

    void Start() {
        // cpp-httplib hangs up on a connection whose request has not come within 5 s of the accept
        // (and on a kept-alive one idle for 5 s), which a loaded machine can exceed between the
        // client's connect and its send: the client then reads an empty reply, a failure that is not
        // the client's. Here only the client under test decides when a request took too long.
        _server.set_keep_alive_timeout(kPatienceSeconds);
        _server.set_read_timeout(kPatienceSeconds, 0);
        _server.set_write_timeout(kPatienceSeconds, 0);
        _port = _server.bind_to_any_port("127.0.0.1");
        if (_port <= 0)
            throw std::runtime_error("the loopback server could not bind a port");
        // The socket listens from the bind on: connections wait in its queue until the thread accepts.
        _thread = std::thread([this] { _server.listen_after_bind(); });
        // stop() does nothing to a server that is not running yet, which would leave the thread
        // listening for good.
        while (!_server.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    int Port() const { return _port; }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(_port) + path;
    }

private:
    // Longer than any client time-out the tests set (the longest is 50 s). A kept-alive connection
    // waits this long too, so clients must go before their server (they do: fixtures declare them
    // after it), or its destructor waits for them.
    static constexpr time_t kPatienceSeconds = 60;

    httplib::Server _server;
    std::thread _thread;
    int _port = 0;
};

namespace detail {
inline int BindLoopback(int& port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        throw std::runtime_error("socket() failed");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(fd);
        throw std::runtime_error("bind() on 127.0.0.1 failed");
    }
    port = ntohs(address.sin_port);
    return fd;
}
}  // namespace detail

class SilentListener {
public:
    SilentListener() {
        _fd = detail::BindLoopback(_port);
        if (::listen(_fd, 16) != 0) {
            ::close(_fd);
            throw std::runtime_error("listen() on 127.0.0.1 failed");
        }
    }
    SilentListener(const SilentListener&) = delete;
    SilentListener& operator=(const SilentListener&) = delete;
    ~SilentListener() { ::close(_fd); }

    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(_port) + path;
    }

private:
    int _fd = -1;
    int _port = 0;
};

// A port on which nothing listens, so a connection to it is refused. Its socket stays bound (and not
// listening) until the process ends: a port merely found free could be taken meanwhile by another
// test's server, running in parallel, which would then answer.
inline int RefusedPort() {
    int port = 0;
    static std::vector<int> held;
    held.push_back(detail::BindLoopback(port));
    return port;
}

}  // namespace TestSupport
