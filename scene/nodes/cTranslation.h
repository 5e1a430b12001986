#pragma once

#include "scene/nodes/cCoordinateAxes.h"
#include "scene/nodes/cNode.h"

#include "core/EventBase.h"
#include "core/math/Vector3.h"

#include <memory>

namespace zemGraphics {

// Moves the nodes that follow it by a translation (its Vector3 base, zero at
// first), and carries axes that show its frame when enabled. Main thread
// only.
class cTranslation : public cNode, public zemMath::Vector3<float> {
public:
    // Fired after a real change of the translation.
    zemCore::EventBase<cTranslation&> translationChanged;

    explicit cTranslation(const zemCore::cString& name);
    ~cTranslation() override;

    static std::shared_ptr<cTranslation> create();
    static std::shared_ptr<cTranslation> create(const zemCore::cString& name);

    // Ignores a value whose every component lies within the single-precision
    // epsilon of the current one, relative to the current one (so a current 0
    // accepts only an exact 0 as equal); a NaN is always a change.
    void setTranslation(const zemMath::Vector3<float>& translation);
    const zemMath::Vector3<float>& translation() const { return *this; }

    cCoordinateAxes& axes() { return mAxes; }
    const cCoordinateAxes& axes() const { return mAxes; }

    // One line, replacing the base text, without a line end.
    zemCore::cString describe(const char* indent, const zemCore::cString& lineEnd) const override;
    NodeProperties properties(bool detailed) const override;

private:
    cCoordinateAxes mAxes;
};

}  // namespace zemGraphics
