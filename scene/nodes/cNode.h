#pragma once

#include "core/EventBase.h"
#include "core/cArray.h"
#include "core/math/Vector3.h"
#include "core/text/cString.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace zemGraphics {

class cHitTester;
class cNodeContextObject;
class GeometryHit;
class HitTypeInfo;
// What the renderer hands a node around its drawing; defined by the renderer.
class RenderState;

// The number stored in every node, by which the renderer, the hit traversal
// and the dumps dispatch. Values without a node class of their own still have
// a meaning for the renderer. 11 has no name of its own in the dumps.
enum class NodeType : std::int32_t {
    Camera = 0,
    CameraVisualization = 1,
    CatmullRomSurface = 2,
    Circle = 3,
    Cone = 4,
    CoordinateAxes = 5,
    Cube = 6,
    Cylinder = 7,
    CylindricalSpline = 8,
    DirectionalLight = 9,
    FaceRenderOption = 10,
    VertexSpline = 11,
    Material = 12,
    IndexedTriangleSet = 13,
    IrregularCylindricalSpline = 14,
    Normals = 15,
    PointLight = 16,
    Pyramid = 17,
    Rectangle = 18,
    RenderOption = 19,
    Rotation = 20,
    Scale = 21,
    Separator = 22,
    ShaderProgram = 23,
    Sphere = 24,
    SpotLight = 25,
    StateInvariantMeshCollection = 26,
    Switch = 27,
    Text = 28,
    Texture = 29,
    TextureCoordinates = 30,
    Transform = 31,
    Translation = 32,
    TriangleMesh = 33,
    VertexColors = 34,
    VertexCoordinates = 35,
    VertexWeights = 36,
};

// The kind of a change announced by the two children events.
enum class ChildChange : std::int32_t { Added = 0, Removed = 1 };

// Bits of cNode::exportFlags, read by the Mermaid export and the scene-graph
// inspector only.
enum ExportFlag : std::uint32_t {
    // Written, but its children are neither visited nor counted.
    ExportCollapsed = 1,
    // Its children are written as a Mermaid subgraph.
    ExportAsSubgraph = 2,
};

// The ordered (key, value) pairs of a node's property dump.
using NodeProperties = std::vector<std::pair<zemCore::cString, zemCore::cString>>;

// The base of every node of the retained scene graph: a type, a name, ordered
// children held by shared pointers, flags read by drawing and hit testing,
// one slot for the renderer's GPU mirror, and two dumps that every node class
// extends. A node may sit under several parents and keeps no parent pointer.
//
// Nodes are made with make_shared (the hit records hand out shared pointers
// to their node) and are built, changed, drawn and hit-tested on the main
// thread only; events fire synchronously on that thread.
//
// The children array is never seen half-changed: every check comes before
// the array changes, a listener that throws from childrenChanging leaves it
// as it was, and a child dropped by a removal dies only once the array is
// whole again (its destructor may reach back into this node).
class cNode : public std::enable_shared_from_this<cNode> {
public:
    zemCore::EventBase<cNode&> enabledChanged;
    // (node, kind, first index, last index); before and after every change.
    zemCore::EventBase<cNode&, ChildChange, std::uint64_t, std::uint64_t> childrenChanging;
    zemCore::EventBase<cNode&, ChildChange, std::uint64_t, std::uint64_t> childrenChanged;
    // Last thing releaseContextObjects does, so children announce before their parent.
    zemCore::EventBase<cNode&> contextReleased;
    zemCore::EventBase<cNode&, RenderState&> preRender;
    // After the node and its whole subtree were drawn.
    zemCore::EventBase<cNode&, RenderState&> postRender;

    // Non-zero: the triangle budget while this subtree is drawn; a mesh that
    // would take the frame's count beyond it is skipped. 0 means no limit.
    std::uint32_t triangleRenderLimit = 0;
    // False: the hit traversal skips the node and its subtree.
    bool hitTestingEnabled = true;
    // Copied into every hit record made on the node; -1 means none.
    std::int32_t hitGroupId = -1;
    std::int64_t hitObjectId = -1;
    std::int32_t hitElementId = -1;
    // Set by scene code for its own bookkeeping; the graph never reads it.
    std::weak_ptr<cNode> associatedNode;
    // True: the renderer frees the GPU mirror while the node is disabled or
    // sits unselected under a switch.
    bool releaseWhenHidden = false;
    // ExportFlag bits.
    std::uint32_t exportFlags = 0;

