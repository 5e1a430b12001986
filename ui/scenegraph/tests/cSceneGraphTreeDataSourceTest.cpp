#include "ui/scenegraph/cSceneGraphTreeDataSource.h"

#include "ui/overlay/table/cOverlayControlTableTreePane.h"
#include "ui/overlay/table/cTableColumn.h"

#include "render/dx11/cDXShaderProgram.h"
#include "scene/export/cMermaidNodeExporter.h"
#include "scene/nodes/cCamera.h"
#include "scene/nodes/cSeparator.h"
#include "scene/nodes/cShaderProgram.h"
#include "scene/nodes/cTexture.h"
#include "scene/nodes/cTriangleMeshNode.h"
#include "canvas/image/ImageLoading.h"
#include "canvas/image/PixelFormat.h"
#include "canvas/image/cImage.h"
#include "canvas/imageset/cImageSet.h"
#include "io/cFile.h"
#include "io/nativePath.h"
#include "testing/MainLoopTestSupport.h"
#include "host/testing/cScratchFolder.h"

#include "host/process/process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using zemCore::cString;
using zemGraphics::cNode;
using zemUI::IndexPath;

// Appends one index at a time: {1, 2} becomes the path {1} and then {1, 2}.
IndexPath sceneGraphPath(std::initializer_list<std::uint64_t> indices) {
    IndexPath path;
    for (auto index : indices) path = IndexPath(path, index);
    return path;
}

// Colour bytes follow i * 37 + 11, cut to eight bits, so bytes 0 to 2 are 11, 48 and 85 and byte 4
// is 159. Neighbouring values differ, so swapped channels or pixels show up in a comparison.
std::shared_ptr<zemImaging::cImage> makeSceneGraphImage(unsigned width, unsigned height) {
    auto image = std::make_shared<zemImaging::cImage>(zemImaging::RowOrder::TopDown,
                                                      zemMath::Dimension2<unsigned>(width, height),
                                                      zemImaging::PixelFormat::BGRA, 0);
    // Opaque, so that no reader may premultiply.
    for (unsigned i = 0; i < image->bufferSize(); ++i)
        image->data()[i] = i % 4 == 3 ? 255 : static_cast<std::uint8_t>(i * 37 + 11);
    return image;
}

// A pixel as red, green, blue and alpha, whatever the image's layout.
std::vector<int> sceneGraphPixel(const zemImaging::cImage& image, unsigned x, unsigned y) {
    std::uint8_t raw[4] = {0, 0, 0, 255};
    image.getPixel(x, y, raw);
    // The decoded PNG may have another channel order than the BGRA original, so both are brought
    // to one order before they are compared. BGRA bytes 11, 48, 85, 255 come back as 85, 48, 11,
    // 255.
    switch (image.pixelFormat()) {
    case zemImaging::PixelFormat::BGRA: return {raw[2], raw[1], raw[0], raw[3]};
    case zemImaging::PixelFormat::BGR: return {raw[2], raw[1], raw[0], 255};
    case zemImaging::PixelFormat::RGB: return {raw[0], raw[1], raw[2], 255};
    default: return {raw[0], raw[1], raw[2], raw[3]};
    }
}

