// Started by the process tests; ends the way its arguments say:
// "exit N", "abort", "segv" or "hang" (runs until it is killed).
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    if (argc >= 3 && std::strcmp(argv[1], "exit") == 0)
        return std::atoi(argv[2]);
    if (argc >= 2 && std::strcmp(argv[1], "abort") == 0)
        std::abort();
    if (argc >= 2 && std::strcmp(argv[1], "segv") == 0) {
        std::signal(SIGSEGV, SIG_DFL);
        std::raise(SIGSEGV);
    }
    if (argc >= 2 && std::strcmp(argv[1], "hang") == 0) {
        for (;;)
            pause();
    }
    return 100;
}
