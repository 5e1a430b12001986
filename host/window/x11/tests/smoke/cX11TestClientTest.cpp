#include "host/testing/XvfbServer.h"
#include "host/window/x11/testing/cX11TestClient.h"

// Before Xlib, whose macros (None, Bool, Status) gtest's own names would meet.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <cstdint>

namespace {

// The benchmarks find a view by the window at a point: a window left
// unmapped over it (the program keeps its start-up window so, above the 3D
// view) must not stand in for the view, nor the parent where a child shows.
TEST(cX11TestClientTest, WindowAtGivesTheInnermostShownWindow) {
    host::testing::cXvfbServer server;
    if (!server.installed()) GTEST_SKIP() << server.failure();
    ASSERT_FALSE(server.displayName().empty()) << server.failure();
    Display* const other = XOpenDisplay(server.displayName().c_str());
    ASSERT_NE(other, nullptr);
    const Window root = DefaultRootWindow(other);
    const Window top = XCreateSimpleWindow(other, root, 100, 100, 400, 300, 0, 0, 0);
    const Window view = XCreateSimpleWindow(other, top, 200, 50, 150, 200, 0, 0, 0);
    const Window hidden = XCreateSimpleWindow(other, root, 250, 120, 200, 200, 0, 0, 0);
    XMapWindow(other, view);
    XMapWindow(other, top);
    XSync(other, False);

    const host::testing::cX11TestClient client(server.displayName());
    ASSERT_TRUE(client.isConnected());
    EXPECT_EQ(client.windowAt(400, 250), view) << "inside the child, under the unmapped window";
    EXPECT_EQ(client.windowAt(150, 250), top) << "beside the child";
    EXPECT_EQ(client.windowAt(20, 20), root) << "where no window is";
    const auto place = client.placeOf(client.windowAt(400, 250));
    EXPECT_EQ(place, (std::array<int, 4>{300, 150, 150, 200}));

    XMapWindow(other, hidden);
    XSync(other, False);
    EXPECT_EQ(client.windowAt(400, 250), hidden) << "a mapped window above the child";
    XCloseDisplay(other);
}

}  // namespace