    cNode(NodeType type, const zemCore::cString& name);
    // Shares the children (not copies of them) and copies type, name, enabled
    // and releaseWhenHidden; everything else starts as in a new node, and the
    // events start without listeners.
    cNode(const cNode& other);
    cNode& operator=(const cNode&) = delete;

    static std::shared_ptr<cNode> create(NodeType type, const zemCore::cString& name);

    // The text of the type in the dumps; "Type:%d" for 11 and for numbers
    // outside the table.
    static zemCore::cString nodeTypeName(NodeType type);

    // Replaces the mirror; a different mirror held before is released for all
    // contexts first.
    virtual void setContextObject(std::shared_ptr<cNodeContextObject> object);
    // True when this node or any node below it holds a mirror.
    virtual bool hasContextObjects() const;
    // Releases and drops the mirrors of the whole subtree for the context,
    // children in order, then fires contextReleased.
    virtual void releaseContextObjects(int contextKey);
    // Lines of "<indent>  <key>:  <value><lineEnd>"; the base gives only the
    // triangle limit, and only when one is set.
    virtual zemCore::cString describe(const char* indent, const zemCore::cString& lineEnd) const;
    // The base pairs: nodeType, name (when named), enabled,
    // hitTestingEnabled, and hitTester (its class) when detailed and set.
    virtual NodeProperties properties(bool detailed) const;
    // Nodes the node owns outside its children (none here).
    virtual std::vector<std::shared_ptr<cNode>> attachedNodes() const;
    virtual ~cNode();
    // Pre-order, depth first, below this node only: the node itself is never
    // a match. Without recursive only the direct children are looked at.
    virtual std::shared_ptr<cNode> findNodeByType(NodeType type, bool recursive) const;
    // As findNodeByType; names compare without regard to case.
    virtual std::shared_ptr<cNode> findNodeByName(const zemCore::cString& name, bool recursive) const;

    NodeType nodeType() const { return mNodeType; }
    zemCore::cString name() const { return mName; }
    void setName(const zemCore::cString& name) { mName = name; }

    bool isEnabled() const { return mEnabled; }
    // Fires enabledChanged only on a real change.
    void setEnabled(bool enabled);

    // An empty pointer removes the tester.
    void setHitTester(std::shared_ptr<cHitTester> tester);
    const std::shared_ptr<cHitTester>& hitTester() const { return mHitTester; }

    const std::shared_ptr<cNodeContextObject>& contextObject() const { return mContextObject; }

    std::uint64_t childCount() const { return mChildren.count(); }
    // Throws cExceptionBase "Index outside of array bounds" at or beyond the count.
    std::shared_ptr<cNode> child(std::uint64_t index) const { return mChildren.at(index); }
    // The index of the first child that is this very object, or -1.
    std::int64_t indexOfChild(const cNode* node) const;

    // Appends and returns the node; a null node throws before any event.
    std::shared_ptr<cNode> addNode(std::shared_ptr<cNode> node);
    // An index equal to the count appends; a greater one throws "Index
    // outside of array bounds" after childrenChanging, before any change.
    std::shared_ptr<cNode> insertNode(std::shared_ptr<cNode> node, std::uint64_t index);
    // An index at or beyond the count is ignored without events. A
    // childrenChanging listener that makes the index invalid makes it throw
    // "Index outside of array bounds" with the children as that listener left them.
    void removeNodeAt(std::uint64_t index);
    // Removes the first child that is this very object; others are ignored.
    void removeNode(const std::shared_ptr<cNode>& node);
    void removeAllNodes();

    // A new hit record on this node (which must be held by a shared pointer:
    // std::bad_weak_ptr otherwise), carrying its hit ids and the query, for
    // the node types whose hits the hit traversal computes itself.
    std::unique_ptr<GeometryHit> createGeometryHit(float distance, const zemMath::Vector3<float>& location,
                                                   const zemMath::Vector3<float>& normal,
                                                   std::shared_ptr<HitTypeInfo> query);

protected:
    // What a node class's assignment starts with: every listener of the six
    // events above leaves (none is copied), then type, name, the shared
    // mirror, the children (the very same pointers; nothing changes when
    // other is this node), the flags, the hit values and tester, the
    // associated node and the export flags become other's.
    void assignNode(const cNode& other);

private:
    NodeType mNodeType;
    zemCore::cString mName;
    std::shared_ptr<cNodeContextObject> mContextObject;
    // Never holds a null pointer.
    zemCore::cArray<std::shared_ptr<cNode>> mChildren;
    bool mEnabled = true;
    std::shared_ptr<cHitTester> mHitTester;
};

}  // namespace zemGraphics
