/*
 * Answers a tree table's questions about a live scene graph by turning each index path into a row.
 * rowAt is the centre: it walks down from the camera or the root and yields a kind, a node and a
 * property index, which the text, check, enabled, child count and activation methods then act on.
 * numberOfChildren has to count rows just as rowAt numbers them, so the two must change together.
 * Activating a node row writes its image or shader text to the temporary file kept in dumpFile and
 * then starts a process on that file.
 */
#include "ui/scenegraph/cSceneGraphTreeDataSource.h"

#include "ui/overlay/TemplateImageSets.h"
#include "ui/overlay/table/cTableColumn.h"

#include "render/dx11/cDXShaderProgram.h"
#include "scene/nodes/cNode.h"
#include "scene/nodes/cShaderProgram.h"
#include "scene/nodes/cTexture.h"
#include "system/cProcessInfo.h"
#include "system/cProcessStarter.h"
#include "io/cTextOutput.h"
#include "canvas/image/ImageLoading.h"
#include "canvas/image/cImage.h"
#include "core/cExceptionBase.h"

#include <exception>

namespace zemUI {

namespace {

using zemGraphics::cNode;

// None stands for a path that leads to no row, such as an index past the end; it gives an empty
// text, no children and no check mark.
enum class SceneRowKind { None, Camera, CameraProperty, Node, PropertiesRow, Property };

// A node's rows below it: its children, then the nodes it owns beside them.
std::vector<std::shared_ptr<cNode>> sceneGraphRowChildren(const cNode& node) {
    // This order is part of the row numbering: with two children and one attached node, the
    // attached node has position 2.
    std::vector<std::shared_ptr<cNode>> children;
    for (std::uint64_t i = 0; i < node.childCount(); ++i) children.push_back(node.child(i));
    for (auto& attached : node.attachedNodes()) children.push_back(std::move(attached));
    return children;
}

// Properties always include the hit tester's class.
zemGraphics::NodeProperties sceneGraphRowProperties(const cNode& node) { return node.properties(true); }

// Both isCellEnabled and cellActivated ask this function, so the view button and the activation
// agree on which textures can be opened. Null means no texture, no image, an image of size 0 by 0,
// or one with a compression type other than 0.
std::shared_ptr<zemImaging::cImage> sceneGraphViewableImage(const std::shared_ptr<cNode>& node) {
    const auto texture = std::dynamic_pointer_cast<zemGraphics::cTexture>(node);
    if (!texture || !texture->image()) return nullptr;
    const auto& image = texture->image();
    if ((image->width() == 0 && image->height() == 0) || image->compressionType() != 0) return nullptr;
    return image;
}

// A section with an empty text is left out together with its heading. The blank lines belong to
// the later headings, so a program with only a pixel text starts with them.
void sceneGraphPrintShader(zemIO::cTextOutput& out, const zemCore::cString& vertex, const zemCore::cString& pixel,
                          const zemCore::cString& geometry) {
    if (!vertex.isEmpty()) {
        out.printLine("-----Vertex Shader-----");
        out.printLine(vertex);
    }
    if (!pixel.isEmpty()) {
        out.printLine("\n\n-----Pixel Shader-----");
        out.printLine(pixel);
    }
    if (!geometry.isEmpty()) {
        out.printLine("\n\n-----Geometry Shader-----");
        out.printLine(geometry);
    }
}

// The last compiled permutation when the renderer made any, with a warning
// when there are several; else the node's own texts.
void sceneGraphDumpShader(zemIO::cTextOutput& out, const zemGraphics::cShaderProgram& program) {
    // The cast gives null for a missing context object as well as for one of another class; both
    // lead to the node's own texts below.
    const auto* compiled = dynamic_cast<const zemGraphics::cDXShaderProgram*>(program.contextObject().get());
    if (compiled && compiled->permutations().count() > 0) {
        const auto& permutations = compiled->permutations();
        if (permutations.count() > 1)
            out.printLine("*****Warning - Multiple shader permutations exist; outputting the last one.*****\n");
        // The count is at least 1 here, so the subtraction cannot wrap; with three permutations it
        // picks index 2.
        const auto& last = *permutations.at(permutations.count() - 1);
        sceneGraphPrintShader(out, last.vertexSource, last.pixelSource, last.geometrySource);
        return;
    }
    sceneGraphPrintShader(out, program.vertexShaderText(), program.pixelShaderText(), program.geometryShaderText);
}

}  // namespace

// node is set for every kind but None, and callers dereference it after checking the kind.
// property is an index into that node's property list and has a meaning only for CameraProperty
// and Property.
struct cSceneGraphTreeDataSource::sRow {
    SceneRowKind kind = SceneRowKind::None;
    std::shared_ptr<cNode> node;
    std::size_t property = 0;
};

cSceneGraphTreeDataSource::cSceneGraphTreeDataSource(std::shared_ptr<cNode> camera, std::shared_ptr<cNode> root) {
    setCamera(std::move(camera));
    setRoot(std::move(root));
}

cSceneGraphTreeDataSource::~cSceneGraphTreeDataSource() {
    if (dumpFile.exists()) dumpFile.remove();
}

std::vector<std::shared_ptr<cTableColumn>> cSceneGraphTreeDataSource::makeColumns() {
    auto view = std::make_shared<cTableColumn>(0, "", 40.0f);
    if (std::shared_ptr<cImageSet> eye = makeTemplateButtonImageSet("VisibleIcon", "eye", 0, 0, false))
        view->addImageSet(std::move(eye));
    // Works together with isCellEnabled, which enables column 2 only for viewable textures and
    // shader programs.
    view->setHidesDisabledCells(true);
    auto exported = std::make_shared<cTableColumn>(1, "", 40.0f);
    std::shared_ptr<cImageSet> toggle = makeTemplateToggleButtonImageSet("ExportFavoriteTemplate", "square.and.arrow.up", 0, 0, false);
    // A second template is tried when the first gives no image set; if both fail, the column is
    // still returned, without a picture.
    if (!toggle) toggle = makeTemplateToggleButtonImageSet("ExportBookmarksIcon");
    if (toggle) exported->addImageSet(std::move(toggle));
    // The place in this list is the column number that the other methods test: 2 is the view
    // button and 3 the export toggle. The first constructor argument is a type, not that number.
    return {std::make_shared<cTableColumn>(3, ""), std::make_shared<cTableColumn>(3, "Value", 300.0f), view, exported};
}

void cSceneGraphTreeDataSource::setCamera(std::shared_ptr<cNode> newCamera) {
    camera = std::move(newCamera);
    // Fired after the new node is stored, so a listener that asks for rows at once gets the new
    // graph.
    reloaded.fire();
}

void cSceneGraphTreeDataSource::setRoot(std::shared_ptr<cNode> newRoot) {
    root = std::move(newRoot);
    reloaded.fire();
}

bool cSceneGraphTreeDataSource::isEmpty() { return !camera && !root; }

// The first index picks the camera or the scene; below a node, index 0 is
// its properties row (or first property row) when it has properties, and
// its child rows follow.
cSceneGraphTreeDataSource::sRow cSceneGraphTreeDataSource::rowAt(const IndexPath& path) {
    const std::uint64_t count = path.getCount();
    if (count == 0 || path == IndexPath::rootPath) return {};
    const std::uint64_t first = path.at(0);
    if (camera && first == 0) {
        if (count == 1) return {SceneRowKind::Camera, camera, 0};
        // The camera shows its properties only, one level deep; a longer path below it gives None.
        if (count == 2 && path.at(1) < sceneGraphRowProperties(*camera).size())
            return {SceneRowKind::CameraProperty, camera, static_cast<std::size_t>(path.at(1))};
        return {};
    }
    // The scene's first index depends on the camera: 1 with a camera, 0 without. Larger indices
    // lead to no row.
    if (!root || first != (camera ? 1u : 0u)) return {};
    std::shared_ptr<cNode> node = root;
    // Each pass consumes one index and steps to a child node. With {1, 1, 2}, where both nodes
    // have properties and children, level 1 goes to the root's child 0 and level 2 to child 1 of
    // that node.
    for (std::uint64_t level = 1; level < count; ++level) {
        const std::uint64_t index = path.at(level);
        const bool last = level + 1 == count;
        const std::size_t properties = sceneGraphRowProperties(*node).size();
        const std::vector<std::shared_ptr<cNode>> children = sceneGraphRowChildren(*node);
        // Without child rows the properties lie directly below the node, so an index is valid here
        // only as the last one of the path.
        if (children.empty()) {
            if (last && index < properties) return {SceneRowKind::Property, node, static_cast<std::size_t>(index)};
            return {};
        }
        if (properties > 0 && index == 0) {
            if (last) return {SceneRowKind::PropertiesRow, node, 0};
            // last is false here, so level + 1 is still below count and the read is in range. A
            // property has no rows below it, so this index must end the path.
            const std::uint64_t property = path.at(level + 1);
            if (level + 2 == count && property < properties)
                return {SceneRowKind::Property, node, static_cast<std::size_t>(property)};
            return {};
        }
        // The properties row takes index 0, so index 3 means child 2. Index 0 was handled above
        // when there are properties, so the subtraction cannot wrap.
        const std::uint64_t child = index - (properties > 0 ? 1 : 0);
        if (child >= children.size()) return {};
        node = children[static_cast<std::size_t>(child)];
    }
    // Reached once every index has led to a node; a path with the scene's index alone skips the
    // loop and gives the root.
    return {SceneRowKind::Node, node, 0};
}

std::size_t cSceneGraphTreeDataSource::numberOfChildren(const IndexPath& path) {
    if (path.getCount() == 0 || path == IndexPath::rootPath) return (camera ? 1 : 0) + (root ? 1 : 0);
    const sRow row = rowAt(path);
    switch (row.kind) {
    case SceneRowKind::Camera:
    case SceneRowKind::PropertiesRow:
        return sceneGraphRowProperties(*row.node).size();
    case SceneRowKind::Node: {
        const std::size_t children = sceneGraphRowChildren(*row.node).size();
        const std::size_t properties = sceneGraphRowProperties(*row.node).size();
        if (children == 0) return properties;
        // One more for the properties row: three children give four rows.
        return properties > 0 ? children + 1 : children;
    }
    default:
        return 0;
    }
}

zemCore::cString cSceneGraphTreeDataSource::getText(const IndexPath& path, std::int32_t column) {
    // The value is not used; the call makes an empty path throw, where rowAt alone would give an
    // empty text.
    path.at(0);
    const sRow row = rowAt(path);
    switch (row.kind) {
    case SceneRowKind::Camera:
        return column == 0 ? zemCore::cString("Camera") : zemCore::cString();
    case SceneRowKind::PropertiesRow:
        return column == 0 ? zemCore::cString("Properties") : zemCore::cString();
    case SceneRowKind::CameraProperty:
    case SceneRowKind::Property: {
        if (column != 0 && column != 1) return {};
        const auto properties = sceneGraphRowProperties(*row.node);
        // rowAt checked the index against a list built the same way; this one is built anew, so
        // both have to come from sceneGraphRowProperties.
        return column == 0 ? properties[row.property].first : properties[row.property].second;
    }
    case SceneRowKind::Node: {
        if (column != 0) return {};
        const zemCore::cString type = cNode::nodeTypeName(row.node->nodeType());
        const zemCore::cString name = row.node->name();
        return name.isEmpty() ? type : name + zemCore::cString(" ") + type;
    }
    default:
        return {};
    }
}

bool cSceneGraphTreeDataSource::isChecked(const IndexPath& path, std::int32_t column) {
    // The column is tested before the path, so other columns answer false even for an empty path.
    if (column != 3) return false;
    path.at(0);
    const sRow row = rowAt(path);
    // The flag means collapsed, so the box shows its inverse: checked while the bit is clear.
    return row.kind == SceneRowKind::Node && (row.node->exportFlags & zemGraphics::ExportCollapsed) == 0;
}

void cSceneGraphTreeDataSource::setChecked(bool checked, const IndexPath& path, std::int32_t column) {
    // Read before the column test, so an empty path throws in every column, unlike in isChecked.
    path.at(0);
    if (column != 3) return;
    const sRow row = rowAt(path);
    if (row.kind != SceneRowKind::Node) return;
    if (checked)
        row.node->exportFlags ^= zemGraphics::ExportCollapsed;
    else
        row.node->exportFlags |= zemGraphics::ExportCollapsed;
}

bool cSceneGraphTreeDataSource::isCellEnabled(const IndexPath& path, std::int32_t column) {
    if (column == 3) path.at(0);
    const sRow row = rowAt(path);
    if (row.kind == SceneRowKind::Camera || row.kind == SceneRowKind::CameraProperty)
        return column != 2 && column != 3;
    switch (column) {
    case 0:
    case 1:
        // Only the node's own row follows its enabled state; the property rows of a disabled node
        // stay enabled.
        return row.kind != SceneRowKind::Node || row.node->isEnabled();
    case 2:
        return row.kind == SceneRowKind::Node &&
               (sceneGraphViewableImage(row.node) ||
                std::dynamic_pointer_cast<zemGraphics::cShaderProgram>(row.node) != nullptr);
    case 3:
        return row.kind == SceneRowKind::Node;
    default:
        return true;
    }
}

// The column is ignored, so activating any cell of a node row opens it.
std::int32_t cSceneGraphTreeDataSource::cellActivated(const IndexPath& path, std::int32_t) {
    // Done before the row is looked at, so the previous file goes even when this row has nothing
    // to open.
    if (dumpFile.exists()) dumpFile.remove();
    const sRow row = rowAt(path);
    if (row.kind != SceneRowKind::Node) return 1;
    try {
        if (const auto image = sceneGraphViewableImage(row.node)) {
            dumpFile = zemIO::makeTemporaryFile("png");
            if (dumpFile.exists()) zemImaging::writeImageToFile(*image, dumpFile, 0);
        } else if (const auto program = std::dynamic_pointer_cast<zemGraphics::cShaderProgram>(row.node)) {
            dumpFile = zemIO::makeTemporaryFile("txt");
            // out is released at the end of this statement, before the process is started on the
            // file below.
            if (const auto out = zemIO::openTextOutput(dumpFile, zemIO::TextEncoding::Utf8, zemIO::BOMPolicy::Never))
                sceneGraphDumpShader(*out, *program);
        }
    } catch (const zemCore::cExceptionBase&) {
        // A file that could not be written is not handed on.
        if (dumpFile.exists()) dumpFile.remove();
    } catch (const std::exception&) {
        if (dumpFile.exists()) dumpFile.remove();
    }
    // Nodes that are neither viewable textures nor shader programs end here, as do failed writes,
    // whose file was removed above.
    if (!dumpFile.exists()) return 1;
    auto info = std::make_shared<zemIO::cProcessInfo>();
    // The document's own path is given as the executable, which leaves the choice of program to
    // the desktop.
    info->setExecutable(dumpFile.getPath());
    zemIO::cProcessStarter starter;
    starter.processInfo = info;
    starter.run();
    return 0;
}

}  // namespace zemUI
