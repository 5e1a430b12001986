/*
 * Adds a direction to what a light reports, extending the base light's text and pairs instead of
 * replacing them.
 */
#include "scene/nodes/cDirectionalLight.h"

#include "core/text/cString.h"
#include "scene/nodes/detail/ColorText.h"
#include "scene/nodes/detail/NodeText.h"

using zemCore::cString;

namespace zemGraphics {

cDirectionalLight::cDirectionalLight(const cString& name) : cLight(NodeType::DirectionalLight, name) {}

cDirectionalLight::cDirectionalLight(const char* utf8Name) : cDirectionalLight(cString(utf8Name)) {}

cDirectionalLight::~cDirectionalLight() = default;

cString cDirectionalLight::describe(const char* indent, const cString& lineEnd) const {
    // The light's text stops without a line end, so one is inserted before the direction line,
    // which in turn leaves its own end to the caller.
    return cLight::describe(indent, lineEnd) + lineEnd +
           cString::format("%s  direction:  %s", indent, detail::vectorText(direction).utf8());
}

NodeProperties cDirectionalLight::properties(bool detailed) const {
    NodeProperties list = cLight::properties(detailed);
    list.emplace_back("direction", detail::vectorText(direction));
    return list;
}

}  // namespace zemGraphics
