// The program as a user meets it: started on an X server of the test's own
// with the small sample dataset placed as ./tools/run.sh places the full one,
// driven through xdotool, watched through screenshots of the whole screen.
// Every wait is for an event under a deadline: the program's end, a window,
// a change of the screen.
#include "host/testing/ProgramRun.h"
#include "host/testing/XvfbServer.h"
#include "host/testing/childProcesses.h"
#include "host/text/Json.h"
#include "host/window/x11/testing/cX11TestClient.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace std::chrono_literals;
using host::testing::cProgramRun;
using host::testing::runCommand;
using host::testing::sWindowShot;

struct sBox {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    [[nodiscard]] bool holds(int px, int py) const {
        return px >= x && py >= y && px < x + width && py < y + height;
    }
};

struct sRgb {
    int r = 0;
    int g = 0;
    int b = 0;
};

sRgb pixelAt(const sWindowShot& shot, int x, int y) {
    const std::uint8_t* p = &shot.pixels[(static_cast<std::size_t>(y) * shot.width + x) * 4];
    return {p[2], p[1], p[0]};
}

// The program, its X server, its scratch home and what drives it.
class ProgramEndToEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(mServer.installed()) << mServer.failure();
        ASSERT_FALSE(mServer.displayName().empty()) << mServer.failure();
        mClient = std::make_unique<host::testing::cX11TestClient>(mServer.displayName());
        ASSERT_TRUE(mClient->isConnected());
        // What the program leaves running when it ends becomes the test's.
        ASSERT_TRUE(host::testing::adoptOrphans());

        mScratch = std::filesystem::path(LUMIVOR_ENDTOEND_SCRATCH) /
                   std::to_string(std::chrono::steady_clock::now().time_since_epoch().count());
        std::filesystem::remove_all(mScratch);
        std::filesystem::create_directories(mScratch / "home");
        // A desktop has a window manager: openbox (LXDE's and LXQt's)
        // reparents the program's windows into frames, draws title bars
        // and focuses on click.
        mWindowManager = std::make_unique<cProgramRun>(std::vector<std::string>{"/usr/bin/openbox"}, baseEnvironment(),
                                                       (mScratch / "openbox.txt").string());
        ASSERT_TRUE(mWindowManager->started()) << "openbox is not installed";
        ASSERT_TRUE(mClient->waitForWindowManager(30s)) << "openbox did not announce itself";
        // The first call starts the watch; what changes from here on counts.
        mClient->waitForScreenChange(0ms);

        std::filesystem::create_directories(mScratch / "runtime");
        std::filesystem::permissions(mScratch / "runtime", std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::replace);
        std::filesystem::create_directories(mScratch / "log");
        std::filesystem::create_directories(snapshots());
        const auto profile = runCommand({LUMIVOR_SOURCE_DIR "/tools/make-sample-profile.sh", LUMIVOR_SAMPLE_DATA_SMALL,
                                         (mScratch / "profile").string()},
                                        baseEnvironment(), 60s);
        ASSERT_EQ(profile.code, 0) << profile.output;
    }

    void TearDown() override {
        if (HasFailure() && mProgram) {
            writeShot("e2e-failure.png");
            std::ifstream log(mScratch / "log" / "ZEMLog.log");
            std::stringstream text;
            text << log.rdbuf();
            std::cerr << "Program log:\n" << text.str() << "\nProgram output:\n";
            std::ifstream output(mScratch / "output.txt");
            std::cerr << output.rdbuf();
        }
    }

    static std::filesystem::path snapshots() { return std::filesystem::path(LUMIVOR_ENDTOEND_SNAPSHOTS); }

    std::vector<std::string> baseEnvironment() const {
        std::vector<std::string> environment = {"DISPLAY=" + mServer.displayName(),
                                                "HOME=" + (mScratch / "home").string(),
                                                "XDG_CONFIG_HOME=" + (mScratch / "profile" / "config").string(),
                                                "XDG_DATA_HOME=" + (mScratch / "profile" / "data").string(),
                                                "XDG_CACHE_HOME=" + (mScratch / "profile" / "cache").string(),
                                                "XDG_RUNTIME_DIR=" + (mScratch / "runtime").string(),
                                                "LANG=C.UTF-8"};
        for (const char* passed : {"PATH", "UBSAN_OPTIONS", "TSAN_OPTIONS"})
            if (const char* value = std::getenv(passed)) environment.push_back(std::string(passed) + "=" + value);
        // Any sanitizer report, leaks at the exit among them, ends the
        // program with a failure; the system libraries' own caches are
        // those the browser tests know.
        environment.push_back("ASAN_OPTIONS=detect_leaks=1:abort_on_error=1");
        environment.push_back("LSAN_OPTIONS=suppressions=" LUMIVOR_SOURCE_DIR "/html/tests/webkit/lsan.supp");
        return environment;
    }

    std::unique_ptr<cProgramRun> start(const std::vector<std::string>& arguments) {
        std::vector<std::string> command = {LUMIVOR_PROGRAM, "-debug-log", (mScratch / "log").string()};
        command.insert(command.end(), arguments.begin(), arguments.end());
        auto run = std::make_unique<cProgramRun>(command, baseEnvironment(), (mScratch / "output.txt").string());
        EXPECT_TRUE(run->started());
        return run;
    }

    host::testing::sCommandResult xdotool(std::vector<std::string> arguments, std::chrono::milliseconds timeout = 10s) {
        arguments.insert(arguments.begin(), "xdotool");
        return runCommand(arguments, baseEnvironment(), timeout);
    }

    // The program's visible windows, by the process id it gives them.
    std::vector<std::string> windows() {
        const auto found = xdotool({"search", "--onlyvisible", "--pid", std::to_string(mProgram->pid())});
        std::vector<std::string> ids;
        std::istringstream lines(found.output);
        for (std::string line; std::getline(lines, line);)
            if (!line.empty() && std::all_of(line.begin(), line.end(), [](char c) { return c >= '0' && c <= '9'; }))
                ids.push_back(line);
        return ids;
    }

    // The window's client area on the screen, inside the manager's frame
    // (xdotool's geometry counts a reparented window's place in its frame
    // twice).
    sBox geometry(const std::string& window) {
        const auto place = mClient->placeOf(std::stoul(window));
        return {place[0], place[1], place[2], place[3]};
    }

    // Waits for the next change of the screen, or half a second at most:
    // what the window list says can lag behind the change that came with
    // it, and a program waiting for its user changes nothing more. False
    // once the deadline has passed.
    bool waitForChangeBefore(std::chrono::steady_clock::time_point deadline) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        mClient->waitForScreenChange(std::min(left, std::chrono::milliseconds(500)));
        return true;
    }

    // Waits until the program shows a window for which `wanted` holds;
    // every look follows a change of the screen.
    std::optional<std::pair<std::string, sBox>> waitForWindow(const std::function<bool(const sBox&)>& wanted,
                                                              std::chrono::milliseconds timeout) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            for (const std::string& window : windows()) {
                const sBox box = geometry(window);
                if (wanted(box)) return std::make_pair(window, box);
            }
            if (!waitForChangeBefore(deadline)) return std::nullopt;
        }
    }

    // Waits until a screenshot satisfies `wanted`, looking again after each
    // change of the screen; the last screenshot either way.
    std::pair<bool, sWindowShot> waitForScreen(const std::function<bool(const sWindowShot&)>& wanted,
                                               std::chrono::milliseconds timeout) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            sWindowShot shot = mClient->grabScreen();
            if (wanted(shot)) return {true, std::move(shot)};
            if (!waitForChangeBefore(deadline)) return {false, std::move(shot)};
        }
    }

    // What the program shows, for a failure's message.
    std::string describeWindows() {
        std::ostringstream text;
        for (const std::string& window : windows()) {
            const sBox box = geometry(window);
            text << window << " at " << box.x << "," << box.y << " " << box.width << "x" << box.height << "; ";
        }
        return text.str();
    }

    // The window that holds the input focus, as xdotool names it.
    std::string focusedWindow() {
        std::string focused = xdotool({"getwindowfocus"}).output;
        while (!focused.empty() && (focused.back() == '\n' || focused.back() == ' ')) focused.pop_back();
        return focused;
    }

    bool windowShown(const std::string& window) {
        const std::vector<std::string> shown = windows();
        return std::find(shown.begin(), shown.end(), window) != shown.end();
    }

    void writeShot(const std::string& name) { host::testing::writePng(mClient->grabScreen(), (snapshots() / name).string()); }

    std::string logText() const {
        std::ifstream log(mScratch / "log" / "ZEMLog.log");
        std::stringstream text;
        text << log.rdbuf();
        return text.str();
    }

    // A later start with `arguments`: it hands them to the running program
    // and ends with 0.
    void handOver(const std::vector<std::string>& arguments, const std::string& name) {
        std::vector<std::string> command = {LUMIVOR_PROGRAM};
        command.insert(command.end(), arguments.begin(), arguments.end());
        cProgramRun later(command, baseEnvironment(), (mScratch / (name + ".txt")).string());
        const std::optional<int> handed = later.waitForExit(60s);
        ASSERT_TRUE(handed) << "the " << name << " start did not end";
        EXPECT_EQ(*handed, 0) << "the " << name << " start";
    }

    host::testing::cXvfbServer mServer{"1920x1080x24"};
    std::unique_ptr<host::testing::cX11TestClient> mClient;
    std::filesystem::path mScratch;
    std::unique_ptr<cProgramRun> mWindowManager;
    std::unique_ptr<cProgramRun> mProgram;
};

