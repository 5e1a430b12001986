// Writes the synthetic organ mesh as a binary PLY:
//
//   lumivor_render_dx11_makeorgan <cells> <file.ply>
//
// The picture tests read render/dx11/tests/data/organ.ply, made with 16 cells.
// Prints the vertex and triangle counts.

#include "render/dx11/testing/OrganMesh.h"

#include "core/cExceptionBase.h"

#include <cstdio>
#include <exception>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <cells> <file.ply>\n", argv[0]);
        return 2;
    }
    try {
        const auto mesh = renderBench::makeOrganMesh(std::stoi(argv[1]));
        renderBench::writeBinaryPly(*mesh, argv[2]);
        std::printf("%llu vertices, %llu triangles\n", static_cast<unsigned long long>(mesh->vertices().count()),
                    static_cast<unsigned long long>(mesh->triangles().count()));
    } catch (const zemCore::cExceptionBase& e) {
        std::fprintf(stderr, "%s\n", e.message.toStdString().c_str());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
