/*
 * Times the file check of a dataset manifest against OpenSSL hashing the same files, once for a
 * single large file and once for the sample datasets. The large file is generated on first use and
 * described by a hand-built info object, while the sample datasets come from their local
 * manifests. Each check resets the completeness state first, so that an iteration does its work
 * anew. Preparation such as loading manifests, making the file and collecting paths happens before
 * the timed loops.
 */
#include "volume/cDownloadedDatasetManifest.h"

#include "io/nativePath.h"
#include "testing/SampleDataPaths.h"

#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

// checkFiles with hashes over one 1 GiB file and over the full sample
// datasets, each beside OpenSSL's SHA-1 of the same bytes read in 64 KiB
// reads (the in-process peer), and the size-only check per file. The file is
// written once before timing, so both read it from the page cache.

namespace {

using Lumivor::cDownloadedDatasetManifest;
namespace fs = std::filesystem;

// Shared by the file writer and the OpenSSL reader. It has to divide the large file's size and be
// a multiple of 8, as the writer fills whole blocks of 64-bit words: 65536 / 8 = 8192 words.
constexpr std::size_t kManifestBenchReadSize = 65536;

// The 1 GiB file of pseudo-random bytes, made on first use, removed at exit.
class cLargeManifestFile {
public:
    static const cLargeManifestFile& instance() {
        static const cLargeManifestFile file;
        return file;
    }
    // The error code keeps a failed removal from throwing out of the destructor.
    ~cLargeManifestFile() {
        std::error_code ignored;
        fs::remove_all(mFolder, ignored);
    }

    const std::string& path() const { return mPath; }
    std::int64_t size() const { return kSize; }

private:
    // 1 << 30 is 1073741824 bytes; the 64-bit type carries over to the byte totals computed from
    // it.
    static constexpr std::int64_t kSize = std::int64_t{1} << 30;

    cLargeManifestFile() {
        // The random number in the name gives each process its own folder, so removing it at exit
        // cannot hit another run's file.
        mFolder = (fs::temp_directory_path() / ("lumivor-manifest-bench-" + std::to_string(std::random_device()())))
                      .string();
        fs::create_directories(mFolder);
        mPath = mFolder + "/large.bin";
        // The fixed seed produces the same content in every run.
        std::mt19937_64 random(20260101);
        std::vector<std::uint64_t> block(kManifestBenchReadSize / sizeof(std::uint64_t));
        // Closed when the constructor ends, so all bytes have left the stream's buffer before a
        // caller can get the path.
        std::ofstream out(mPath, std::ios::binary);
        // 1073741824 / 65536 = 16384 passes, which end exactly at kSize. Each pass draws new
        // words, so no block is simply repeated.
        for (std::int64_t written = 0; written < kSize; written += kManifestBenchReadSize) {
            for (auto& word : block)
                word = random();
            out.write(reinterpret_cast<const char*>(block.data()), kManifestBenchReadSize);
        }
    }

