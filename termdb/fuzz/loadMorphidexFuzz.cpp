// Builds the term database from any bytes: the input is split at NUL bytes
// into the documents the start-up reads, in their order (structures, the
// relationship documents, the terms); a missing part is a missing document.
// Refusals are cExceptionBase; every crash and sanitizer report is a finding.

#include "termdb/cMorphidex.h"
#include "termdb/loadMorphidex.h"

#include "core/cExceptionBase.h"

#include <array>
#include <cstddef>
#include <map>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    static const std::array<const char*, 9> names = {"morphidex.json", "part-of.json",  "branch.json",
                                                     "regional.json",  "systemic.json", "tissue.json",
                                                     "group.json",     "layer.json",    "MorphidexTerms.json"};
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::map<std::string, json11::Json> documents;
    std::size_t start = 0;
    for (const char* name : names) {
        if (start > input.size()) break;
        const std::size_t end = std::min(input.find('\0', start), input.size());
        std::string error;
        json11::Json document = json11::Json::parse(std::string(input.substr(start, end - start)), error);
        if (error.empty()) documents[name] = std::move(document);
        start = end + 1;
    }
    try {
        const auto database = zemMorphidex::loadMorphidex([&documents](const zemCore::cString& name) {
            const auto found = documents.find(name.toStdString());
            return found == documents.end() ? json11::Json() : found->second;
        });
        for (const auto& structure : database->getStructures()) (void)structure;
    } catch (const zemCore::cExceptionBase&) {
    }
    return 0;
}
