// readJsonFile beside parsing the same bytes from memory, and beside
// nlohmann-json reading and parsing the same file, with the peak of heap
// memory each takes (counted by the allocation functions below, in every
// benchmark of this executable alike).

#include "system/JsonFile.h"

#include "io/cFile.h"
#include "io/nativePath.h"

#include "core/text/JsonText.h"
#include "core/testing/JsonBenchSupport.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <new>
#include <sstream>
#include <string>

namespace {

std::atomic<std::int64_t> liveBytes{0};
std::atomic<std::int64_t> peakBytes{0};

// Each block carries its size in front, so that a release knows what it
// gives back.
constexpr std::size_t prefix = alignof(std::max_align_t);

void* allocate(std::size_t size) {
    auto* block = static_cast<unsigned char*>(std::malloc(size + prefix));
    if (!block) throw std::bad_alloc();
    *reinterpret_cast<std::size_t*>(block) = size;
    const std::int64_t live = liveBytes.fetch_add(static_cast<std::int64_t>(size), std::memory_order_relaxed) +
                              static_cast<std::int64_t>(size);
    std::int64_t peak = peakBytes.load(std::memory_order_relaxed);
    while (live > peak && !peakBytes.compare_exchange_weak(peak, live, std::memory_order_relaxed)) {
    }
    return block + prefix;
}

void release(void* pointer) {
    if (!pointer) return;
    auto* block = static_cast<unsigned char*>(pointer) - prefix;
    liveBytes.fetch_sub(static_cast<std::int64_t>(*reinterpret_cast<std::size_t*>(block)), std::memory_order_relaxed);
    std::free(block);
}

}  // namespace

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void operator delete(void* pointer) noexcept { release(pointer); }
void operator delete[](void* pointer) noexcept { release(pointer); }
void operator delete(void* pointer, std::size_t) noexcept { release(pointer); }
void operator delete[](void* pointer, std::size_t) noexcept { release(pointer); }

namespace {

constexpr std::size_t structureCount = 200000;

const std::string& utf8Text() {
    static const std::string text = zemBench::makeStructuresJson(structureCount);
    return text;
}

// The text as UTF-16, little-endian with its mark; the names beyond ASCII
// are two-byte characters of UTF-8, Latin-1 in UTF-16.
std::string utf16Text() {
    std::string bytes = "\xFF\xFE";
    const std::string& text = utf8Text();
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto unit = static_cast<unsigned char>(text[i]);
        unsigned value = unit;
        if (unit >= 0xC0) value = (unit & 0x1F) << 6 | (static_cast<unsigned char>(text[++i]) & 0x3F);
        bytes += static_cast<char>(value & 0xFF);
        bytes += static_cast<char>(value >> 8);
    }
    return bytes;
}

std::string fileOf(const char* name, const std::string& bytes) {
    const std::string path = (std::filesystem::temp_directory_path() / name).string();
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
}

const std::string& utf8File() {
    static const std::string path = fileOf("lumivor-bench-utf8.json", utf8Text());
    return path;
}

const std::string& utf16File() {
    static const std::string path = fileOf("lumivor-bench-utf16.json", utf16Text());
    return path;
}

// Runs the work once outside the timing and reports the heap it took at its
// peak beyond what was held before, against the file's size.
template <typename Work>
void reportPeak(benchmark::State& state, std::size_t fileSize, Work&& work) {
    const std::int64_t before = liveBytes.load();
    peakBytes.store(before);
    work();
    const double peak = static_cast<double>(peakBytes.load() - before);
    state.counters["peak_MB"] = peak / 1e6;
    state.counters["peak_per_file"] = peak / static_cast<double>(fileSize);
}

void readJsonFileOf(benchmark::State& state, const std::string& path) {
    const zemIO::cFile file(zemIO::locationFromNativePath(path));
    const auto size = static_cast<std::size_t>(std::filesystem::file_size(path));
    reportPeak(state, size, [&] { benchmark::DoNotOptimize(zemUtilities::readJsonFile(file)); });
    for (auto _ : state) benchmark::DoNotOptimize(zemUtilities::readJsonFile(file));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}

void readJsonFileUtf8(benchmark::State& state) {
    readJsonFileOf(state, utf8File());
}
BENCHMARK(readJsonFileUtf8)->Unit(benchmark::kMillisecond);

void readJsonFileUtf16(benchmark::State& state) {
    readJsonFileOf(state, utf16File());
}
BENCHMARK(readJsonFileUtf16)->Unit(benchmark::kMillisecond);

// The reference of the target: the parser alone on the bytes in memory.
void parseJsonFromMemory(benchmark::State& state) {
    const std::string& text = utf8Text();
    reportPeak(state, text.size(), [&] { benchmark::DoNotOptimize(zemCore::parseJsonUtf8(text)); });
    for (auto _ : state) benchmark::DoNotOptimize(zemCore::parseJsonUtf8(text));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(parseJsonFromMemory)->Unit(benchmark::kMillisecond);

void nlohmannParseFromMemory(benchmark::State& state) {
    const std::string& text = utf8Text();
    reportPeak(state, text.size(), [&] { benchmark::DoNotOptimize(nlohmann::json::parse(text)); });
    for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(text));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(nlohmannParseFromMemory)->Unit(benchmark::kMillisecond);

// What a program using nlohmann-json would write: the file read into a
// string, then parsed.
void nlohmannReadFile(benchmark::State& state) {
    const std::string& path = utf8File();
    const auto size = static_cast<std::size_t>(std::filesystem::file_size(path));
    const auto readAndParse = [&] {
        std::ifstream in(path, std::ios::binary);
        std::string text(size, '\0');
        in.read(text.data(), static_cast<std::streamsize>(size));
        return nlohmann::json::parse(text);
    };
    reportPeak(state, size, [&] { benchmark::DoNotOptimize(readAndParse()); });
    for (auto _ : state) benchmark::DoNotOptimize(readAndParse());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}
BENCHMARK(nlohmannReadFile)->Unit(benchmark::kMillisecond);

}  // namespace