// Binary mode keeps the line ends as written, which the shader dump test compares byte by byte. A
// file that cannot be opened gives an empty string.
std::string sceneGraphReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A camera "Eye" and a scene "Scene" holding a mesh (with a child "Inner"
// and its textures "Color" and "Normal" attached), a shader program "Glow"
// and a node "Shared" that "Inner" holds too.
struct sSceneGraphScene {
    // camera and root have default initialisers, which run before this body, so nodes can be added
    // to root here. The order of the addNode calls fixes the rows: below the scene, mesh is 1,
    // glow 2 and shared 3, after the properties row at 0.
    sSceneGraphScene() {
        color = std::make_shared<zemGraphics::cTexture>(makeSceneGraphImage(2, 2), cString("Color"));
        // An image of size 0 by 0 makes this the texture that cannot be viewed.
        normal = std::make_shared<zemGraphics::cTexture>(makeSceneGraphImage(0, 0), cString("Normal"));
        // The textures go in through the constructor and not through addNode, so they appear among
        // the attached nodes, after the child "Inner".
        mesh = std::make_shared<zemGraphics::cTriangleMeshNode>(nullptr, color, normal, cString("Mesh"));
        inner = std::make_shared<zemGraphics::cSeparator>("Inner");
        shared = std::make_shared<zemGraphics::cSeparator>("Shared");
        glow = std::make_shared<zemGraphics::cShaderProgram>("Glow");
        glow->setVertexShaderText(cString("vertex main"));
        glow->setPixelShaderText(cString("pixel main"));
        mesh->addNode(inner);
        // The same node is also added to root below, so it is found at {1, 1, 1, 1} and again at
        // {1, 3}.
        inner->addNode(shared);
        root->addNode(mesh);
        root->addNode(glow);
        root->addNode(shared);
    }

    std::shared_ptr<cNode> camera =
        std::make_shared<zemGraphics::cCamera>(zemGraphics::ProjectionType::Perspective, cString("Eye"));
    std::shared_ptr<cNode> root = std::make_shared<zemGraphics::cSeparator>("Scene");
    std::shared_ptr<zemGraphics::cTexture> color;
    std::shared_ptr<zemGraphics::cTexture> normal;
    std::shared_ptr<cNode> mesh;
    std::shared_ptr<cNode> inner;
    std::shared_ptr<cNode> shared;
    std::shared_ptr<zemGraphics::cShaderProgram> glow;
};

// Passes true as the data source does, so that both count the same properties.
std::size_t propertyCount(const std::shared_ptr<cNode>& node) { return node->properties(true).size(); }

// Holds for named nodes only: the data source shows an unnamed node by its type alone, without the
// leading space this would give.
std::string nodeTitle(const std::shared_ptr<cNode>& node) {
    return (node->name() + cString(" ") + cNode::nodeTypeName(node->nodeType())).toStdString();
}

// Each case checks a row's title and its number of children together, since both depend on the
// same reading of the path.
TEST(cSceneGraphTreeDataSourceTest, ListsTheCameraAndTheSceneNodeByNode) {
    sSceneGraphScene scene;
    zemUI::cSceneGraphTreeDataSource source(scene.camera, scene.root);
    struct sRowCase {
        IndexPath path;
        std::string title;
        std::size_t children;
    };
    // Needs a node with at least one property, because front on an empty list is undefined.
    const auto first = [](const std::shared_ptr<cNode>& node) {
        return node->properties(true).front().first.toStdString();
    };
    // The last two paths point just past the end: the scene's rows are 0 to 3, so {1, 4} finds
    // nothing, and {2} lies after the camera and the scene. Such paths give an empty title and no
    // children instead of throwing.
    const sRowCase cases[] = {
        {IndexPath::rootPath, "", 2},
        {sceneGraphPath({0}), "Camera", propertyCount(scene.camera)},
        {sceneGraphPath({0, 0}), first(scene.camera), 0},
        // Properties, then the mesh, the program and the shared node.
        {sceneGraphPath({1}), nodeTitle(scene.root), 4},
        {sceneGraphPath({1, 0}), "Properties", propertyCount(scene.root)},
        {sceneGraphPath({1, 0, 0}), first(scene.root), 0},
        // Properties, the child, then the two textures.
        {sceneGraphPath({1, 1}), nodeTitle(scene.mesh), 4},
        {sceneGraphPath({1, 1, 1}), nodeTitle(scene.inner), 2},
        {sceneGraphPath({1, 1, 1, 1}), nodeTitle(scene.shared), propertyCount(scene.shared)},
        {sceneGraphPath({1, 1, 2}), nodeTitle(scene.color), propertyCount(scene.color)},
        {sceneGraphPath({1, 1, 3}), nodeTitle(scene.normal), propertyCount(scene.normal)},
        // A node without children has its properties right below it.
        {sceneGraphPath({1, 2}), nodeTitle(scene.glow), propertyCount(scene.glow)},
        {sceneGraphPath({1, 2, 0}), first(scene.glow), 0},
        {sceneGraphPath({1, 3}), nodeTitle(scene.shared), propertyCount(scene.shared)},
        {sceneGraphPath({1, 4}), "", 0},
        {sceneGraphPath({2}), "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        // The root path stands for no row of its own, so only its child count is asked for.
        if (!(c.path == IndexPath::rootPath)) EXPECT_EQ(source.getText(c.path, 0).toStdString(), c.title);
        EXPECT_EQ(source.numberOfChildren(c.path), c.children);
    }
    // Column 1 holds the property's value, where column 0 holds its name.
    EXPECT_EQ(source.getText(sceneGraphPath({1, 2, 0}), 1), scene.glow->properties(true).front().second);
    EXPECT_THROW(source.getText(IndexPath(), 0), std::out_of_range);
    EXPECT_FALSE(source.isEmpty());
}

// Without a camera the scene moves from first index 1 to 0, and the rows below it keep their
// numbers.
TEST(cSceneGraphTreeDataSourceTest, StartsWithTheSceneWithoutACamera) {
    sSceneGraphScene scene;
    zemUI::cSceneGraphTreeDataSource rootOnly(nullptr, scene.root);
    EXPECT_EQ(rootOnly.numberOfChildren(IndexPath::rootPath), 1u);
    EXPECT_EQ(rootOnly.getText(sceneGraphPath({0}), 0).toStdString(), nodeTitle(scene.root));
    // The properties row and the scene's three children.
    EXPECT_EQ(rootOnly.numberOfChildren(sceneGraphPath({0})), 4u);

    zemUI::cSceneGraphTreeDataSource nothing(nullptr, nullptr);
    EXPECT_TRUE(nothing.isEmpty());
    EXPECT_EQ(nothing.numberOfChildren(IndexPath::rootPath), 0u);
}

TEST(cSceneGraphTreeDataSourceTest, EnablesTheViewButtonOnViewableTexturesAndProgramsOnly) {
    sSceneGraphScene scene;
    // Disabling "Inner" should turn off its title cell only; its export toggle stays enabled, as
    // the case "disabled node" expects.
    scene.inner->setEnabled(false);
    zemUI::cSceneGraphTreeDataSource source(scene.camera, scene.root);
    struct sEnabledCase {
        const char* name;
        IndexPath path;
        bool title, view, toggle;
    };
    // The two textures differ only in their image: "Color" has 2 by 2 pixels and gets the view
    // button, "Normal" has none and does not.
    const sEnabledCase cases[] = {
        {"camera", sceneGraphPath({0}), true, false, false},
        {"camera property", sceneGraphPath({0, 1}), true, false, false},
        {"properties row", sceneGraphPath({1, 0}), true, false, false},
        {"mesh", sceneGraphPath({1, 1}), true, false, true},
        {"disabled node", sceneGraphPath({1, 1, 1}), false, false, true},
        {"texture with an image", sceneGraphPath({1, 1, 2}), true, true, true},
        {"texture with an empty image", sceneGraphPath({1, 1, 3}), true, false, true},
        {"shader program", sceneGraphPath({1, 2}), true, true, true},
        {"property", sceneGraphPath({1, 2, 0}), true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(source.isCellEnabled(c.path, 0), c.title);
        EXPECT_EQ(source.isCellEnabled(c.path, 2), c.view);
        EXPECT_EQ(source.isCellEnabled(c.path, 3), c.toggle);
    }
}

TEST(cSceneGraphTreeDataSourceTest, TheExportToggleCollapsesTheNodeInTheNextExport) {
    sSceneGraphScene scene;
    zemUI::cSceneGraphTreeDataSource source(scene.camera, scene.root);
    zemGraphics::cMermaidNodeExporter exporter;
    // Exports anew at each call, so it sees the flag as it is at that moment. "Inner" is a child
    // of the mesh, so its name is missing from the text while the mesh is collapsed.
    const auto exportsInner = [&] { return exporter.exportNodeTree(scene.root).toStdString().find("Inner") != std::string::npos; };
    const IndexPath mesh = sceneGraphPath({1, 1});
    EXPECT_TRUE(source.isChecked(mesh, 3));
    EXPECT_FALSE(source.isChecked(mesh, 0));
    // The camera row is not a node row, so it has no check mark even in column 3.
    EXPECT_FALSE(source.isChecked(sceneGraphPath({0}), 3));
    EXPECT_TRUE(exportsInner());

    source.setChecked(false, mesh, 3);
    EXPECT_FALSE(source.isChecked(mesh, 3));
    EXPECT_FALSE(exportsInner());
    // The flag is set at this point, so checking the box clears it and the subtree comes back.
    source.setChecked(true, mesh, 3);
    EXPECT_TRUE(source.isChecked(mesh, 3));
    EXPECT_TRUE(exportsInner());
    // Column 0 is otherwise ignored by setChecked, but the path is read before the column is
    // tested.
    EXPECT_THROW(source.setChecked(true, IndexPath(), 0), std::out_of_range);
}

TEST(cSceneGraphTreeDataSourceTest, MakesItsFourColumns) {
    const auto columns = zemUI::cSceneGraphTreeDataSource::makeColumns();
    // An assertion that ends the test, because the loop below indexes four columns.
    ASSERT_EQ(columns.size(), 4u);
    // These are column types, not positions: the first two columns share type 3, while the view
    // button at position 2 has type 0 and the toggle at position 3 has type 1.
    const std::int32_t types[] = {3, 3, 0, 1};
    // The title column is made without a width and reports -1.
    const float widths[] = {-1, 300, 40, 40};
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(columns[i]->type, types[i]);
        EXPECT_EQ(columns[i]->width, widths[i]);
    }
    EXPECT_EQ(columns[1]->title.toStdString(), "Value");
    EXPECT_TRUE(columns[2]->hidesDisabledCells);
    // The program's own pictures make both sets.
    ASSERT_EQ(columns[2]->imageSets.size(), 1u);
    // Ends the test if the set is missing, so that the access to element 0 below stays in range.
    ASSERT_EQ(columns[3]->imageSets.size(), 1u);
    EXPECT_NE(zemUI::cTableColumn::asButtonImageSet(columns[2]->imageSets[0])->image(0), nullptr);
    EXPECT_NE(zemUI::cTableColumn::asToggleImageSet(columns[3]->imageSets[0])->image(0), nullptr);
}

// Checks that the row counts and paths of the data source fit together when a real pane walks
// them.
TEST(cSceneGraphTreeDataSourceTest, ATreePaneShowsTheRows) {
    sSceneGraphScene scene;
    auto source = std::make_shared<zemUI::cSceneGraphTreeDataSource>(scene.camera, scene.root);
    auto pane = std::make_shared<zemUI::cOverlayControlTableTreePane>();
    // With the root hidden, the two rows left at the start are the camera and the scene.
    pane->setShowsRoot(false);
    pane->addColumns(zemUI::cSceneGraphTreeDataSource::makeColumns());
    pane->setDataSource(source);
    EXPECT_EQ(pane->numberOfRows(), 2);
    // The scene is expanded first, since the mesh's row lies inside it.
    pane->expand(pane->locateIndexPath(sceneGraphPath({1})).node, false, false);
    pane->expand(pane->locateIndexPath(sceneGraphPath({1, 1})).node, false, false);
    std::vector<std::string> rows;
    for (std::int64_t row = 0; row < pane->numberOfRows(); ++row)
        rows.push_back(source->getText(pane->indexPathForRow(row), 0).toStdString());
    // Ten rows: the camera, the scene, the scene's four rows and the mesh's four. The second
    // "Properties" belongs to the mesh. "Inner" stays closed, so "Shared" appears once, as the
    // scene's last row.
    EXPECT_EQ(rows, (std::vector<std::string>{"Camera", nodeTitle(scene.root), "Properties", nodeTitle(scene.mesh),
                                              "Properties", nodeTitle(scene.inner), nodeTitle(scene.color),
                                              nodeTitle(scene.normal), nodeTitle(scene.glow),
                                              nodeTitle(scene.shared)}));
}

// Activations with the desktop's opener replaced by a script that appends
// each document it is given to a file.
class cSceneGraphActivationTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        const std::string script = folder / "opener.sh";
        // The stream is a temporary that closes at the end of this statement, so the script is
        // complete before it can be run. It appends its first argument as one line, so opened.txt
        // lists the documents in the order the script wrote them.
        std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << (folder / "opened.txt") << "'\n";
        // A new file is normally not executable, and the script has to be run directly.
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        // The former opener is kept so that TearDown can put it back and other tests are not
        // affected.
        previousOpener = host::setDocumentOpener(script);
    }
    void TearDown() override { host::setDocumentOpener(previousOpener); }

    // The documents the opener got, once it has got count of them.
    std::vector<std::string> opened(std::size_t count) {
        // The opener runs as a process of its own, so its lines can arrive after cellActivated has
        // returned. Each try reads the file from the start, and the list is cleared first so that
        // no line is counted twice.
        std::vector<std::string> lines;
        lumivorTesting::waitUntil([&] {
            lines.clear();
            std::ifstream in(folder / "opened.txt");
            for (std::string line; std::getline(in, line);) lines.push_back(line);
            return lines.size() >= count;
        });
        return lines;
    }

    lumivorTesting::cScratchFolder folder;
    std::string previousOpener;
    // GoogleTest makes a new fixture for each test, so changes to this scene do not carry over.
    sSceneGraphScene scene;
};

