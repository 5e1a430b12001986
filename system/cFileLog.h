#pragma once

#include "system/cLog.h"

#include "io/cFile.h"
#include "io/cOutputStream.h"
#include "io/cTextOutput.h"
#include "io/cUNCPath.h"

#include "core/text/cString.h"

#include <memory>

namespace zemUtilities {

// The log file chosen by the option "debug-log": lines in UTF-8, each ending
// in "\r\n", appended across runs. A new or empty file first gets the UTF-8
// byte-order mark, so the mark stands only once at its start. The file is
// opened on the first write and kept open; a file that cannot be opened is
// tried again on the next write, and lines that cannot be written are lost
// without a report (the log has nowhere to report to). One thread at a time.
class cFileLog : public cLog {
public:
    // A folder (written with a trailing separator) holds the file under the
    // default name; any other location is the file itself. An empty location
    // opens nothing and takes no line.
    explicit cFileLog(const zemIO::cUNCPath& location);

    void write(const zemCore::cString& line) override;
    // The log file is missing or has no bytes.
    bool isEmpty() override;

    // The log file for appending, made with its folders when missing; null
    // when it cannot be opened.
    virtual std::shared_ptr<zemIO::cOutputStream> openOutputStream();
    // An empty location gives the default name in the current folder.
    virtual zemIO::cFile logFile();
    // "ZEMLog.log".
    virtual zemCore::cString defaultFileName();

    zemIO::cUNCPath location() const { return mLocation; }

private:
    const zemIO::cUNCPath mLocation;
    std::shared_ptr<zemIO::cTextOutput> mOutput;  // empty until the file is open
};

}  // namespace zemUtilities
