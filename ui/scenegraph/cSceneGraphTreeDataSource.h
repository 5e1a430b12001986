#pragma once

#include "ui/overlay/table/cTableTreeDataSource.h"

#include "io/cFile.h"

#include <memory>
#include <vector>

namespace zemGraphics {
class cNode;
}

namespace zemUI {

class cTableColumn;

// The rows of the developer tools' scene graph window: a camera's
// properties, then the scene graph node by node, each node's properties
// first (under a "Properties" row when the node also has children), then its
// children and the nodes it owns beside them. A node shared by several
// parents is listed under each. From the rows a node's subtree can be kept
// out of the Mermaid export, and a texture's image or a shader program's
// source opened in the desktop's program for the file type.
//
// Rows are found by walking the current graph at every question; nothing is
// cached, so a changed graph shows after a reload. At most one temporary
// file exists at a time: the next activation and the destructor delete it.
// Main thread only.
class cSceneGraphTreeDataSource : public cTableTreeDataSource {
public:
    // Fires reloaded after storing each of the two.
    cSceneGraphTreeDataSource(std::shared_ptr<zemGraphics::cNode> camera, std::shared_ptr<zemGraphics::cNode> root);
    ~cSceneGraphTreeDataSource() override;

    // The title, value, view button and export toggle columns.
    static std::vector<std::shared_ptr<cTableColumn>> makeColumns();

    // Both fire reloaded.
    void setCamera(std::shared_ptr<zemGraphics::cNode> camera);
    void setRoot(std::shared_ptr<zemGraphics::cNode> root);

    // The empty path throws std::out_of_range in every column.
    zemCore::cString getText(const IndexPath& path, std::int32_t column) override;
    // Column 3 of a node row: whether the node's subtree is exported.
    bool isChecked(const IndexPath& path, std::int32_t column) override;
    // checked toggles the node's collapsed export flag, unchecked sets it.
    void setChecked(bool checked, const IndexPath& path, std::int32_t column) override;
    bool isCellEnabled(const IndexPath& path, std::int32_t column) override;
    // Opens a texture as a PNG file or a shader program's source as a text
    // file; 0 when a file was handed to the desktop, 1 otherwise.
    std::int32_t cellActivated(const IndexPath& path, std::int32_t column) override;
    bool isEmpty() override;
    std::size_t numberOfChildren(const IndexPath& path) override;

    // The last temporary file; empty before the first.
    const zemIO::cFile& getDumpFile() const { return dumpFile; }

private:
    // What a row shows: the camera row, one of the camera's properties, a
    // node, a node's "Properties" row, or one of a node's properties.
    struct sRow;
    sRow rowAt(const IndexPath& path);

    std::shared_ptr<zemGraphics::cNode> camera;
    std::shared_ptr<zemGraphics::cNode> root;
    zemIO::cFile dumpFile;
};

}  // namespace zemUI
