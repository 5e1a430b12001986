/*
 * Holds the tree, its change events, the GPU mirror and the searches that node classes build on.
 * Calls that walk the tree go down through virtual methods, so a derived class can answer or act
 * for its part of the subtree. Child edits fire childrenChanging, alter mChildren, then fire
 * childrenChanged with the same indices. Replacing the mirror, releaseContextObjects and the
 * destructor tell it to release before letting go of it. As a child may have several parents, a
 * walk can reach the same node more than once.
 */
#include "scene/nodes/cNode.h"

#include "scene/hits/HitTypeInfo.h"
#include "scene/hits/NodeHit.h"
#include "scene/hits/cHitTester.h"
#include "scene/nodes/cNodeContextObject.h"

#include "core/cExceptionBase.h"
#include "host/text/typename.h"

#include <array>
#include <typeinfo>

namespace zemGraphics {

using zemCore::cExceptionBase;
using zemCore::cString;

namespace {

// Indexed by type number; null where a number has no name of its own.
constexpr std::array<const char*, 37> TypeNames = {
    "Camera",
    "CameraVisualization",
    "CatmullRomSurface",
    "Circle",
    "Cone",
    "CoordinateAxes",
    "Cube",
    "Cylinder",
    "CylindricalSpline",
    "DirectionalLight",
    "FaceRenderOption",
    nullptr,
    "Material",
    "IndexedTriangleSet",
    "IrregularCylindricalSpline",
    "Normals",
    "PointLight",
    "Pyramid",
    "Rectangle",
    "RenderOption",
    "Rotation",
    "Scale",
    "Separator",
    "ShaderProgram",
    "Sphere",
    "SpotLight",
    "StateInvariantMeshCollection",
    "Switch",
    "Text",
    "Texture",
    "TextureCoordinates",
    "Transform",
    "Translation",
    "TriangleMesh",
    "VertexColors",
    "VertexCoordinates",
    "VertexWeights",
};

}  // namespace

cNode::cNode(NodeType type, const cString& name) : mNodeType(type), mName(name) {}

// Copying the enable_shared_from_this base does not take over other's ownership, so the new node
// needs a shared pointer of its own before it can make hits.
cNode::cNode(const cNode& other)
    : std::enable_shared_from_this<cNode>(other),
      releaseWhenHidden(other.releaseWhenHidden),
      mNodeType(other.mNodeType),
      mName(other.mName),
      mChildren(other.mChildren),
      mEnabled(other.mEnabled) {}

void cNode::assignNode(const cNode& other) {
    enabledChanged.removeAll();
    childrenChanging.removeAll();
    childrenChanged.removeAll();
    contextReleased.removeAll();
    preRender.removeAll();
    postRender.removeAll();
    // Self-assignment still drops the listeners above but has to stop here: moving mChildren out
    // below would empty the very array it is then copied from.
    if (&other == this) return;
    triangleRenderLimit = other.triangleRenderLimit;
    hitTestingEnabled = other.hitTestingEnabled;
    hitGroupId = other.hitGroupId;
    hitObjectId = other.hitObjectId;
    hitElementId = other.hitElementId;
    associatedNode = other.associatedNode;
    releaseWhenHidden = other.releaseWhenHidden;
    exportFlags = other.exportFlags;
    mNodeType = other.mNodeType;
    mName = other.mName;
    mEnabled = other.mEnabled;
    mHitTester = other.mHitTester;
    // The children and mirror given up die only once this node is whole
    // again: their destructors may reach back into it.
    zemCore::cArray<std::shared_ptr<cNode>> oldChildren = std::move(mChildren);
    std::shared_ptr<cNodeContextObject> oldMirror = std::move(mContextObject);
    mChildren = other.mChildren;
    mContextObject = other.mContextObject;
}

std::shared_ptr<cNode> cNode::create(NodeType type, const cString& name) {
    return std::make_shared<cNode>(type, name);
}

cString cNode::nodeTypeName(NodeType type) {
    const auto number = static_cast<std::int32_t>(type);
    // The signed number is checked before it is used as an index, so -1 gives "Type:-1" and 40
    // gives "Type:40"; 11 is in range, but its entry is null, which gives "Type:11".
    if (number >= 0 && number < static_cast<std::int32_t>(TypeNames.size()) && TypeNames[number] != nullptr)
        return cString(TypeNames[number]);
    return cString::format("Type:%d", number);
}

cNode::~cNode() {
    if (!mContextObject) return;
    // The mirror must let go of its device objects before its node is gone;
    // a failure there cannot leave a destructor.
    try {
        mContextObject->release(-1);
    } catch (...) {
    }
}

void cNode::setContextObject(std::shared_ptr<cNodeContextObject> object) {
    // Setting the same object again must not release it, as it stays in use. An empty pointer
    // counts as different, so passing one releases and drops the current mirror.
    if (mContextObject && mContextObject != object) mContextObject->release(-1);
    mContextObject = std::move(object);
}

bool cNode::hasContextObjects() const {
    if (mContextObject) return true;
    for (std::uint64_t i = 0; i < mChildren.count(); ++i) {
        const std::shared_ptr<cNode> visited = *mChildren.elementAt(i);
        if (visited->hasContextObjects()) return true;
    }
    return false;
}

void cNode::releaseContextObjects(int contextKey) {
    if (mContextObject) {
        mContextObject->release(contextKey);
        // Dropped whatever the key, so a second visit through another parent finds no mirror here,
        // though it still walks the children and fires contextReleased again.
        mContextObject.reset();
    }
    for (std::uint64_t i = 0; i < mChildren.count(); ++i) {
        // The copied pointer keeps the child alive while its release code and listeners run, even
        // if one of them removes it from this node. The loop also reads the count afresh on each
        // pass.
        const std::shared_ptr<cNode> visited = *mChildren.elementAt(i);
        visited->releaseContextObjects(contextKey);
    }
    contextReleased.fire(*this);
}

cString cNode::describe(const char* indent, const cString& lineEnd) const {
    if (triangleRenderLimit == 0) return cString();
    return cString::format("%s  triangleRenderLimit:  %ums%s", indent, triangleRenderLimit, lineEnd.utf8());
}

NodeProperties cNode::properties(bool detailed) const {
    NodeProperties pairs;
    pairs.emplace_back(cString("nodeType"), nodeTypeName(mNodeType));
    if (!mName.isEmpty()) pairs.emplace_back(cString("name"), mName);
    pairs.emplace_back(cString("enabled"), cString(mEnabled));
    pairs.emplace_back(cString("hitTestingEnabled"), cString(hitTestingEnabled));
    if (detailed && mHitTester) {
        const cHitTester& tester = *mHitTester;
        cString className(host::demangle(typeid(tester).name()));
        // Some platforms name the type "class X".
        if (className.startsWith(cString("class "))) className = className.substring(6);
        pairs.emplace_back(cString("hitTester"), className);
    }
    return pairs;
}

std::unique_ptr<GeometryHit> cNode::createGeometryHit(float distance, const zemMath::Vector3<float>& location,
                                                      const zemMath::Vector3<float>& normal,
                                                      std::shared_ptr<HitTypeInfo> query) {
    auto hit = std::make_unique<GeometryHit>(shared_from_this(), distance, location, normal);
    hit->setHitTypeInfo(std::move(query));
    return hit;
}

std::vector<std::shared_ptr<cNode>> cNode::attachedNodes() const {
    return {};
}

std::shared_ptr<cNode> cNode::findNodeByType(NodeType type, bool recursive) const {
    for (std::uint64_t i = 0; i < mChildren.count(); ++i) {
        const std::shared_ptr<cNode> visited = *mChildren.elementAt(i);
        if (visited->mNodeType == type) return visited;
        if (recursive) {
            // The call is virtual, so a child may answer with a node outside its children, as
            // cMeshNodeBase does with its textures and own nodes. The child's subtree is finished
            // before its next sibling is tested.
            if (auto found = visited->findNodeByType(type, true)) return found;
        }
    }
    return {};
}

std::shared_ptr<cNode> cNode::findNodeByName(const cString& name, bool recursive) const {
    for (std::uint64_t i = 0; i < mChildren.count(); ++i) {
        const std::shared_ptr<cNode> visited = *mChildren.elementAt(i);
        if (visited->mName.compareIgnoreCase(name) == 0) return visited;
        if (recursive) {
            if (auto found = visited->findNodeByName(name, true)) return found;
        }
    }
    return {};
}

void cNode::setEnabled(bool enabled) {
    if (mEnabled == enabled) return;
    // Set before the event, so a listener that reads isEnabled sees the new state, and one that
    // sets the same value again causes no second event.
    mEnabled = enabled;
    enabledChanged.fire(*this);
}

void cNode::setHitTester(std::shared_ptr<cHitTester> tester) {
    mHitTester = std::move(tester);
}

// Compares addresses, not contents. Null gives -1 because the array holds no null, which makes
// removeNode do nothing for an empty pointer.
std::int64_t cNode::indexOfChild(const cNode* node) const {
    for (std::uint64_t i = 0; i < mChildren.count(); ++i)
        if (mChildren.elementAt(i)->get() == node) return static_cast<std::int64_t>(i);
    return -1;
}

std::shared_ptr<cNode> cNode::addNode(std::shared_ptr<cNode> node) {
    if (!node) throw cExceptionBase(cString("cNode::addNode - adding null node is not permited."));
    // The count before the append is the new child's index: the first child is announced as 0 to
    // 0, the third as 2 to 2.
    const std::uint64_t index = mChildren.count();
    childrenChanging.fire(*this, ChildChange::Added, index, index);
    mChildren.append(node);
    childrenChanged.fire(*this, ChildChange::Added, index, index);
    return node;
}

std::shared_ptr<cNode> cNode::insertNode(std::shared_ptr<cNode> node, std::uint64_t index) {
    if (!node) throw cExceptionBase(cString("cNode::insertNode - adding null node is not permited."));
    childrenChanging.fire(*this, ChildChange::Added, index, index);
    if (index > mChildren.count()) zemCore::detail::throwIndexOutsideArrayBounds();
    mChildren.insert(node, index);
    childrenChanged.fire(*this, ChildChange::Added, index, index);
    return node;
}

void cNode::removeNodeAt(std::uint64_t index) {
    if (index >= mChildren.count()) return;
    childrenChanging.fire(*this, ChildChange::Removed, index, index);
    // Checked again because a listener may have shortened the array: with 3 children and index 2,
    // a listener that removes one leaves a count of 2, and the stale index must not reach
    // elementAt.
    if (index >= mChildren.count()) zemCore::detail::throwIndexOutsideArrayBounds();
    // Held here so that removeAt does not destroy the child in the middle of the change; the reset
    // then gives up this hold before childrenChanged fires.
    std::shared_ptr<cNode> removed = *mChildren.elementAt(index);
    mChildren.removeAt(index);
    removed.reset();
    childrenChanged.fire(*this, ChildChange::Removed, index, index);
}

void cNode::removeNode(const std::shared_ptr<cNode>& node) {
    const std::int64_t index = indexOfChild(node.get());
    if (index >= 0) removeNodeAt(static_cast<std::uint64_t>(index));
}

void cNode::removeAllNodes() {
    // Kept because the array has been emptied by the time childrenChanged needs the range; three
    // children are announced as 0 to 2 in both events. Zero returns early, as count - 1 would wrap
    // around in unsigned arithmetic.
    const std::uint64_t count = mChildren.count();
    if (count == 0) return;
    childrenChanging.fire(*this, ChildChange::Removed, 0, count - 1);
    {
        // Emptied first, released after: a dying child that reaches back
        // into this node finds it without children, not half cleared.
        const zemCore::cArray<std::shared_ptr<cNode>> removed(std::move(mChildren));
    }
    childrenChanged.fire(*this, ChildChange::Removed, 0, count - 1);
}

}  // namespace zemGraphics
