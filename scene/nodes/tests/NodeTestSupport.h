#pragma once

// What the node tests share: a mirror that records its releases, property
// pairs as text and a value that is no number.

#include "scene/nodes/cNode.h"
#include "scene/nodes/cNodeContextObject.h"

#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace sceneTest {

inline constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

// Writes "<name>:<key>" to the log at every release.
class cRecordingContextObject : public zemGraphics::cNodeContextObject {
public:
    cRecordingContextObject(std::string name, std::vector<std::string>& log) : mName(std::move(name)), mLog(log) {}
    void release(int contextKey) override { mLog.push_back(mName + ":" + std::to_string(contextKey)); }

private:
    std::string mName;
    std::vector<std::string>& mLog;
};

// Each pair as "key=value".
inline std::vector<std::string> pairTexts(const zemGraphics::NodeProperties& pairs) {
    std::vector<std::string> texts;
    for (const auto& [key, value] : pairs) texts.push_back(key.toStdString() + "=" + value.toStdString());
    return texts;
}

}  // namespace sceneTest
