#pragma once

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

namespace zemTest {

// A port on 127.0.0.1 that refuses connections for as long as the object
// lives: a TCP socket bound to a free port and never listening, so that no
// other program can take the port meanwhile and every connection to it is
// refused. Tests use it where they need a peer that is not there, instead of
// hoping that some fixed port is closed. One test's thread.
class cClosedPort {
public:
    cClosedPort() {
        mSocket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        const bool bound = mSocket >= 0 && ::bind(mSocket, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
                           ::getsockname(mSocket, reinterpret_cast<sockaddr*>(&address), &length) == 0;
        EXPECT_TRUE(bound) << "no loopback port could be taken";
        mPort = bound ? ntohs(address.sin_port) : 0;
    }
    ~cClosedPort() {
        if (mSocket >= 0) ::close(mSocket);
    }
    cClosedPort(const cClosedPort&) = delete;
    cClosedPort& operator=(const cClosedPort&) = delete;

    int port() const { return mPort; }
    // "http://127.0.0.1:port" and the path, which begins with '/'.
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(mPort) + path; }

private:
    int mSocket = -1;
    int mPort = 0;
};

}  // namespace zemTest
