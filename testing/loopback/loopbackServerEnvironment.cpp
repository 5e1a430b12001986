#include "testing/loopback/cLoopbackServer.h"

#include <gtest/gtest.h>

namespace {

// The server goes with the last test, not at the process's exit, so that
// nothing of it outlives the test run's own report.
class cLoopbackServerEnvironment : public testing::Environment {
public:
    void TearDown() override { zemTest::cLoopbackServer::shutdown(); }
};

testing::Environment* const loopbackEnvironment = testing::AddGlobalTestEnvironment(new cLoopbackServerEnvironment);

}  // namespace
