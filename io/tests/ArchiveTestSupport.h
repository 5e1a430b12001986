#pragma once

#include "io/cBufferInputStream.h"
#include "io/cInputStream.h"

#include "core/cBuffer.h"
#include "host/testing/fileTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <sys/wait.h>
#include <vector>

namespace zemTest {

using ByteBuffer = zemCore::cBuffer<unsigned char, int>;

inline std::shared_ptr<ByteBuffer> bufferOf(std::string_view bytes) {
    auto buffer = std::make_shared<ByteBuffer>();
    EXPECT_TRUE(buffer->resize(static_cast<int>(bytes.size())));
    if (!bytes.empty()) std::copy(bytes.begin(), bytes.end(), buffer->data());
    return buffer;
}

inline std::string textOf(const ByteBuffer& buffer) {
    return std::string(reinterpret_cast<const char*>(buffer.constData()), static_cast<std::size_t>(buffer.length()));
}

inline std::shared_ptr<zemIO::cInputStream> streamOf(std::string_view bytes) {
    return std::make_shared<zemIO::cBufferInputStream>(bufferOf(bytes));
}

// Every byte until the stream ends, read in pieces of the given size.
inline std::string readToEnd(zemIO::cInputStream& stream, std::size_t pieceSize = 4096) {
    std::string all;
    std::string piece(pieceSize, '\0');
    for (;;) {
        const std::size_t got = stream.read(reinterpret_cast<unsigned char*>(piece.data()), piece.size());
        if (got == 0) break;
        all.append(piece, 0, got);
    }
    return all;
}

// The bytes the stream says it holds, in one read.
inline std::string readAll(zemIO::cInputStream& stream) {
    std::string bytes(static_cast<std::size_t>(stream.available()), '\0');
    bytes.resize(stream.read(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size()));
    return bytes;
}

// The bytes of one read of up to count bytes.
inline std::string readSome(zemIO::cInputStream& stream, std::size_t count) {
    std::string bytes(count, '\0');
    bytes.resize(stream.read(reinterpret_cast<unsigned char*>(bytes.data()), count));
    return bytes;
}

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void writeFile(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << path;
}

// Bytes that deflate cannot shrink much, from a fixed seed.
inline std::string noise(std::size_t count, unsigned seed = 1) {
    std::string bytes(count, '\0');
    for (char& byte : bytes) {
        seed = seed * 1103515245u + 12345u;
        byte = static_cast<char>(seed >> 16);
    }
    return bytes;
}

// Bytes in long runs, which deflate shrinks a lot.
inline std::string runs(std::size_t count) {
    std::string bytes(count, '\0');
    for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<char>('a' + i / 1000 % 26);
    return bytes;
}

// Compares long byte runs without printing them: a failure names the sizes
// and the first offset where they differ.
inline testing::AssertionResult sameBytes(const std::string& actual, const std::string& expected) {
    if (actual == expected) return testing::AssertionSuccess();
    std::size_t at = 0;
    while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) ++at;
    return testing::AssertionFailure() << actual.size() << " bytes instead of " << expected.size()
                                       << ", first difference at offset " << at;
}

struct sCommandResult {
    int exitCode = -1;
    std::string output;
};

// The text in single quotes for the shell.
inline std::string shellQuoted(std::string_view text) {
    std::string result = "'";
    for (const char c : text) result += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return result + "'";
}

// Runs a shell command line of the test's own making (paths in single
// quotes), with its standard output and error collected in a file.
inline sCommandResult runCommand(const std::string& command, const std::string& outputPath) {
    const int status = std::system((command + " >'" + outputPath + "' 2>&1").c_str());
    sCommandResult result;
    result.exitCode = status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.output = readFile(outputPath);
    return result;
}

// A scratch folder with the external archive tools at hand: zip, unzip,
// zipinfo and python3 (tools/packages.txt). Their output goes to a file in
// the folder.
class cArchiveFolderTest : public host::testing_support::cScratchFolderTest {
protected:
    // The command's output; a failure to run it or a non-zero exit fails
    // the test.
    std::string run(const std::string& command) {
        const sCommandResult result = runCommand(command, at("command-output.txt"));
        EXPECT_EQ(result.exitCode, 0) << command << "\n" << result.output;
        return result.output;
    }
    // Runs the Python program with the arguments.
    std::string python(std::string_view program, const std::vector<std::string>& arguments) {
        writeText(at("program.py"), program);
        std::string command = "/usr/bin/python3 " + shellQuoted(at("program.py"));
        for (const std::string& argument : arguments) command += " " + shellQuoted(argument);
        return run(command);
    }
};

}  // namespace zemTest
