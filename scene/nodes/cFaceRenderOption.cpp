/*
 * Makes nodes that hold a culling mode and a lighting mode, and puts both into words. The text and
 * the pairs go through the same two name functions, so the wording in one matches the other.
 */
#include "scene/nodes/cFaceRenderOption.h"

#include "core/text/cString.h"

using zemCore::cString;

namespace zemGraphics {

namespace {

// A value outside the enumeration also reads as None.
const char* cullingName(FaceCulling culling) {
    switch (culling) {
        case FaceCulling::CW: return "CW";
        case FaceCulling::CCW: return "CCW";
        default: return "None";
    }
}

// Unlit geometry must not read as lit on both sides in a dump.
const char* lightingName(FaceLighting lighting) {
    // Both is reached through the default, so a new enumerator needs its own case here or it is
    // reported as Both.
    switch (lighting) {
        case FaceLighting::Off: return "Off";
        case FaceLighting::Front: return "Front";
        default: return "Both";
    }
}

}  // namespace

cFaceRenderOption::cFaceRenderOption(const cString& name) : cNode(NodeType::FaceRenderOption, name) {}

cFaceRenderOption::~cFaceRenderOption() = default;

std::shared_ptr<cFaceRenderOption> cFaceRenderOption::create() {
    return std::make_shared<cFaceRenderOption>(cString());
}

cString cFaceRenderOption::describe(const char* indent, const cString& lineEnd) const {
    return cString::format("%s  faceCulling: %s%s", indent, cullingName(faceCulling), lineEnd.utf8()) +
           cString::format("%s  faceLighting: %s", indent, lightingName(faceLighting));
}

NodeProperties cFaceRenderOption::properties(bool detailed) const {
    // The base pairs come first; the text above leaves the base out.
    NodeProperties list = cNode::properties(detailed);
    list.emplace_back("faceCulling", cullingName(faceCulling));
    list.emplace_back("faceLighting", lightingName(faceLighting));
    return list;
}

}  // namespace zemGraphics
