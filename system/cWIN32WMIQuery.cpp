#include "system/cWIN32WMIQuery.h"

#include "core/cWIN32Error.h"

#include "host/system/devices.h"

#include <cerrno>
#include <memory>

namespace zemUtilities {

using zemCore::cString;

bool cWIN32WMIQuery::initialize() {
    mInitialized = true;
    return true;
}

std::vector<cString> cWIN32WMIQuery::execute(const cString& query, const cString& property) {
    if (!mInitialized) {
        reportFailure("WIN32WMIQuery not initialized");
        return {};
    }
    // So that the number reported is the query's own: that of a failed read
    // of the device list, and 0 for a query that is not known.
    errno = 0;
    const host::sDeviceQueryResult result = host::queryDevices(query.toStdString(), property.toStdString());
    std::vector<cString> values;
    switch (result.status) {
    case host::DeviceQueryStatus::Success:
        for (const std::string& value : result.values) {
            if (!value.empty())
                values.emplace_back(value);
        }
        break;
    case host::DeviceQueryStatus::UnsupportedProperty:
        // As with a property that no selected object has: each is skipped.
        break;
    case host::DeviceQueryStatus::UnsupportedQuery:
    case host::DeviceQueryStatus::Unreadable:
        reportFailure(cString("Executing query ") + query);
        break;
    }
    return values;
}

cString cWIN32WMIQuery::firstValue(const cString& query, const cString& property) {
    const std::vector<cString> values = execute(query, property);
    return values.empty() ? cString(u"") : values.front();
}

void cWIN32WMIQuery::reportFailure(const cString& message) {
    report(std::make_shared<zemCore::cWIN32Error>(2, errno, message), false);
}

}  // namespace zemUtilities
