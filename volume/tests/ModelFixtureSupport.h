#pragma once

#include "core/cBuffer.h"
#include "io/cBufferInputStream.h"
#include "io/cInputStreamProducer.h"
#include "io/cURI.h"

#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// Model files for the model tests and a producer that serves them from
// memory, recording what it is asked.
namespace zemImagingTest {

// An Inventor-style scene of one triangle whose first corner lies at
// (offset, 0, 0), so that models tell apart by their bounds.
inline std::string triangleModelText(float offset) {
    char text[256];
    std::snprintf(text, sizeof text,
                  "#Inventor V2.1 ascii\n\nSeparator {\n  Coordinate3 { point [ %g 0 0, %g 0 0, %g 1 0 ] }\n"
                  "  IndexedFaceSet { coordIndex [ 0, 1, 2, -1 ] }\n}\n",
                  offset, offset + 1.0f, offset);
    return text;
}

// The same triangle as a Wavefront OBJ model.
inline std::string triangleObjText(float offset) {
    char text[128];
    std::snprintf(text, sizeof text, "v %g 0 0\nv %g 0 0\nv %g 1 0\nf 1 2 3\n", offset, offset + 1.0f, offset);
    return text;
}

// The calls of one or more producers in the order they came, from any
// thread.
class cProducerCallLog {
public:
    void record(const std::string& call) {
        std::lock_guard<std::mutex> guard(mMutex);
        mCalls.push_back(call);
    }
    std::vector<std::string> calls() const {
        std::lock_guard<std::mutex> guard(mMutex);
        return mCalls;
    }

private:
    mutable std::mutex mMutex;
    std::vector<std::string> mCalls;
};

// Files by name; every exists and open is recorded as "<label> exists name"
// or "<label> open name".
class cRecordingModelProducer : public zemIO::cInputStreamProducer {
public:
    explicit cRecordingModelProducer(std::string label = "",
                                     std::shared_ptr<cProducerCallLog> log = std::make_shared<cProducerCallLog>())
        : mLabel(std::move(label)), mLog(std::move(log)) {}

    std::unique_ptr<zemIO::cInputStream> open(const zemIO::cURI& uri) override {
        const std::string name = nameOf(uri);
        record("open " + name);
        const auto found = files.find(name);
        if (found == files.end()) return nullptr;
        auto buffer = std::make_shared<zemCore::cBuffer<unsigned char, int>>();
        buffer->resize(static_cast<int>(found->second.size()));
        std::copy(found->second.begin(), found->second.end(), buffer->data());
        return std::make_unique<zemIO::cBufferInputStream>(buffer);
    }
    bool exists(const zemIO::cURI& uri) override {
        const std::string name = nameOf(uri);
        record("exists " + name);
        return files.count(name) != 0;
    }
    std::vector<std::string> calls() const { return mLog->calls(); }

    // Set up before use, then read only.
    std::map<std::string, std::string> files;

private:
    static std::string nameOf(const zemIO::cURI& uri) {
        std::string name = uri.getPath().toString().toStdString();
        if (!name.empty() && name[0] == '/') name.erase(0, 1);
        return name;
    }
    void record(const std::string& call) { mLog->record(mLabel.empty() ? call : mLabel + " " + call); }

    std::string mLabel;
    std::shared_ptr<cProducerCallLog> mLog;
};

}  // namespace zemImagingTest
