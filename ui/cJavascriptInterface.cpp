#include "ui/cJavascriptInterface.h"

namespace zemUI {

cJavascriptInterface::~cJavascriptInterface() = default;

void cJavascriptInterface::registerFunction(const zemCore::cString& name,
                                            const sJavascriptFunction::Function& function,
                                            const std::vector<zemCore::cString>& urlPatterns, bool secureOnly) {
    sJavascriptFunction entry{function, urlPatterns, secureOnly};
    mFunctions.insert_or_assign(name, std::move(entry));
}

std::size_t cJavascriptInterface::unregisterFunction(const zemCore::cString& name) {
    return mFunctions.erase(name);
}

}  // namespace zemUI
