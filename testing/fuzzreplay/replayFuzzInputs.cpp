// The entry of a fuzz target built without libFuzzer: every input named on
// the command line (a file, or every file below a folder, in path order) is
// run once through the target, after the empty input, as libFuzzer runs a
// corpus with -runs=0. Nothing is mutated, so the run is short and its
// outcome does not vary; a crash or a sanitizer report fails it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

std::vector<std::filesystem::path> inputFiles(const std::filesystem::path& argument) {
    if (!std::filesystem::is_directory(argument)) return {argument};
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(argument)) {
        if (entry.is_regular_file()) files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

int main(int argc, char** argv) {
    // The empty input first; a size of zero must not read the pointer.
    const std::uint8_t none = 0;
    LLVMFuzzerTestOneInput(&none, 0);
    std::size_t count = 1;
    for (int index = 1; index < argc; ++index) {
        const std::filesystem::path argument = argv[index];
        if (!std::filesystem::exists(argument)) {
            std::cerr << "No such input: " << argument.string() << '\n';
            return 1;
        }
        for (const auto& file : inputFiles(argument)) {
            std::ifstream stream(file, std::ios::binary);
            const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
            if (!stream.eof() && stream.fail()) {
                std::cerr << "Cannot read input: " << file.string() << '\n';
                return 1;
            }
            std::cout << "Running " << file.string() << " (" << bytes.size() << " bytes)\n";
            // A buffer of exactly the input's size, so that the address
            // sanitizer sees every read past its end.
            const auto exact = std::make_unique_for_overwrite<std::uint8_t[]>(bytes.size());
            std::copy(bytes.begin(), bytes.end(), exact.get());
            LLVMFuzzerTestOneInput(bytes.empty() ? &none : exact.get(), bytes.size());
            ++count;
        }
    }
    std::cout << count << " inputs ran\n";
    return 0;
}
