#pragma once

#include <string>

namespace host::x11test {

// An Xvfb of the test's own on a free display number (-displayfd, so that
// parallel runs never collide), 1280 x 1024 at 24 bits, no TCP; ended with
// the object; it does not start over between connections. Never the
// user's display.
class cXvfbServer {
public:
    cXvfbServer();
    ~cXvfbServer();
    cXvfbServer(const cXvfbServer&) = delete;
    cXvfbServer& operator=(const cXvfbServer&) = delete;

    // ":N" once it runs; empty when it does not, with `failure` saying why.
    [[nodiscard]] const std::string& displayName() const { return mDisplay; }
    [[nodiscard]] const std::string& failure() const { return mFailure; }
    // False when the machine has no Xvfb: the tests skip then.
    [[nodiscard]] bool installed() const { return mInstalled; }

private:
    int mProcess = -1;
    bool mInstalled = false;
    std::string mDisplay;
    std::string mFailure;
};

}  // namespace host::x11test
