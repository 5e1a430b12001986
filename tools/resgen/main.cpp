// lumivor_resgen: turns a resource manifest into assembler source that
// builds every listed resource into the executable, with the index the host
// layer searches. See resources/README.md for the manifest and table formats.
//
//   lumivor_resgen --manifest <file> [--manifest <file>...] --output <file.s>
//                  --depfile <file.d> --product-version <6.0.0> --file-version <build number>
//
// Several manifests make one set: a test executable carries the program's
// resources together with pictures of its own.

#include "tools/resgen/assembly.h"
#include "tools/resgen/manifest.h"
#include "tools/resgen/stringTable.h"
#include "tools/resgen/versionInfo.h"

#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr std::uint16_t stringResourceType = 6;   // RT_STRING
constexpr std::uint16_t versionResourceType = 16; // RT_VERSION
constexpr std::uint16_t englishUnitedStates = 1033;

struct sArguments {
    std::vector<std::filesystem::path> manifests;
    std::filesystem::path output, depfile;
    std::string productVersion, fileVersion;
};

sArguments parseArguments(int argc, char** argv) {
    sArguments arguments;
    const std::map<std::string, std::string*> textOptions = {
        {"--product-version", &arguments.productVersion}, {"--file-version", &arguments.fileVersion}};
    const std::map<std::string, std::filesystem::path*> pathOptions = {{"--output", &arguments.output},
                                                                       {"--depfile", &arguments.depfile}};
    for (int i = 1; i < argc; i += 2) {
        if (i + 1 >= argc)
            throw std::runtime_error(std::string("no value after ") + argv[i]);
        if (std::strcmp(argv[i], "--manifest") == 0)
            arguments.manifests.emplace_back(argv[i + 1]);
        else if (auto text = textOptions.find(argv[i]); text != textOptions.end())
            *text->second = argv[i + 1];
        else if (auto path = pathOptions.find(argv[i]); path != pathOptions.end())
            *path->second = argv[i + 1];
        else
            throw std::runtime_error(std::string("unknown option ") + argv[i]);
    }
    if (arguments.manifests.empty() || arguments.output.empty() || arguments.depfile.empty() ||
        arguments.productVersion.empty() || arguments.fileVersion.empty())
        throw std::runtime_error("--manifest, --output, --depfile, --product-version and --file-version are required");
    return arguments;
}

std::string depfileEscaped(const std::string& path) {
    std::string escaped;
    for (char c : path) {
        if (c == ' ' || c == '#')
            escaped.push_back('\\');
        if (c == '$')
            escaped.push_back('$');
        escaped.push_back(c);
    }
    return escaped;
}

void writeFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out)
        throw std::runtime_error(path.string() + ": cannot be written");
}

void run(const sArguments& arguments) {
    std::vector<resgen::sManifestEntry> entries;
    for (const std::filesystem::path& manifest : arguments.manifests)
        resgen::readManifest(manifest, entries);

    std::vector<resgen::sResourceItem> items;
    std::map<std::uint16_t, resgen::StringTable> tables;
    for (const resgen::sManifestEntry& entry : entries) {
        if (entry.type == resgen::stringTableType) {
            resgen::readStringTable(entry.file, tables[entry.language]);
            continue;
        }
        resgen::sResourceItem item;
        item.typeText = entry.type;
        item.nameText = entry.name;
        item.language = entry.language;
        item.file = entry.file;
        items.push_back(std::move(item));
    }

    for (const auto& [language, table] : tables) {
        for (const auto& [blockId, units] : resgen::stringBlocks(table)) {
            resgen::sResourceItem item;
            item.typeNumber = stringResourceType;
            item.nameNumber = blockId;
            item.language = language;
            item.bytes.resize(units.size() * sizeof(char16_t));
            std::memcpy(item.bytes.data(), units.data(), item.bytes.size());
            items.push_back(std::move(item));
        }
    }

    resgen::sResourceItem version;
    version.typeNumber = versionResourceType;
    version.nameNumber = 1;
    version.language = englishUnitedStates;
    version.bytes = resgen::versionInfo(arguments.productVersion, arguments.fileVersion);
    items.push_back(std::move(version));

    std::string dependencies = depfileEscaped(arguments.output.string()) + ":";
    for (const std::filesystem::path& manifest : arguments.manifests)
        dependencies += " " + depfileEscaped(std::filesystem::absolute(manifest).string());
    for (const resgen::sManifestEntry& entry : entries)
        dependencies += " \\\n  " + depfileEscaped(entry.file.string());
    dependencies += "\n";

    std::string sources;
    for (const std::filesystem::path& manifest : arguments.manifests)
        sources += (sources.empty() ? "" : " and ") + manifest.string();
    writeFile(arguments.output, resgen::assemblyFor(items, sources));
    writeFile(arguments.depfile, dependencies);
}

}  // namespace

int main(int argc, char** argv) {
    try {
        run(parseArguments(argc, argv));
        return 0;
    } catch (const std::exception& error) {
        std::cerr << "lumivor_resgen: " << error.what() << "\n";
        return 1;
    }
}
