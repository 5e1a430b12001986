// Takes any bytes as the payload of a dataset manifest whose signature has
// already been verified: readManifest parses it into the files to fetch and
// where they go, and the completeness test looks for them in an empty
// dataset folder. Refusals are cExceptionBase; an entry whose destination
// leaves the dataset folder is a finding (abort), as is every crash.

#include "volume/cDownloadedDatasetManifest.h"
#include "volume/cNetworkDatasetReference.h"

#include "core/cExceptionBase.h"
#include "core/text/Base64.h"
#include "host/text/Json.h"
#include "io/cFile.h"

#include <cstddef>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

namespace {

std::string base64Url(std::string_view bytes) {
    return zemCore::encodeBase64({reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()},
                                 {.alphabet = zemCore::Base64Alphabet::UrlSafe, .padding = ""});
}

// The token's file, made once and removed at the exit, so that a run over
// the seeds leaves nothing in the temporary folder.
struct sTokenFile {
    zemIO::cFile file = zemIO::cFile::createTemporaryFile();
    sTokenFile() = default;
    sTokenFile(const sTokenFile&) = delete;
    sTokenFile& operator=(const sTokenFile&) = delete;
    ~sTokenFile() { file.remove(); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    static sTokenFile tokenFile;
    const zemIO::cFile& token = tokenFile.file;
    static const std::string folder = "/nonexistent/lumivor-fuzz-datasets/org.fuzz.head/";
    {
        std::ofstream out(token.getPath().toString().utf8(), std::ios::binary | std::ios::trunc);
        out << base64Url(R"({"alg":"RS512","typ":"JWT"})") << '.'
            << base64Url(std::string_view(reinterpret_cast<const char*>(data), size)) << '.' << base64Url("signature");
    }
    Lumivor::cDownloadedDatasetManifest manifest(
        zemImaging::cNetworkDatasetReference(json11::Json::object{{"id", "org.fuzz.head"},
                                                                  {"baseUrl", "https://datasets.example/"}}),
        zemIO::cUNCPath(zemCore::cString(folder)));
    try {
        const auto info = manifest.readManifest(token);
        if (!info) return 0;
        for (const auto& request : info->getFiles())
            if (!std::string_view(request->getFile().getPath().toString().utf8()).starts_with(folder)) std::abort();
        (void)info->checkFiles(false);
    } catch (const zemCore::cExceptionBase&) {
    }
    return 0;
}
