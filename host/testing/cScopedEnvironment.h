#pragma once

#include <stdlib.h>
#include <time.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// Sets environment variables for one test and puts the old values back when
// it ends. Every change runs tzset, so that a changed TZ takes effect at once.
class cScopedEnvironment {
public:
    cScopedEnvironment() = default;
    ~cScopedEnvironment() {
        for (auto it = mSaved.rbegin(); it != mSaved.rend(); ++it)
            apply(it->first.c_str(), it->second ? it->second->c_str() : nullptr);
    }
    cScopedEnvironment(const cScopedEnvironment&) = delete;
    cScopedEnvironment& operator=(const cScopedEnvironment&) = delete;

    // A null value unsets the variable.
    void set(const char* name, const char* value) {
        const char* old = getenv(name);
        mSaved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        apply(name, value);
    }

    // The locale variables that the date names follow, all unset, then LC_ALL.
    void setDateLocale(const char* name) {
        set("LANG", nullptr);
        set("LC_TIME", nullptr);
        set("LC_ALL", name);
    }

private:
    static void apply(const char* name, const char* value) {
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
        tzset();
    }

    std::vector<std::pair<std::string, std::optional<std::string>>> mSaved;
};

}  // namespace
