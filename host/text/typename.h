#pragma once

#include <string>

namespace host {

// The readable form of a type name as std::type_info::name gives it
// ("N7zemCore8cVersionE" becomes "zemCore::cVersion"); a name that cannot be
// demangled comes back unchanged.
std::string demangle(const char* mangledName);

}  // namespace host