    std::string mFolder;
    std::string mPath;
};

// OpenSSL's SHA-1 of the file in 64 KiB reads.
bool opensslSha1(const std::string& path, unsigned char* digest) {
    // A file that cannot be opened gives false and leaves the digest untouched.
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    std::vector<unsigned char> piece(kManifestBenchReadSize);
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    EVP_DigestInit_ex(context, EVP_sha1(), nullptr);
    // Hashes just the bytes that arrived, as the last piece may be short: a file of 100000 bytes
    // gives pieces of 65536 and 34464. A count of 0 ends the loop.
    for (std::size_t got; (got = std::fread(piece.data(), 1, piece.size(), file)) > 0;)
        EVP_DigestUpdate(context, piece.data(), got);
    // Receives the digest's length, 20 bytes for SHA-1; the callers' buffers have EVP_MAX_MD_SIZE
    // bytes and so have room for it.
    unsigned int length = 0;
    EVP_DigestFinal_ex(context, digest, &length);
    EVP_MD_CTX_free(context);
    std::fclose(file);
    return true;
}

// Describes the large file as a dataset of one file, without any manifest. The first call also
// creates the file, so it has to come before the timed loop.
std::shared_ptr<cDownloadedDatasetManifest::cDatasetInfo> largeFileInfo() {
    const auto& large = cLargeManifestFile::instance();
    auto request = std::make_shared<zemNetworking::cDownloadableFile>(zemIO::cURI(zemCore::cString(u"file:///x"), true));
    request->setFile(zemIO::cFile(zemIO::locationFromNativePath(large.path())));
    // The true size is given, so a test of sizes finds nothing wrong and the decision is left to
    // the hash.
    request->setExpectedSize(large.size());
    cDownloadedDatasetManifest::cDatasetInfo::tHashes hashes;
    // A hash that never matches: the file is read whole either way.
    hashes.emplace(request, zemCore::cString(u"unmatched"));
    return std::make_shared<cDownloadedDatasetManifest::cDatasetInfo>(
        cDownloadedDatasetManifest::tFiles{request}, zemCore::cString(u"large"), large.size(), std::move(hashes));
}

void checkFilesLargeFile(benchmark::State& state) {
    const auto info = largeFileInfo();
    for (auto _ : state) {
        info->resetCompleteness();
        // Passing on the size of the result keeps the compiler from dropping the check as unused.
        benchmark::DoNotOptimize(info->checkFiles(true).size());
    }
    state.SetBytesProcessed(state.iterations() * cLargeManifestFile::instance().size());
}
BENCHMARK(checkFilesLargeFile)->Unit(benchmark::kMillisecond)->UseRealTime();

void opensslLargeFile(benchmark::State& state) {
    const auto& large = cLargeManifestFile::instance();
    unsigned char digest[EVP_MAX_MD_SIZE];
    for (auto _ : state)
        benchmark::DoNotOptimize(opensslSha1(large.path(), digest));
    state.SetBytesProcessed(state.iterations() * large.size());
}
BENCHMARK(opensslLargeFile)->Unit(benchmark::kMillisecond)->UseRealTime();

// The local manifests of the full sample datasets.
std::vector<std::shared_ptr<cDownloadedDatasetManifest>> sampleManifests(benchmark::State& state) {
    const fs::path datasets = zemTest::sampleDataFile("datasets", zemTest::SampleSet::Full);
    std::vector<std::shared_ptr<cDownloadedDatasetManifest>> manifests;
    // After the skip the callers carry on with an empty list: their loops over manifests do
    // nothing and the timed loop does not run, so they need no test of their own.
    if (!fs::exists(datasets / "disk")) {
        const std::string message =
            "the full sample set is missing; make it with: " + zemTest::sampleDataCommand(zemTest::SampleSet::Full);
        state.SkipWithError(message.c_str());
        return manifests;
    }
    // The entries below "disk" supply only the ids; each manifest is given the folder of that id
    // directly under datasets.
    for (const auto& entry : fs::directory_iterator(datasets / "disk")) {
        const std::string id = entry.path().filename().string();
        auto manifest = std::make_shared<cDownloadedDatasetManifest>(
            zemImaging::cNetworkDatasetReference(json11::Json::object{{"id", id}}),
            zemIO::locationFromNativePath((datasets / id).string(), true));
        manifest->loadLocalManifest();
        // Manifests without local info are dropped, which is why the callers can use
        // getLocalInfo() without testing it.
        if (manifest->getLocalInfo())
            manifests.push_back(manifest);
    }
    return manifests;
}

// Adds up the sizes the manifests state, without touching the files; an empty list gives 0.
std::int64_t sampleBytes(const std::vector<std::shared_ptr<cDownloadedDatasetManifest>>& manifests) {
    std::int64_t bytes = 0;
    for (const auto& manifest : manifests)
        bytes += manifest->getLocalInfo()->getTotalSize();
    return bytes;
}

void checkFilesSampleDatasets(benchmark::State& state) {
    const auto manifests = sampleManifests(state);
    // Argument 1 checks contents, argument 0 only sizes.
    const bool hashes = state.range(0) != 0;
    std::int64_t files = 0;
    for (const auto& manifest : manifests)
        files += static_cast<std::int64_t>(manifest->getLocalInfo()->getFiles().size());
    for (auto _ : state) {
        for (const auto& manifest : manifests) {
            manifest->resetCompleteness();
            benchmark::DoNotOptimize(manifest->getLocalInfo()->checkFiles(hashes).size());
        }
    }
    // The check of sizes alone is given no byte rate, as it is not meant to read contents; the
    // rate in files is set for both.
    if (hashes)
        state.SetBytesProcessed(state.iterations() * sampleBytes(manifests));
    state.SetItemsProcessed(state.iterations() * files);
    state.SetLabel(hashes ? "hashes" : "sizes only, items = files");
}
BENCHMARK(checkFilesSampleDatasets)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

void opensslSampleDatasets(benchmark::State& state) {
    const auto manifests = sampleManifests(state);
    // Paths are resolved ahead of timing, leaving only opening, reading and hashing in the loop.
    std::vector<std::string> paths;
    for (const auto& manifest : manifests)
        for (const auto& file : manifest->getLocalInfo()->getFiles())
            paths.push_back(*zemIO::nativePath(file->getFile().getPath()));
    unsigned char digest[EVP_MAX_MD_SIZE];
    for (auto _ : state)
        for (const auto& path : paths)
            benchmark::DoNotOptimize(opensslSha1(path, digest));
    state.SetBytesProcessed(state.iterations() * sampleBytes(manifests));
}
BENCHMARK(opensslSampleDatasets)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
