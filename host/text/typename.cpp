#include "host/text/typename.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace host {

std::string demangle(const char* mangledName) {
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> readable(
        abi::__cxa_demangle(mangledName, nullptr, nullptr, &status), &std::free);
    if (status != 0 || !readable) return mangledName;
    return readable.get();
}

}  // namespace host