// The block around the source ends its life before the last two checks, which are about what its
// destructor leaves behind.
TEST_F(cSceneGraphActivationTest, OpensATextureAsAPngAndKeepsOnlyTheLastFile) {
    std::string firstPath;
    std::string secondPath;
    {
        zemUI::cSceneGraphTreeDataSource source(scene.camera, scene.root);
        const IndexPath texture = sceneGraphPath({1, 1, 2});
        EXPECT_EQ(source.cellActivated(texture, 2), 0);
        // Copied on purpose: getDumpFile returns a reference to the member, which the next
        // activation replaces.
        const zemIO::cFile first = source.getDumpFile();
        firstPath = zemIO::nativePath(first.getPath()).value_or("");
        // Column 0 opens the texture just as the view column does.
        EXPECT_EQ(source.cellActivated(texture, 0), 0);
        const zemIO::cFile second = source.getDumpFile();
        secondPath = zemIO::nativePath(second.getPath()).value_or("");
        // The second activation has deleted the first file.
        EXPECT_FALSE(first.exists());
        ASSERT_TRUE(second.exists());
        EXPECT_EQ(second.getFilename().getExtension().toStdString(), "png");

        // Reads the file back to show that it holds the texture's pixels and not just the right
        // extension.
        const auto decoded = zemImaging::readImageFromFile(second, 0);
        ASSERT_EQ(decoded->width(), 2u);
        ASSERT_EQ(decoded->height(), 2u);
        const auto& original = *scene.color->image();
        for (unsigned y = 0; y < 2; ++y)
            for (unsigned x = 0; x < 2; ++x)
                EXPECT_EQ(sceneGraphPixel(*decoded, x, y), sceneGraphPixel(original, x, y)) << x << ", " << y;
        // The first file is gone by now, but the script only notes the path it is given and does
        // not read the file.
        EXPECT_EQ(opened(2), (std::vector<std::string>{firstPath, secondPath}));

        // Rows with nothing to open remove the last file and open nothing.
        EXPECT_EQ(source.cellActivated(sceneGraphPath({1, 1, 1}), 0), 1);
        EXPECT_FALSE(second.exists());
        // Leaves one file in place for the destructor to delete at the end of this block.
        EXPECT_EQ(source.cellActivated(texture, 0), 0);
    }
    // Waits for the third line, so that back below is the path of the file the destructor had to
    // delete.
    EXPECT_EQ(opened(3).size(), 3u);
    EXPECT_FALSE(std::filesystem::exists(opened(3).back()));
}