// How many pixels of the box are of the start-up window's progress colour,
// a saturated blue.
int progressPixels(const sWindowShot& shot, const sBox& box) {
    int count = 0;
    for (int y = box.y; y < box.y + box.height && y < shot.height; ++y)
        for (int x = box.x; x < box.x + box.width && x < shot.width; ++x) {
            const sRgb c = pixelAt(shot, x, y);
            if (c.b > 180 && c.r < 80 && c.g > 60 && c.g < 160) ++count;
        }
    return count;
}

sRgb meanColour(const sWindowShot& shot, const sBox& box) {
    long r = 0;
    long g = 0;
    long b = 0;
    for (int y = box.y; y < box.y + box.height; ++y)
        for (int x = box.x; x < box.x + box.width; ++x) {
            const sRgb c = pixelAt(shot, x, y);
            r += c.r;
            g += c.g;
            b += c.b;
        }
    const long count = std::max(1, box.width * box.height);
    return {static_cast<int>(r / count), static_cast<int>(g / count), static_cast<int>(b / count)};
}

// How far a colour has moved towards orange: red up, blue down.
int orangeShift(const sRgb& from, const sRgb& to) {
    return (to.r - from.r) + (from.b - to.b);
}

int distance(const sRgb& one, const sRgb& other) {
    return std::max({std::abs(one.r - other.r), std::abs(one.g - other.g), std::abs(one.b - other.b)});
}

