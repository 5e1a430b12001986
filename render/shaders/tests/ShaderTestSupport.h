#pragma once

// The built-in shader texts for the tests that compile them.

#include "system/ResourceText.h"

#include "host/gfx/d3dcompiler.h"

#include <map>
#include <string>

namespace renderTest {

inline std::string resourceText(const char* name) {
    zemIO::TextEncoding encoding{};
    return zemUtilities::readResourceText(zemCore::cString(name), encoding).toStdString();
}

// Serves the built-in texts by name, as the programs' own handler does.
class cResourceInclude final : public host::ID3DInclude {
public:
    host::HRESULT Open(host::D3D_INCLUDE_TYPE, const char* fileName, const void*, const void** data,
                       host::UINT* bytes) override {
        std::string& text = mTexts[fileName];
        text = resourceText(fileName);
        if (text.empty())
            return host::E_FAIL;
        *data = text.data();
        *bytes = host::UINT(text.size());
        return host::S_OK;
    }
    host::HRESULT Close(const void*) override { return host::S_OK; }

private:
    std::map<std::string, std::string> mTexts;
};

}  // namespace renderTest
