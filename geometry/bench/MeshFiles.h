#pragma once

// The model files the read benchmarks and the peak-memory driver read from
// disk: one wavy grid of 806 × 806 squares (1,299,272 triangles, 650,249
// vertices) as binary PLY, ASCII PLY, and OBJ with normals and texture
// coordinates. Written the same way every time, so that runs compare.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

namespace geometryBench {

constexpr std::uint32_t GridSquares = 806;

struct sMeshFiles {
    std::filesystem::path binaryPly, asciiPly, obj;
};

inline sMeshFiles meshFilesIn(const std::filesystem::path& folder) {
    return {folder / "grid-binary.ply", folder / "grid-ascii.ply", folder / "grid.obj"};
}

namespace detail {

struct sFileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

inline std::FILE* created(const std::filesystem::path& path) {
    std::FILE* file = std::fopen(path.string().c_str(), "wb");
    if (!file) throw std::runtime_error("cannot write " + path.string());
    return file;
}

inline float heightAt(std::uint32_t x, std::uint32_t y) {
    return 0.05f * std::sin(x * 0.3f) * std::cos(y * 0.2f);
}

// Calls corner(a, b, c) for each triangle, two per square.
template <typename Function>
void forEachTriangle(std::uint32_t n, Function corner) {
    for (std::uint32_t y = 0; y < n; ++y)
        for (std::uint32_t x = 0; x < n; ++x) {
            const std::uint32_t a = y * (n + 1) + x, b = a + 1, c = a + n + 1, d = c + 1;
            corner(a, b, d);
            corner(a, d, c);
        }
}

inline void writePly(const std::filesystem::path& path, bool binary) {
    const std::uint32_t n = GridSquares;
    std::FILE* file = created(path);
    const std::unique_ptr<std::FILE, sFileCloser> closer(file);
    std::fprintf(file,
                 "ply\nformat %s 1.0\nelement vertex %u\nproperty float x\nproperty float y\nproperty float z\n"
                 "element face %u\nproperty list uchar int vertex_indices\nend_header\n",
                 binary ? "binary_little_endian" : "ascii", (n + 1) * (n + 1), 2 * n * n);
    for (std::uint32_t y = 0; y <= n; ++y)
        for (std::uint32_t x = 0; x <= n; ++x) {
            const float v[3] = {x * 0.1f, y * 0.1f, heightAt(x, y)};
            if (binary) std::fwrite(v, sizeof v, 1, file);
            else std::fprintf(file, "%.6f %.6f %.6f\n", v[0], v[1], v[2]);
        }
    forEachTriangle(n, [&](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        if (binary) {
            const unsigned char three = 3;
            const std::uint32_t corners[3] = {a, b, c};
            std::fwrite(&three, 1, 1, file);
            std::fwrite(corners, sizeof corners, 1, file);
        } else {
            std::fprintf(file, "3 %u %u %u\n", a, b, c);
        }
    });
}

// One position, texture coordinate and normal per grid point, each face
// naming all three by the same index.
inline void writeObj(const std::filesystem::path& path) {
    const std::uint32_t n = GridSquares;
    std::FILE* file = created(path);
    const std::unique_ptr<std::FILE, sFileCloser> closer(file);
    std::fprintf(file, "# %u x %u grid\no grid\n", n, n);
    for (std::uint32_t y = 0; y <= n; ++y)
        for (std::uint32_t x = 0; x <= n; ++x) std::fprintf(file, "v %.6f %.6f %.6f\n", x * 0.1f, y * 0.1f, heightAt(x, y));
    for (std::uint32_t y = 0; y <= n; ++y)
        for (std::uint32_t x = 0; x <= n; ++x) std::fprintf(file, "vt %.6f %.6f\n", float(x) / n, float(y) / n);
    for (std::uint32_t y = 0; y <= n; ++y)
        for (std::uint32_t x = 0; x <= n; ++x) {
            // The normal of the height field, from its partial derivatives.
            const float dx = 0.05f * 0.3f * std::cos(x * 0.3f) * std::cos(y * 0.2f) / 0.1f;
            const float dy = -0.05f * 0.2f * std::sin(x * 0.3f) * std::sin(y * 0.2f) / 0.1f;
            const float length = std::sqrt(dx * dx + dy * dy + 1);
            std::fprintf(file, "vn %.6f %.6f %.6f\n", -dx / length, -dy / length, 1 / length);
        }
    std::fprintf(file, "s 1\n");
    forEachTriangle(n, [&](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        std::fprintf(file, "f %u/%u/%u %u/%u/%u %u/%u/%u\n", a + 1, a + 1, a + 1, b + 1, b + 1, b + 1, c + 1, c + 1,
                     c + 1);
    });
}

}  // namespace detail

// Writes the three files into the folder, which must exist.
inline sMeshFiles writeMeshFiles(const std::filesystem::path& folder) {
    const sMeshFiles files = meshFilesIn(folder);
    detail::writePly(files.binaryPly, true);
    detail::writePly(files.asciiPly, false);
    detail::writeObj(files.obj);
    return files;
}

}  // namespace geometryBench
