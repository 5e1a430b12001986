#include "host/browser/webkit/extension/cWebProcessEngine.h"
#include "host/browser/webkit/extension/webProcessMain.h"

#include "host/browser/CefApp.h"

#include <webkit2/webkit-web-extension.h>

#include <string>
#include <vector>

// WebKit's entry of the module in each web process. The user data is the
// render process's command line that the program made for it.
extern "C" G_MODULE_EXPORT void webkit_web_extension_initialize_with_user_data(WebKitWebExtension* extension,
                                                                                const GVariant* userData) {
    std::vector<std::string> argv;
    if (userData != nullptr && g_variant_is_of_type(const_cast<GVariant*>(userData), G_VARIANT_TYPE_STRING_ARRAY)) {
        gsize count = 0;
        const gchar** strings = g_variant_get_strv(const_cast<GVariant*>(userData), &count);
        for (gsize index = 0; index < count; ++index)
            argv.emplace_back(strings[index]);
        g_free(strings);
    }
    if (argv.empty())
        argv = {"webkit-web-process", "--type=renderer"};
    // Kept for the life of the process, as WebKit keeps the module.
    static const auto engine = std::make_shared<host::webkit::cWebProcessEngine>(extension);
    engine->attach();
    std::vector<char*> arguments;
    for (auto& argument : argv)
        arguments.push_back(argument.data());
    arguments.push_back(nullptr);
    CefSettings settings;
    settings.engine = engine;
    CefInitialize(CefMainArgs(static_cast<int>(argv.size()), arguments.data()), settings, nullptr, nullptr);
    webProcessMain(static_cast<int>(argv.size()), arguments.data());
}
