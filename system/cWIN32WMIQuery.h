#pragma once

#include "core/cErrorProducer.h"
#include "core/text/cString.h"

#include <vector>

namespace zemUtilities {

// Asks the machine's device management for one property of the objects a
// query selects: the "DeviceID" values of "select * from Win32_Keyboard"
// tell the shell whether a keyboard is attached. That query (words compared
// ignoring case) is the one known; its answers come from the kernel's list of
// input devices. Failures are reported through the error producer (severity
// 2, with the thread's last error number) and end in an empty result;
// nothing is thrown. Used by one thread, synchronously.
class cWIN32WMIQuery : public zemCore::cErrorProducer {
public:
    cWIN32WMIQuery() = default;
    ~cWIN32WMIQuery() override = default;

    // Nothing needs connecting here, so this only marks the query usable;
    // answers true.
    bool initialize();
    // The property's values, one per selected object that has one, in the
    // order the device list gives them. Before initialize: reported as
    // "WIN32WMIQuery not initialized". A query that is not known, or a device
    // list that cannot be read: reported as "Executing query " and the query.
    // A property the objects lack gives no values and no report.
    std::vector<zemCore::cString> execute(const zemCore::cString& query, const zemCore::cString& property);
    // The first value execute gives, else the empty text.
    zemCore::cString firstValue(const zemCore::cString& query, const zemCore::cString& property);

private:
    void reportFailure(const zemCore::cString& message);

    bool mInitialized = false;
};

}  // namespace zemUtilities
