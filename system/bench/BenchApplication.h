#pragma once

#include "core/cApplication.h"

#include <cstdint>

namespace systemBench {

// The application singleton of the benchmarks: finishing threads and timers
// ask for one, and nothing here ends the program.
class cBenchApplication : public zemCore::cApplication {
public:
    std::int32_t exitStatus() const override { return 0; }
};

}  // namespace systemBench