std::string describe(const sRgb& c) {
    std::ostringstream text;
    text << "(" << c.r << ", " << c.g << ", " << c.b << ")";
    return text.str();
}

// Pixels of the box that are near white, as the popups' backgrounds are.
int lightPixels(const sWindowShot& shot, const sBox& box) {
    int count = 0;
    for (int y = box.y; y < box.y + box.height && y < shot.height; ++y)
        for (int x = box.x; x < box.x + box.width && x < shot.width; ++x) {
            const sRgb c = pixelAt(shot, x, y);
            if (std::min({c.r, c.g, c.b}) >= 200) ++count;
        }
    return count;
}

// Pixels of the box of a highlighted structure's pale pink, shaded: red
// above green and blue, but not the pure red of a plane's line.
int pinkPixels(const sWindowShot& shot, const sBox& box) {
    int count = 0;
    for (int y = box.y; y < box.y + box.height && y < shot.height; ++y)
        for (int x = box.x; x < box.x + box.width && x < shot.width; ++x) {
            const sRgb c = pixelAt(shot, x, y);
            if (c.r >= 100 && c.g >= 60 && c.r > c.g + 12 && c.r > c.b + 15) ++count;
        }
    return count;
}

int distinctColours(const sWindowShot& shot, const sBox& box) {
    std::set<std::uint32_t> colours;
    for (int y = box.y; y < box.y + box.height; y += 2)
        for (int x = box.x; x < box.x + box.width; x += 2) {
            const sRgb c = pixelAt(shot, x, y);
            // Quantised, so that shading steps of one colour count once.
            colours.insert(static_cast<std::uint32_t>((c.r >> 5) << 6 | (c.g >> 5) << 3 | (c.b >> 5)));
        }
    return static_cast<int>(colours.size());
}

// What a cross-section view shows: the template's grey levels spread over a
// wide range, the black background around the head, and the red, green and
// blue of the planes' lines and frames.
struct sSectionLook {
    int darkestGrey = 255;
    int brightestGrey = 0;
    int background = 0;
    int red = 0;
    int green = 0;
    int blue = 0;

    [[nodiscard]] bool showsTheTemplate() const {
        return brightestGrey - darkestGrey >= 120 && background >= 1000 && red >= 40 && green >= 40 && blue >= 40;
    }
};

sSectionLook lookAtSection(const sWindowShot& shot, const sBox& box) {
    sSectionLook look;
    for (int y = box.y; y < box.y + box.height; ++y)
        for (int x = box.x; x < box.x + box.width; ++x) {
            const sRgb c = pixelAt(shot, x, y);
            const int high = std::max({c.r, c.g, c.b});
            const int low = std::min({c.r, c.g, c.b});
            if (high < 8) {
                ++look.background;
            } else if (high - low < 12) {
                look.darkestGrey = std::min(look.darkestGrey, low);
                look.brightestGrey = std::max(look.brightestGrey, high);
            } else if (high >= 40) {
                // One channel alone: the lines are drawn dimmer than the
                // frames, over black.
                const int others = c.r + c.g + c.b - high;
                if (others * 4 < high * 2) {
                    if (c.r == high) ++look.red;
                    else if (c.g == high) ++look.green;
                    else ++look.blue;
                }
            }
        }
    return look;
}

