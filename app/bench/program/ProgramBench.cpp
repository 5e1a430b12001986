// The running program measured as its user meets it, on an Xvfb of the
// run's own (1920 x 1080), over the full sample dataset, each figure beside
// its baseline in the same run; app/bench/README.md says what each one
// measures and app/README.md gives the figures. One screenshot watcher
// (the Damage extension's events on the root, then a screenshot) serves
// every program: a start counts from exec to the first screenshot whose
// watched boxes already show what they show once the whole screen has
// stayed still for kQuiet with something in every box.

#include "app/bench/program/ViewPaint.h"

#include "host/testing/ProgramRun.h"
#include "host/testing/XvfbServer.h"
#include "host/text/Json.h"
#include "host/window/x11/testing/cX11TestClient.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using host::testing::cProgramRun;
using host::testing::runCommand;
using host::testing::sWindowShot;

constexpr auto kQuiet = 5s;
constexpr auto kStartDeadline = 180s;
constexpr auto kDragTime = 5s;
constexpr const char* kTemplate = "/usr/share/mricron/templates/ch2better.nii.gz";
constexpr const char* kAtlas = "/usr/share/mricron/templates/aal.nii.gz";

struct sBox {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The server, the watcher and the scratch folder, for the whole run.
struct sRun {
    host::testing::cXvfbServer server{"1920x1080x24"};
    std::unique_ptr<host::testing::cX11TestClient> watcher;
    std::filesystem::path scratch;
    int made = 0;
};
sRun* run = nullptr;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// A screenshot cut into 32 x 32 tiles, one hash a tile, so that any two
// pictures of a box compare without keeping the pictures.
constexpr int kTile = 32;
struct sTiles {
    int columns = 0;
    std::vector<std::uint64_t> hashes;
};

sTiles tileHashes(const sWindowShot& shot) {
    sTiles tiles;
    tiles.columns = (shot.width + kTile - 1) / kTile;
    const int rows = (shot.height + kTile - 1) / kTile;
    tiles.hashes.assign(static_cast<std::size_t>(tiles.columns) * rows, 14695981039346656037ull);
    for (int y = 0; y < shot.height; ++y) {
        const std::uint8_t* row = &shot.pixels[static_cast<std::size_t>(y) * shot.width * 4];
        std::uint64_t* hashes = &tiles.hashes[static_cast<std::size_t>(y / kTile) * tiles.columns];
        for (int x = 0; x < shot.width; ++x) {
            std::uint64_t& hash = hashes[x / kTile];
            std::uint32_t pixel;
            std::memcpy(&pixel, row + x * 4, 4);
            hash = (hash ^ pixel) * 1099511628211ull;
        }
    }
    return tiles;
}

bool sameInBoxes(const sTiles& a, const sTiles& b, const std::vector<sBox>& boxes) {
    for (const sBox& box : boxes)
        for (int row = box.y / kTile; row <= (box.y + box.height - 1) / kTile; ++row)
            for (int column = box.x / kTile; column <= (box.x + box.width - 1) / kTile; ++column) {
                const auto at = static_cast<std::size_t>(row) * a.columns + column;
                if (at >= a.hashes.size() || at >= b.hashes.size() || a.hashes[at] != b.hashes[at]) return false;
            }
    return true;
}

int distinctColours(const sWindowShot& shot, const sBox& box) {
    std::set<std::uint32_t> colours;
    for (int y = box.y; y < box.y + box.height; y += 2)
        for (int x = box.x; x < box.x + box.width; x += 2) {
            const std::uint8_t* p = &shot.pixels[(static_cast<std::size_t>(y) * shot.width + x) * 4];
            colours.insert(static_cast<std::uint32_t>((p[2] >> 5) << 6 | (p[1] >> 5) << 3 | (p[0] >> 5)));
        }
    return static_cast<int>(colours.size());
}

// The program's four views in its main window over the whole screen: the
// transverse, sagittal and coronal sections down the left, the 3D view
// beside them; each box lies inside its view's frame.
struct sProgramViews {
    sBox transverse, sagittal, coronal, view3D;
    [[nodiscard]] std::vector<sBox> all() const { return {transverse, sagittal, coronal, view3D}; }
};
sProgramViews programViews(int width, int height) {
    return {{width / 50, height / 10, width / 5, height / 5},
            {width / 50, height * 42 / 100, width / 5, height / 5},
            {width / 50, height * 71 / 100, width / 5, height / 5},
            {width * 27 / 100, height / 10, width / 5, height * 7 / 10}};
}

struct sStart {
    double firstFrame = 0;  // seconds from exec
    sWindowShot settled;
};

bool showsAll(const sWindowShot& shot, const std::vector<sBox>& boxes) {
    return std::all_of(boxes.begin(), boxes.end(), [&](const sBox& box) { return distinctColours(shot, box) >= 6; });
}

// Watches the screen from `exec` until all of it has stayed still for
// kQuiet with something shown in every box (a start-up window alone can
// stay still that long on a busy machine); the start's first frame is the
// first screenshot whose boxes already hold that settled picture. None,
// with `failure` set, when the program ended or the deadline passed first.
std::optional<sStart> watchStart(cProgramRun& program, Clock::time_point exec, const std::vector<sBox>& boxes,
                                 std::string& failure) {
    struct sSeen {
        double seconds;
        sTiles tiles;
    };
    std::vector<sSeen> seen;
    sTiles last;
    sWindowShot shot;
    auto lastChange = Clock::now();
    double noticed = secondsSince(exec);
    for (;;) {
        shot = run->watcher->grabScreen();
        sTiles tiles = tileHashes(shot);
        if (tiles.hashes != last.hashes) lastChange = Clock::now();
        if (seen.empty() || !sameInBoxes(tiles, seen.back().tiles, boxes)) seen.push_back({noticed, tiles});
        last = std::move(tiles);
        const auto still = Clock::now() - lastChange;
        if (still >= kQuiet && showsAll(shot, boxes)) break;
        if (Clock::now() - exec > kStartDeadline) {
            failure = "the screen did not settle on a picture in every box within the deadline";
            return std::nullopt;
        }
        if (program.waitForExit(0ms)) {
            failure = "the program ended during its start";
            return std::nullopt;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(still < kQuiet ? kQuiet - still : kQuiet);
        run->watcher->waitForScreenChange(std::max(left, 1ms));
        noticed = secondsSince(exec);
    }
    for (const sSeen& each : seen)
        if (sameInBoxes(each.tiles, last, boxes)) return sStart{each.seconds, std::move(shot)};
    return std::nullopt;
}

// The settled screen of the last run of a benchmark, for a look.
void writeShot(const sWindowShot& shot, const std::string& name) {
    host::testing::writePng(shot, (std::filesystem::path(LUMIVOR_PROGRAM_BENCH_SCRATCH) / (name + ".png")).string());
}

// A scratch folder of its own for each start: home, runtime folder, log.
std::filesystem::path freshScratch() {
    const std::filesystem::path folder = run->scratch / std::to_string(++run->made);
    std::filesystem::remove_all(folder);
    for (const char* sub : {"home", "runtime", "log"}) std::filesystem::create_directories(folder / sub);
    std::filesystem::permissions(folder / "runtime", std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace);
    return folder;
}

std::vector<std::string> environment(const std::filesystem::path& scratch) {
    std::vector<std::string> variables = {"DISPLAY=" + run->server.displayName(),
                                          "HOME=" + (scratch / "home").string(),
                                          "XDG_CONFIG_HOME=" + (scratch / "profile" / "config").string(),
                                          "XDG_DATA_HOME=" + (scratch / "profile" / "data").string(),
                                          "XDG_CACHE_HOME=" + (scratch / "profile" / "cache").string(),
                                          "XDG_RUNTIME_DIR=" + (scratch / "runtime").string(), "LANG=C.UTF-8"};
    if (const char* path = std::getenv("PATH")) variables.push_back(std::string("PATH=") + path);
    return variables;
}

// The program's profile with the full sample datasets (tools/run.sh's), and
// the link-scheme question already answered "do not ask again": a question
// waiting for its user is no part of the start.
bool makeProfile(const std::filesystem::path& scratch, std::string& failure) {
    const auto made = runCommand({LUMIVOR_SOURCE_DIR "/tools/make-sample-profile.sh", LUMIVOR_SAMPLE_DATA_FULL,
                                  (scratch / "profile").string()},
                                 environment(scratch), 120s);
    if (made.code != 0) {
        failure = "no profile: " + made.output;
        return false;
    }
    const std::filesystem::path path = scratch / "profile/config/Korvane/Quillmere 6/preferences-v6.json";
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    json11::Json::object preferences = json11::Json::parse(text.str(), error).object_items();
    preferences["AskToSetDefaultXKVRProtocol"] = false;
    std::ofstream(path) << json11::Json(preferences).dump();
    return true;
}

// Empties the page cache when the bench may (root, a writable /proc/sys).
bool dropPageCache() {
    (void)runCommand({"sync"}, {}, 60s);
    std::ofstream drop("/proc/sys/vm/drop_caches");
    drop << "3\n";
    drop.flush();
    return static_cast<bool>(drop);
}

std::unique_ptr<cProgramRun> startProgram(const std::filesystem::path& scratch) {
    return std::make_unique<cProgramRun>(
        std::vector<std::string>{LUMIVOR_PROGRAM, "-debug-log", (scratch / "log").string()}, environment(scratch),
        (scratch / "output.txt").string());
}

host::testing::sCommandResult xdotool(const std::filesystem::path& scratch, std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "xdotool");
    return runCommand(arguments, environment(scratch), 10s);
}

// File > Exit, as a user: the menu opened with a click, its last item
// chosen with the keys; killed with the run when it does not end.
void quitProgram(const std::filesystem::path& scratch, cProgramRun& program) {
    xdotool(scratch, {"mousemove", "16", "8", "click", "1"});
    xdotool(scratch, {"key", "Up", "Return"});
    (void)program.waitForExit(60s);
}

// One start of the program on `scratch`'s profile, to the first frame.
std::optional<sStart> startToFirstFrame(const std::filesystem::path& scratch, std::unique_ptr<cProgramRun>& program,
                                        std::string& failure) {
    const sWindowShot screen = run->watcher->grabScreen();
    run->watcher->waitForScreenChange(0ms);
    const auto exec = Clock::now();
    program = startProgram(scratch);
    if (!program->started()) {
        failure = "the program did not start";
        return std::nullopt;
    }
    return watchStart(*program, exec, programViews(screen.width, screen.height).all(), failure);
}

// A start measured on a fresh profile (`used` false: a first start) or on
// one a first start has used, each with the page cache dropped before it
// (`cold`) or not.
void measureStart(benchmark::State& state, bool used, bool cold, const std::string& shot) {
    bool dropped = false;
    for (auto _ : state) {
        const std::filesystem::path scratch = freshScratch();
        std::string failure;
        if (!makeProfile(scratch, failure)) {
            state.SkipWithError(failure.c_str());
            break;
        }
        std::unique_ptr<cProgramRun> program;
        if (used) {
            if (!startToFirstFrame(scratch, program, failure)) {
                state.SkipWithError(failure.c_str());
                break;
            }
            quitProgram(scratch, *program);
        }
        if (cold) dropped = dropPageCache();
        const std::optional<sStart> start = startToFirstFrame(scratch, program, failure);
        if (!start) {
            state.SkipWithError(failure.c_str());
            break;
        }
        writeShot(start->settled, shot);
        state.SetIterationTime(start->firstFrame);
        quitProgram(scratch, *program);
    }
    if (cold) state.counters["page_cache_dropped"] = dropped ? 1 : 0;
}

void startupToFirstFrame(benchmark::State& state) {
    const bool warm = state.range(0) != 0;
    measureStart(state, warm, !warm, warm ? "lumivor-warm" : "lumivor-cold");
}
BENCHMARK(startupToFirstFrame)->ArgName("warm")->Arg(0)->Arg(1)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// A cold start as after a reboot: the page cache dropped, the profile and
// its caches (Mesa's shader cache among them) kept from a first start.
void startupToFirstFrameUsedProfileCold(benchmark::State& state) {
    measureStart(state, true, true, "lumivor-used-cold");
}
BENCHMARK(startupToFirstFrameUsedProfileCold)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// MRIcron opening the same template with the AAL atlas over it; its window
// is the only one on the screen, so the watched box is the whole screen.
void mricronStartupToFirstFrame(benchmark::State& state) {
    const bool warm = state.range(0) != 0;
    const std::string program = host::testing::detail::findProgram("mricron");
    if (program.empty()) {
        state.SkipWithError("MRIcron is not installed (Debian package mricron)");
        return;
    }
    bool dropped = false;
    for (auto _ : state) {
        const std::filesystem::path scratch = freshScratch();
        const std::vector<std::string> command = {program, kTemplate, "-o", kAtlas};
        const sWindowShot screen = run->watcher->grabScreen();
        const std::vector<sBox> boxes = {{0, 0, screen.width, screen.height}};
        std::string failure;
        if (warm) {
            cProgramRun first(command, environment(scratch), (scratch / "output.txt").string());
            if (!watchStart(first, Clock::now(), boxes, failure)) {
                state.SkipWithError(failure.c_str());
                break;
            }
        } else {
            dropped = dropPageCache();
        }
        run->watcher->waitForScreenChange(0ms);
        const auto exec = Clock::now();
        cProgramRun measured(command, environment(scratch), (scratch / "output.txt").string());
        const std::optional<sStart> start = watchStart(measured, exec, boxes, failure);
        if (!start) {
            state.SkipWithError(failure.c_str());
            break;
        }
        writeShot(start->settled, warm ? "mricron-warm" : "mricron-cold");
        state.SetIterationTime(start->firstFrame);
    }
    if (!warm) state.counters["page_cache_dropped"] = dropped ? 1 : 0;
}
BENCHMARK(mricronStartupToFirstFrame)->ArgName("warm")->Arg(0)->Arg(1)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// The coronal view's size in pixels: from the middle of its box out to its
// frame, drawn in the plane's colour (green).
std::pair<int, int> viewSize(const sWindowShot& shot, const sBox& box) {
    const auto green = [&](int x, int y) {
        const std::uint8_t* p = &shot.pixels[(static_cast<std::size_t>(y) * shot.width + x) * 4];
        return p[1] > 120 && p[0] < 80 && p[2] < 80;
    };
    const int cx = box.x + box.width / 2, cy = box.y + box.height / 2;
    int left = cx, right = cx, top = cy, bottom = cy;
    while (left > 0 && !green(left - 1, cy)) --left;
    while (right < shot.width - 1 && !green(right + 1, cy)) ++right;
    while (top > 0 && !green(cx, top - 1)) --top;
    while (bottom < shot.height - 1 && !green(cx, bottom + 1)) ++bottom;
    return {right - left + 1, bottom - top + 1};
}

// The program started on a fresh profile in the scratch folder, to its
// first frame; none, with the benchmark skipped, when that failed.
std::optional<sStart> startOnFreshProfile(benchmark::State& state, const std::filesystem::path& scratch,
                                          std::unique_ptr<cProgramRun>& program) {
    std::string failure;
    std::optional<sStart> start;
    if (makeProfile(scratch, failure)) start = startToFirstFrame(scratch, program, failure);
    if (!start) state.SkipWithError(failure.c_str());
    return start;
}

// xdotool drags from (x, y), a step of (dx, dy) pixels each 10 ms, `turn`
// steps out and as many back, for kDragTime; the watcher counts the
// pictures of the box that differ from the one before while the drag lasts.
// The count and the drag's seconds.
std::pair<int, double> picturesDuringDrag(const std::filesystem::path& scratch, const sBox& box, int x, int y,
                                          int dx, int dy, int turn) {
    std::vector<std::string> drag = {host::testing::detail::findProgram("xdotool"), "mousemove",
                                     std::to_string(x), std::to_string(y), "sleep", "0.3", "mousedown", "1"};
    const int steps = static_cast<int>(std::chrono::milliseconds(kDragTime).count() / 10);
    for (int step = 1; step <= steps; ++step) {
        const int phase = step % (2 * turn);
        const int along = phase < turn ? phase : 2 * turn - phase;
        drag.insert(drag.end(), {"mousemove", std::to_string(x + dx * along), std::to_string(y + dy * along), "sleep",
                                 "0.01"});
    }
    drag.insert(drag.end(), {"mouseup", "1"});

    sWindowShot previous = run->watcher->grabScreenArea(box.x, box.y, box.width, box.height);
    run->watcher->waitForScreenChange(0ms);
    int pictures = 0;
    const auto began = Clock::now();
    cProgramRun dragging(drag, environment(scratch));
    while (!dragging.waitForExit(0ms)) {
        if (!run->watcher->waitForScreenChange(100ms)) continue;
        sWindowShot shot = run->watcher->grabScreenArea(box.x, box.y, box.width, box.height);
        if (shot.pixels != previous.pixels) {
            ++pictures;
            previous = std::move(shot);
        }
    }
    return {pictures, secondsSince(began)};
}

// The program's cross-sections take no drag of a plane's line itself (its
// handles turn the plane): an up and down drag in the transverse view,
// clear of the lines, moves the coronal plane across it, and only that
// plane. The watcher counts the pictures of the coronal view that differ
// from the one before while the drag lasts.
void planeDragSliceUpdates(benchmark::State& state) {
    for (auto _ : state) {
        const std::filesystem::path scratch = freshScratch();
        std::unique_ptr<cProgramRun> program;
        const std::optional<sStart> start = startOnFreshProfile(state, scratch, program);
        if (!start) break;
        const sProgramViews views = programViews(start->settled.width, start->settled.height);
        const auto [width, height] = viewSize(start->settled, views.coronal);
        state.counters["slice_px"] = std::ceil(std::hypot(width, height));

        // 2 pixels each 10 ms, down 60 and back.
        const auto [updates, seconds] =
            picturesDuringDrag(scratch, views.coronal, views.transverse.x + views.transverse.width / 4,
                               views.transverse.y + views.transverse.height / 4, 0, 2, 30);
        state.SetIterationTime(seconds);
        state.counters["updates_per_s"] = updates / seconds;
        quitProgram(scratch, *program);

        // VTK's slices of the same volume at the program's slice size.
        const auto vtk = runCommand({"/usr/bin/python3", LUMIVOR_SOURCE_DIR "/app/bench/vtk_coronal_reslice.py",
                                     kTemplate, std::to_string(static_cast<int>(state.counters["slice_px"])),
                                     std::to_string(static_cast<int>(state.counters["slice_px"])), "5"},
                                    environment(scratch), 120s);
        std::string error;
        const json11::Json result = json11::Json::parse(vtk.output, error);
        if (!result["slices_per_s"].is_number()) {
            state.SkipWithError(("VTK's reslice: " + vtk.output).c_str());
            break;
        }
        state.counters["vtk_slices_per_s"] = result["slices_per_s"].number_value();
    }
}
BENCHMARK(planeDragSliceUpdates)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// The 3D view where the program laid it out: the first window right of the
// transverse section's, along the section's middle row (each view is a
// window of its own), so that the drag lands in it whatever the layout's
// proportions; none when no such window shows.
std::optional<sBox> placeOf3DView(const sBox& transverse, int screenWidth) {
    const int y = transverse.y + transverse.height / 2;
    const auto section = run->watcher->placeOf(run->watcher->windowAt(transverse.x + transverse.width / 2, y));
    const int sectionRight = section[0] + section[2];
    for (int x = sectionRight; x < screenWidth; x += 2) {
        const auto place = run->watcher->placeOf(run->watcher->windowAt(x, y));
        if (place[0] >= sectionRight && place[2] >= 64 && place[3] >= 64)
            return sBox{place[0], place[1], place[2], place[3]};
    }
    return std::nullopt;
}

// A drag across the middle of the 3D view, left and right, turns the camera
// about the view's up axis (drags turn the camera unless Move swaps them);
// the watcher counts the pictures of the 3D view that differ from the one
// before while the drag lasts. VTK draws the same models turning in a
// window of the screen's size afterwards.
void rotateDragFrames(benchmark::State& state) {
    for (auto _ : state) {
        const std::filesystem::path scratch = freshScratch();
        std::unique_ptr<cProgramRun> program;
        const std::optional<sStart> start = startOnFreshProfile(state, scratch, program);
        if (!start) break;
        const std::optional<sBox> found =
            placeOf3DView(programViews(start->settled.width, start->settled.height).transverse, start->settled.width);
        if (!found) {
            state.SkipWithError("no window of the 3D view right of the transverse section");
            break;
        }
        const sBox view = *found;
        state.counters["view_px"] = static_cast<double>(view.width) * view.height;
        // 4 pixels each 10 ms, right 160 and back.
        const auto [frames, seconds] =
            picturesDuringDrag(scratch, view, view.x + view.width / 4, view.y + view.height / 2, 4, 0, 40);
        state.SetIterationTime(seconds);
        state.counters["frames_per_s"] = frames / seconds;
        quitProgram(scratch, *program);

        const auto vtk = runCommand({"/usr/bin/python3", LUMIVOR_SOURCE_DIR "/app/bench/vtk_rotate_frames.py",
                                     LUMIVOR_SAMPLE_DATA_FULL "/datasets/org.lumivor.sample.colin27/models",
                                     std::to_string(start->settled.width), std::to_string(start->settled.height), "5"},
                                    environment(scratch), 300s);
        std::string error;
        const json11::Json result = json11::Json::parse(vtk.output, error);
        if (!result["frames_per_s"].is_number()) {
            state.SkipWithError(("VTK's frames: " + vtk.output).c_str());
            break;
        }
        state.counters["vtk_frames_per_s"] = result["frames_per_s"].number_value();
    }
}
BENCHMARK(rotateDragFrames)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    sRun made;
    if (made.server.displayName().empty()) {
        std::fprintf(stderr, "no Xvfb: %s\n", made.server.failure().c_str());
        return 1;
    }
    made.watcher = std::make_unique<host::testing::cX11TestClient>(made.server.displayName());
    if (!made.watcher->isConnected()) return 1;
    made.scratch = std::filesystem::path(LUMIVOR_PROGRAM_BENCH_SCRATCH) / std::to_string(Clock::now().time_since_epoch().count());
    run = &made;
    // The view paints' device is made on the server's connection.
    if (!LumivorBench::openViewPaintDisplay(made.server.displayName())) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    LumivorBench::closeViewPaintDisplay();
    std::filesystem::remove_all(made.scratch);
    return 0;
}
