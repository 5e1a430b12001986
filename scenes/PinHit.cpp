/*
 * Builds a PinHit from a node hit on a pin's head or label. The graphical pin is recovered from
 * the hit's object id first, and the private constructor then uses it both as the new hit's node
 * and as the source of the pin. A text hit also yields the pixel on the label and tells the label
 * from its edit button.
 */
#include "scenes/PinHit.h"

#include "scenes/cGraphicalPin.h"
#include "scenes/pins/cPin.h"

#include "core/cExceptionBase.h"
#include "core/math/Rectangle.h"
#include "scene/nodes/cText.h"

#include <cstdint>

namespace zemVolumeApp {

namespace {

std::shared_ptr<cGraphicalPin> graphicalPinOfHit(const zemGraphics::NodeHit& source) {
    // An invalid hit carries no object to follow.
    if (!source.isValid()) throw zemCore::cExceptionBase(zemCore::cString("Object cannot set on invalid hit."));
    // The object id holds the address of the graphical pin; shared_from_this then joins the
    // existing ownership, so the hit keeps the pin alive.
    auto* graphicalPin = reinterpret_cast<cGraphicalPin*>(static_cast<std::intptr_t>(source.object()));
    return std::static_pointer_cast<cGraphicalPin>(graphicalPin->shared_from_this());
}

}  // namespace

PinHit::PinHit(const zemGraphics::NodeHit& source) : PinHit(source, graphicalPinOfHit(source)) {}

PinHit::PinHit(const zemGraphics::NodeHit& source, const std::shared_ptr<cGraphicalPin>& graphicalPin)
    : NodeHit(graphicalPin, source.distance(), source.location()), pin(graphicalPin->getPin()) {
    // The base constructor receives only node, distance and location, so the type info is carried
    // over separately.
    setHitTypeInfo(source.hitTypeInfo());
    // A hit that is not a text hit counts as one on the head and leaves textPoint at (-1, -1).
    std::int32_t part = PinPartHead;
    if (const auto* textHit = dynamic_cast<const zemGraphics::TextHit*>(&source)) {
        // The label's image is as large as its region's bounds at its last drawing.
        const auto* label = dynamic_cast<const zemGraphics::cText*>(source.node().get());
        const zemMath::Rectangle<int> image = label ? label->textRegion().bounds() : zemMath::Rectangle<int>(0, 0, 0, 0);
        // Texture coordinates are fractions of the image: 0.5 of a width of 101 gives 50.5, cut to
        // 50.
        textPoint = zemMath::Point2<int>(static_cast<int>(textHit->textureCoordinate.x * static_cast<float>(image.width)),
                                         static_cast<int>(textHit->textureCoordinate.y * static_cast<float>(image.height)));
        part = textHit->onIcon ? PinPartEditButton : PinPartLabel;
    }
    // Replaces the graphical pin's address by the structure id; the group is kept.
    setObject(pin->getStructureId(), source.group(), part);
}

PinHit::~PinHit() = default;

std::unique_ptr<ulkGeometry::HitInfo> PinHit::clone() const { return std::make_unique<PinHit>(*this); }

}  // namespace zemVolumeApp