std::string describe(const sSectionLook& look) {
    std::ostringstream text;
    text << "grey " << look.darkestGrey << ".." << look.brightestGrey << ", background " << look.background
         << ", red " << look.red << ", green " << look.green << ", blue " << look.blue;
    return text.str();
}

TEST_F(ProgramEndToEndTest, AStudentStartsHighlightsUndoesHandsOverAndQuits) {
    mProgram = start({});

    // 1. The start-up window: smaller than the screen, with its picture, and
    // its progress bar filling.
    const auto startup =
        waitForWindow([](const sBox& box) { return box.width > 200 && box.width < 1000 && box.height > 200; }, 60s);
    ASSERT_TRUE(startup) << "no start-up window among " << describeWindows();
    const sBox startupBox = startup->second;
    const auto [pictured, firstShot] = waitForScreen(
        [&](const sWindowShot& shot) { return distinctColours(shot, startupBox) >= 8; }, 30s);
    ASSERT_TRUE(pictured) << "the start-up window shows no picture";
    host::testing::writePng(firstShot, (snapshots() / "e2e-startup.png").string());
    const int firstProgress = progressPixels(firstShot, startupBox);
    const auto [filled, laterShot] = waitForScreen(
        [&](const sWindowShot& shot) { return progressPixels(shot, startupBox) > firstProgress; }, 60s);
    EXPECT_TRUE(filled) << "the progress bar never filled further than " << firstProgress << " pixels";

    // A first start asks whether the program opens the links of its scheme;
    // this user says No.
    const auto question = waitForWindow(
        [](const sBox& box) { return box.width > 200 && box.width < 700 && box.height < 300; }, 120s);
    ASSERT_TRUE(question) << "no link-scheme question among " << describeWindows();
    // The window is as tall as its content under the manager's frame: its
    // buttons end above a bare bottom margin, not cut by the window's edge.
    // Looked at where the question settles, over the main window.
    sBox q = question->second;
    const auto bottomMargin = [&] { return sBox{q.x + q.width / 2, q.y + q.height - 8, q.width / 2 - 4, 6}; };
    const auto [whole, questionShot] = waitForScreen(
        [&](const sWindowShot& shot) {
            q = geometry(question->first);
            return distinctColours(shot, {q.x + q.width / 2, q.y + q.height / 2, q.width / 2, q.height / 2}) >= 3 &&
                   distinctColours(shot, bottomMargin()) == 1;
        },
        30s);
    host::testing::writePng(questionShot, (snapshots() / "e2e-question.png").string());
    EXPECT_TRUE(whole) << "the question's buttons are cut by its window's bottom edge: " << q.width << " x "
                       << q.height << ", " << distinctColours(questionShot, bottomMargin())
                       << " colours in its bottom margin";
    xdotool({"mousemove", std::to_string(q.x + q.width - 51), std::to_string(q.y + q.height - 24), "click", "1"});

    // 2. The main window over the whole screen, with the menu bar, the
    // toolbar and the four views drawn once the question has gone.
    const auto main = waitForWindow([](const sBox& box) { return box.width >= 1280 && box.height >= 800; }, 120s);
    ASSERT_TRUE(main) << "no main window among " << describeWindows();
    const sBox window = main->second;
    const auto [gone, ignored] =
        waitForScreen([&](const sWindowShot&) { return !windowShown(question->first); }, 60s);
    ASSERT_TRUE(gone) << "the link-scheme question stays";
    // The 3D view is the second column of the layout, under the toolbar.
    const sBox view3D{window.x + window.width * 36 / 100, window.y + window.height / 10, window.width * 28 / 100,
                      window.height * 7 / 10};
    // The cross-sections are the first column, transverse, sagittal and
    // coronal from the top, each with its frame.
    std::vector<sBox> sections;
    for (int row = 0; row < 3; ++row)
        sections.push_back({window.x + 2, window.y + window.height * (66 + row * 312) / 1000, window.width / 3,
                            window.height * 300 / 1000});
    const sBox menuRow{window.x, window.y, window.width, window.height / 80};
    const sBox toolbarRow{window.x, window.y + window.height / 50, window.width, window.height / 30};
    const auto [drawn, mainShot] = waitForScreen(
        [&](const sWindowShot& shot) {
            // The question's place is drawn over again, not its old picture.
            const sRgb under = pixelAt(shot, q.x + 12, q.y + q.height / 2);
            const bool questionLeft = under.r > 225 && under.g > 225 && under.b > 225;
            return !questionLeft && distinctColours(shot, view3D) >= 6 &&
                   std::all_of(sections.begin(), sections.end(),
                               [&](const sBox& box) { return lookAtSection(shot, box).showsTheTemplate(); }) &&
                   distinctColours(shot, menuRow) >= 2 && distinctColours(shot, toolbarRow) >= 3;
        },
        120s);
    host::testing::writePng(mainShot, (snapshots() / "e2e-main.png").string());
    EXPECT_TRUE(drawn) << "the views, menu bar or toolbar are not drawn: 3D view " << distinctColours(mainShot, view3D)
                       << " colours; transverse " << describe(lookAtSection(mainShot, sections[0])) << "; sagittal "
                       << describe(lookAtSection(mainShot, sections[1])) << "; coronal "
                       << describe(lookAtSection(mainShot, sections[2])) << "; menu "
                       << distinctColours(mainShot, menuRow) << ", toolbar " << distinctColours(mainShot, toolbarRow);

    // The popup of that size that the program shows (one at a time), once
    // it stays where it was placed, holds the input focus (the manager has
    // framed and focused it: a click before that lands beside it, or takes
    // the focus from it) and shows its own light content rather than what
    // lay under it before its first picture.
    // At least `lightPercent` of it is near white.
    const auto popupOf = [&](int minWidth, int maxWidth, int minHeight, int maxHeight,
                             int lightPercent = 50) -> std::optional<std::pair<std::string, sBox>> {
        const auto shown = waitForWindow(
            [&](const sBox& box) {
                return box.width >= minWidth && box.width <= maxWidth && box.height >= minHeight &&
                       box.height <= maxHeight;
            },
            30s);
        if (!shown) return std::nullopt;
        std::optional<sBox> previous;
        sBox box = shown->second;
        const auto [settled, ignoredShot] = waitForScreen(
            [&](const sWindowShot& shot) {
                box = geometry(shown->first);
                const bool still = previous && previous->x == box.x && previous->y == box.y &&
                                   previous->width == box.width && previous->height == box.height;
                previous = box;
                return still && box.width > 0 && focusedWindow() == shown->first &&
                       lightPixels(shot, box) * 100 > box.width * box.height * lightPercent &&
                       distinctColours(shot, box) >= 3;
            },
            30s);
        if (!settled) return std::nullopt;
        return std::make_pair(shown->first, box);
    };

    // 3. Highlight: the H key takes the Highlight tool, the O key opens its
    // colour popup, whose third swatch is orange; a click on the model in
    // the middle of the 3D view tints the structure under it.
    // The click goes to the model's middle, wherever the view framed it.
    long sumX = 0;
    long sumY = 0;
    long modelPixels = 0;
    for (int y = view3D.y; y < view3D.y + view3D.height; ++y)
        for (int x = view3D.x; x < view3D.x + view3D.width; ++x) {
            const sRgb c = pixelAt(mainShot, x, y);
            if (std::max({c.r, c.g, c.b}) > 40) {
                sumX += x;
                sumY += y;
                ++modelPixels;
            }
        }
    ASSERT_GT(modelPixels, 1000) << "no model in the 3D view";
    const int cx = static_cast<int>(sumX / modelPixels);
    const int cy = static_cast<int>(sumY / modelPixels);
    const sBox aroundClick{cx - 20, cy - 20, 40, 40};
    const sBox nameStrip{view3D.x, window.y + window.height * 68 / 1000, view3D.width, window.height * 27 / 1000};
    xdotool({"mousemove", std::to_string(cx), std::to_string(cy)});
    xdotool({"windowfocus", main->first});
    xdotool({"key", "h"});
    xdotool({"key", "o"});
    // Its swatches cover half of it.
    const auto colours = popupOf(151, 499, 61, 299, 25);
    ASSERT_TRUE(colours) << "O opened no colour popup among " << describeWindows();
    // Insets of 6, swatches of 45 with gaps of 6: the third one's centre.
    const sBox popup = colours->second;
    xdotool({"mousemove", std::to_string(popup.x + 6 + 2 * (45 + 6) + 22), std::to_string(popup.y + 6 + 22),
             "click", "1"});
    const auto [chosen, ignoredChoice] =
        waitForScreen([&](const sWindowShot&) { return !windowShown(colours->first); }, 30s);
    EXPECT_TRUE(chosen) << "the colour popup stays after a swatch was chosen";
    const sRgb before = meanColour(mainShot, aroundClick);
    xdotool({"mousemove", std::to_string(cx), std::to_string(cy), "click", "1"});
    const auto [highlighted, highlightShot] = waitForScreen(
        [&](const sWindowShot& shot) {
            return orangeShift(before, meanColour(shot, aroundClick)) > 20 && distinctColours(shot, nameStrip) >= 3;
        },
        60s);
    host::testing::writePng(highlightShot, (snapshots() / "e2e-highlight.png").string());
    EXPECT_TRUE(highlighted) << "the structure under the click is not orange with its name above the view: mean "
                             << describe(meanColour(highlightShot, aroundClick)) << " against " << describe(before)
                             << ", " << distinctColours(highlightShot, nameStrip) << " colours above the view";

    // 4. Ctrl+Z: one step takes the colour and the highlight back.
    xdotool({"key", "ctrl+z"});
    const auto [undone, undoShot] = waitForScreen(
        [&](const sWindowShot& shot) { return distance(before, meanColour(shot, aroundClick)) <= 6; }, 60s);
    host::testing::writePng(undoShot, (snapshots() / "e2e-undo.png").string());
    EXPECT_TRUE(undone) << "Undo left the highlight: mean " << describe(meanColour(undoShot, aroundClick))
                        << " against " << describe(before);

    // The toolbar's middle group, from the window's centre: the Pin tool,
    // the Anatomy popup's button and the Bookmarks popup's.
    const int toolbarY = window.y + 43;
    const auto clickAt = [&](int x, int y) {
        xdotool({"mousemove", std::to_string(x), std::to_string(y), "click", "1"});
    };

    // 5. The Anatomy popup: a structure searched by typing, chosen from
    // the list and highlighted from its row; the popup stays open through
    // every click inside it.
    clickAt(window.x + window.width / 2 + 42, toolbarY);
    const auto anatomy = popupOf(500, 800, 400, 700);
    ASSERT_TRUE(anatomy) << "no Anatomy popup among " << describeWindows();
    const sBox a = anatomy->second;
    clickAt(a.x + 593, a.y + 25);
    xdotool({"type", "--delay", "60", "amyg"});
    // Two rows left: the list below them is bare.
    const sBox belowRows{a.x + 110, a.y + 130, 470, 300};
    const auto [searched, searchShot] =
        waitForScreen([&](const sWindowShot& shot) { return distinctColours(shot, belowRows) == 1; }, 30s);
    EXPECT_TRUE(searched) << "typing did not filter the Anatomy list";
    EXPECT_TRUE(windowShown(anatomy->first)) << "the Anatomy popup closed at a click inside";
    clickAt(a.x + 325, a.y + 83);
    const sBox highlightCell{a.x + 185, a.y + 75, 16, 16};
    const auto blueIn = [&](const sWindowShot& shot) {
        int count = 0;
        for (int y = highlightCell.y; y < highlightCell.y + highlightCell.height; ++y)
            for (int x = highlightCell.x; x < highlightCell.x + highlightCell.width; ++x) {
                const sRgb c = pixelAt(shot, x, y);
                if (c.b > 150 && c.r < 120) ++count;
            }
        return count;
    };
    clickAt(highlightCell.x + 8, highlightCell.y + 8);
    const auto [rowHighlighted, anatomyShot] =
        waitForScreen([&](const sWindowShot& shot) { return blueIn(shot) >= 10; }, 30s);
    host::testing::writePng(anatomyShot, (snapshots() / "e2e-anatomy.png").string());
    EXPECT_TRUE(rowHighlighted) << "the row's highlight button shows no highlight: " << blueIn(anatomyShot)
                                << " blue pixels";
    EXPECT_TRUE(windowShown(anatomy->first)) << "the Anatomy popup closed at a click inside";
    // A click on the toolbar's bare left end closes it.
    clickAt(window.x + 200, toolbarY);
    const auto [anatomyClosed, ignoredAnatomy] =
        waitForScreen([&](const sWindowShot&) { return !windowShown(anatomy->first); }, 30s);
    ASSERT_TRUE(anatomyClosed) << "a click outside left the Anatomy popup open";

    // 6. A pin placed with the Pin tool on the model, its label typed in
    // the pin editor and shown in the sagittal section through the pin (the
    // model's middle), in white: fewer white pixels for the short label
    // than for the structure's long name it starts with.
    clickAt(window.x + window.width / 2 - 114, toolbarY);
    clickAt(cx, cy);
    const auto editor = popupOf(250, 500, 80, 200);
    ASSERT_TRUE(editor) << "no pin editor among " << describeWindows();
    const sBox e = editor->second;
    const auto whiteIn = [&](const sWindowShot& shot) {
        int count = 0;
        const sBox& box = sections[1];
        for (int y = box.y; y < box.y + box.height; ++y)
            for (int x = box.x; x < box.x + box.width; ++x) {
                const sRgb c = pixelAt(shot, x, y);
                if (c.r > 230 && c.g > 230 && c.b > 230) ++count;
            }
        return count;
    };
    const sWindowShot unpinned = mainShot;
    const auto [named, namedShot] =
        waitForScreen([&](const sWindowShot& shot) { return whiteIn(shot) > whiteIn(unpinned) + 40; }, 30s);
    EXPECT_TRUE(named) << "the new pin shows no label in the sagittal section";
    const int longLabel = whiteIn(namedShot);
    clickAt(e.x + 117, e.y + 15);
    xdotool({"key", "ctrl+a"});
    xdotool({"type", "--delay", "60", "Mine"});
    EXPECT_TRUE(windowShown(editor->first)) << "the pin editor closed at a click inside";
    // The label follows the typing: looked at once the field no longer
    // shows the selected name that the typing replaced (a busy program
    // draws the label's first letter before the field) and two looks agree.
    const sBox fieldText{e.x + 10, e.y + 6, 200, 16};
    const auto selectionIn = [&](const sWindowShot& shot) {
        int count = 0;
        for (int y = fieldText.y; y < fieldText.y + fieldText.height; ++y)
            for (int x = fieldText.x; x < fieldText.x + fieldText.width; ++x) {
                const sRgb c = pixelAt(shot, x, y);
                if (c.b >= 180 && c.r <= 60) ++count;
            }
        return count;
    };
    int previousWhite = -1;
    const auto [typed, typedShot] = waitForScreen(
        [&](const sWindowShot& shot) {
            const int white = whiteIn(shot);
            const bool settled = white == std::exchange(previousWhite, white);
            return settled && selectionIn(shot) == 0 && white > whiteIn(unpinned) + 10 && white + 40 < longLabel;
        },
        30s);
    host::testing::writePng(typedShot, (snapshots() / "e2e-pin-editor.png").string());
    xdotool({"key", "Return"});
    const auto [labelled, labelShot] = waitForScreen(
        [&](const sWindowShot& shot) {
            const int white = whiteIn(shot);
            return !windowShown(editor->first) && white > whiteIn(unpinned) + 10 && white + 40 < longLabel;
        },
        30s);
    host::testing::writePng(labelShot, (snapshots() / "e2e-pin.png").string());
    EXPECT_TRUE(typed && labelled) << "the typed label is not beside the pin: " << whiteIn(labelShot)
                                   << " white pixels against " << longLabel << " for the structure's name and "
                                   << whiteIn(unpinned) << " without the pin";

    // 7. The Bookmarks popup: a bookmark added under a typed name; the
    // popup goes at a click outside; opened again, another bookmark found by
    // typing in its search field and applied by its row.
    const int bookmarksButton = window.x + window.width / 2 + 116;
    clickAt(bookmarksButton, toolbarY);
    const auto bookmarks = popupOf(500, 800, 400, 700);
    ASSERT_TRUE(bookmarks) << "no Bookmarks popup among " << describeWindows();
    const sBox b = bookmarks->second;
    const sBox listArea{b.x + 10, b.y + 60, b.width - 20, b.height - 80};
    // The new row's thumbnail, a picture of the views, is mostly dark; the
    // rows of text before it are light.
    const auto darkIn = [&](const sWindowShot& shot) {
        int count = 0;
        for (int y = listArea.y; y < listArea.y + listArea.height; ++y)
            for (int x = listArea.x; x < listArea.x + listArea.width; ++x) {
                const sRgb c = pixelAt(shot, x, y);
                if (std::max({c.r, c.g, c.b}) < 60) ++count;
            }
        return count;
    };
    const int darkBefore = darkIn(mClient->grabScreen());
    clickAt(b.x + 67, b.y + 23);
    xdotool({"type", "--delay", "60", "My view"});
    xdotool({"key", "Return"});
    const auto [added, addedShot] =
        waitForScreen([&](const sWindowShot& shot) { return darkIn(shot) > darkBefore + 4000; }, 30s);
    host::testing::writePng(addedShot, (snapshots() / "e2e-bookmark-added.png").string());
    EXPECT_TRUE(added) << "no new bookmark in the Bookmarks popup: " << darkIn(addedShot) << " dark pixels in its list against "
                       << darkBefore << " before";
    EXPECT_TRUE(windowShown(bookmarks->first)) << "the Bookmarks popup closed at a click inside";
    clickAt(window.x + 200, toolbarY);
    const auto [bookmarksClosed, ignoredBookmarks] =
        waitForScreen([&](const sWindowShot&) { return !windowShown(bookmarks->first); }, 30s);
    EXPECT_TRUE(bookmarksClosed) << "a click outside left the Bookmarks popup open";

    clickAt(bookmarksButton, toolbarY);
    const auto reopened = popupOf(500, 800, 400, 700);
    ASSERT_TRUE(reopened) << "the Bookmarks popup did not open again among " << describeWindows();
    const sBox r = reopened->second;
    // The search button, at the right end of the popup's top row; the
    // typing waits for the search field, which takes the row's place (on a
    // busy machine the keys came before it and were lost).
    const sBox topRow{r.x + 10, r.y + 5, r.width - 140, 36};
    const sRgb rowBefore = meanColour(mClient->grabScreen(), topRow);
    clickAt(r.x + r.width - 112, r.y + 23);
    const auto [searching, ignoredSearchShot] = waitForScreen(
        [&](const sWindowShot& shot) { return distance(rowBefore, meanColour(shot, topRow)) > 3; }, 30s);
    EXPECT_TRUE(searching) << "no search field in the Bookmarks popup";
    xdotool({"type", "--delay", "60", "frontal lobes"});
    const sBox secondRow{r.x + 10, r.y + 170, r.width - 20, 100};
    const auto [found, foundShot] =
        waitForScreen([&](const sWindowShot& shot) { return distinctColours(shot, secondRow) == 1; }, 30s);
    EXPECT_TRUE(found) << "the search did not leave one bookmark";
    host::testing::writePng(foundShot, (snapshots() / "e2e-bookmark-search.png").string());
    // The one left, "Frontal lobes", applied by a click on its name: the
    // popup goes, its place is drawn over again, and the 3D view shows the
    // frontal lobes highlighted.
    const int pinkBefore = pinkPixels(foundShot, view3D);
    clickAt(r.x + 240, r.y + 61);
    const auto [applied, appliedShot] = waitForScreen(
        [&](const sWindowShot& shot) {
            return !windowShown(reopened->first) && lightPixels(shot, r) * 2 < r.width * r.height &&
                   pinkPixels(shot, view3D) > pinkBefore + 5000;
        },
        30s);
    host::testing::writePng(appliedShot, (snapshots() / "e2e-bookmark-applied.png").string());
    EXPECT_TRUE(applied) << "a click on the bookmark's row did not apply it: " << pinkPixels(appliedShot, view3D)
                         << " highlighted pixels in the 3D view against " << pinkBefore << " before, the popup "
                         << (windowShown(reopened->first) ? "open" : "closed");

    // 8. A second start with a bookmark pack hands its command line to the
    // running program and ends with 0; the running one asks whether to
    // import the pack. A Yes/No question takes no Escape (it has no Cancel):
    // the user tabs to No and presses Return.
    const std::filesystem::path pack = mScratch / "Brain Regions.kbm";
    std::filesystem::copy_file(LUMIVOR_SAMPLE_DATA_SMALL "/DefaultBookmarks.kbm", pack);
    handOver({pack.string()}, "second");
    if (HasFatalFailure()) return;
    const auto importQuestion = waitForWindow(
        [&](const sBox& box) { return box.width < 1000 && box.height < 400; }, 60s);
    ASSERT_TRUE(importQuestion) << "no import question among " << describeWindows();
    writeShot("e2e-handover.png");
    xdotool({"windowfocus", importQuestion->first});
    xdotool({"key", "Tab", "Return"});
    const auto [answered, afterImport] =
        waitForScreen([&](const sWindowShot&) { return !windowShown(importQuestion->first); }, 30s);
    EXPECT_TRUE(answered) << "No left the import question open";
    const std::vector<std::string> shown = windows();
    EXPECT_EQ(std::count_if(shown.begin(), shown.end(),
                            [&](const std::string& each) { return geometry(each).width >= 1280; }),
              1)
        << "not one main window among " << describeWindows();

    // A third start with a link of the program's scheme hands over too; the
    // running program's lesson view receives it.
    const std::string link = "x-kvr://www.korvane.example/lesson/1";
    handOver({"-url", link}, "third");
    if (HasFatalFailure()) return;
    const auto [received, ignoredLink] = waitForScreen(
        [&](const sWindowShot&) {
            return logText().find("The lesson view received the link " + link) != std::string::npos;
        },
        30s);
    EXPECT_TRUE(received) << "the lesson view logged no link:\n" << logText();

    // 9. File > Exit, as a user: the File menu opened with a click, its
    // last item chosen with the keys. The program ends with 0 and keeps what
    // the user did not want asked again.
    xdotool({"mousemove", std::to_string(window.x + 16), std::to_string(window.y + 8), "click", "1"});
    xdotool({"key", "Up", "Return"});
    const std::optional<int> code = mProgram->waitForExit(60s);
    ASSERT_TRUE(code) << "the program did not end";
    EXPECT_EQ(*code, 0);
    const std::vector<std::string> left =
        host::testing::waitForChildrenToEnd({mServer.processId(), mWindowManager->pid()}, 30s);
    EXPECT_TRUE(left.empty()) << "still running after the program: " << left.front();
    std::ifstream preferences(mScratch / "profile" / "config" / "Korvane" / "Quillmere 6" / "preferences-v6.json");
    ASSERT_TRUE(preferences) << "no preferences-v6.json";
    std::stringstream text;
    text << preferences.rdbuf();
    std::string error;
    const json11::Json saved = json11::Json::parse(text.str(), error);
    ASSERT_TRUE(error.empty()) << error << "\n" << text.str();
    EXPECT_TRUE(saved["first time user"].is_bool() && !saved["first time user"].bool_value()) << text.str();
}

}  // namespace