TEST_F(cSceneGraphActivationTest, DumpsTheLastOfSeveralShaderPermutations) {
    struct sDumpCase {
        const char* name;
        int permutations;
        std::string expected;
    };
    // printLine ends a line with \r\n, while the \n characters inside a heading pass through
    // unchanged. That is why two bare \n follow the \r\n after "vertex main". There is no geometry
    // section, because "Glow" has no geometry text.
    const std::string vertexAndPixel =
        "-----Vertex Shader-----\r\nvertex main\r\n\n\n-----Pixel Shader-----\r\npixel main\r\n";
    // Zero and one permutation must give the same text without a warning; only several
    // permutations add the warning line.
    const sDumpCase cases[] = {
        {"the node's own texts", 0, vertexAndPixel},
        {"one permutation", 1, vertexAndPixel},
        {"three permutations",
         3,
         "*****Warning - Multiple shader permutations exist; outputting the last one.*****\n\r\n"
         "-----Vertex Shader-----\r\nthird vertex\r\n\n\n-----Pixel Shader-----\r\nthird pixel\r\n"
         "\n\n-----Geometry Shader-----\r\nthird geometry\r\n"},
    };
    // Counts over all cases, because opened.txt keeps growing while the test runs.
    std::size_t activations = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto program = zemGraphics::cDXShaderProgram::create(scene.glow);
        // Each partner (none, then two of their own) makes one permutation;
        // the last one gets sources of its own.
        std::vector<std::shared_ptr<zemGraphics::cShaderProgram>> partnerNodes;
        std::vector<std::unique_ptr<zemGraphics::cDXShaderProgram>> partners;
        // With three permutations, i = 0 asks for one without a partner, and i = 1 and i = 2 each
        // set a new partner first.
        for (int i = 0; i < c.permutations; ++i) {
            if (i > 0) {
                partnerNodes.push_back(std::make_shared<zemGraphics::cShaderProgram>("Partner"));
                partnerNodes.back()->setPixelShaderText(cString(("partner " + std::to_string(i)).c_str()));
                partners.push_back(zemGraphics::cDXShaderProgram::create(partnerNodes.back()));
                // The program gets a raw pointer, so partners has to keep the object alive for as
                // long as the program may use it.
                program->setPartner(partners.back().get());
            }
            // Called for its effect of making the permutation; the result is not needed.
            program->currentPermutation();
        }
        if (c.permutations == 3) {
            // Index 2 is the last of three. Its sources are replaced by texts found nowhere else,
            // so a dump of another permutation would not match.
            auto& last = *program->permutations().at(2);
            last.vertexSource = cString("third vertex");
            last.pixelSource = cString("third pixel");
            last.geometrySource = cString("third geometry");
        }
        // With no permutations the node gets no context object at all, so the dump falls back to
        // the node's own texts.
        scene.glow->setContextObject(c.permutations > 0 ? std::shared_ptr<zemGraphics::cNodeContextObject>(std::move(program))
                                                        : nullptr);
        // Each case has its own source, whose destructor deletes the file at the end of the pass,
        // so the text is read before that.
        zemUI::cSceneGraphTreeDataSource source(scene.camera, scene.root);
        EXPECT_EQ(source.cellActivated(sceneGraphPath({1, 2}), 2), 0);
        ++activations;
        EXPECT_EQ(source.getDumpFile().getFilename().getExtension().toStdString(), "txt");
        EXPECT_EQ(sceneGraphReadFile(zemIO::nativePath(source.getDumpFile().getPath()).value_or("")), c.expected);
        EXPECT_EQ(opened(activations).back(), zemIO::nativePath(source.getDumpFile().getPath()).value_or(""));
        // Lets go of the program while its partners still exist, since they are destroyed at the
        // end of this pass, and gives the next case a node without a context object.
        scene.glow->setContextObject(nullptr);
    }
}

}  // namespace
