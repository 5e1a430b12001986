// Started by the process tests; writes the folder it runs in and its whole
// argv, each followed by a NUL, to "echo.out" in that folder.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    char* cwd = getcwd(nullptr, 0);
    if (!cwd)
        return 1;
    std::FILE* out = std::fopen("echo.out", "wb");
    if (!out)
        return 1;
    std::fwrite(cwd, 1, std::strlen(cwd) + 1, out);
    std::free(cwd);
    for (int i = 0; i < argc; ++i)
        std::fwrite(argv[i], 1, std::strlen(argv[i]) + 1, out);
    return std::fclose(out) == 0 ? 0 : 1;
}
