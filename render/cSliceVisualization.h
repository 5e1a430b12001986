#pragma once

#include "core/math/Color3.h"
#include "core/EventBase.h"
#include "core/math/Point2.h"
#include "core/math/Vector3.h"
#include "core/text/cString.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace zemImaging {
class cImage;
}

namespace zemGraphics {

class cMaterial;
class cRenderOption;
class cSeparator;
class cShaderProgram;
class cSwitch;
class cTexture;
class cTransform;

// What one branch of a slice shows.
enum class SliceDisplayMode : std::int32_t {
    // The slice image through the mask program, in the opaque pass only.
    Textured = 0,
    // A rectangle filled in the plane colour.
    Filled = 1,
    // The rectangle's outline in the plane colour.
    Outlined = 2,
    Hidden = 3,
};

// One cross-section image of a dataset shown as a unit square in a scene
// graph, with the structures of its label mask highlighted or hidden. Not a
// node: it builds a small subgraph of ordinary nodes and hands out its two
// branches, independently configurable copies of the slice that share the
// transform, the rectangle, the colour image and the mask program.
//
// The owner (a section plane, a cross-section scene) holds it by shared
// pointer, puts the branches into its scenes, gives colorTexture and
// maskTexture their images and refills those in place (both textures upload
// changed rows), and writes the plain settings below directly; they reach
// the program each time the renderer makes it current. The nodes live on
// while a scene holds them. Main thread only, like the scenes it feeds;
// onMaskImageChanged runs on whichever thread changes a table image.
class cSliceVisualization {
public:
    static constexpr std::size_t branchCount = 2;

    // An empty shader name means the built-in "SliceVisualization_PS.hlsl".
    // The branches are named name + "-color" and name + "-image". Both start
    // Textured.
    cSliceVisualization(const zemCore::cString& shaderName, const zemCore::cString& name);
    cSliceVisualization(const cSliceVisualization&) = delete;
    cSliceVisualization& operator=(const cSliceVisualization&) = delete;
    // Leaves every event it joined: the table images and, through the
    // scenes, the program can outlive this object.
    ~cSliceVisualization();

    // Switch, material colour and render mode (all kept for Hidden), the
    // branch's enabled flag and pass mode, then the material's enabled flag.
    // branch is 0 or 1.
    void setDisplayMode(std::size_t branch, SliceDisplayMode mode);

    // Each binds its texture to the mask program (unit 2 and unit 3) in
    // place of the one bound before, names it "MaskSelection" or
    // "MaskColorTable", makes it upload changed rows and follows its image,
    // which it must hold, with onMaskImageChanged. An empty texture unbinds
    // nothing: the program keeps drawing with the one bound before.
    void setMaskSelectionTexture(std::shared_ptr<cTexture> texture);
    void setMaskColorTableTexture(std::shared_ptr<cTexture> texture);
    const std::shared_ptr<cTexture>& maskSelectionTexture() const { return mMaskSelectionTexture; }
    const std::shared_ptr<cTexture>& maskColorTableTexture() const { return mMaskColorTableTexture; }

    // Weight of the table colour over a highlighted structure, 0 to 1.
    float highlightAlpha() const { return mHighlightAlpha; }
    void setHighlightAlpha(float alpha) { mHighlightAlpha = alpha; }

    // True once the owner has replaced the 1 x 1 placeholder label image by
    // one more than a pixel wide.
    bool hasMaskImage() const;

    // Where the segment start..end meets the slice: the segment parameter t
    // and the pixel of the label image (of the colour image while the label
    // image is the placeholder), column from the rectangle's left edge and
    // row 0 at its lower edge. True when the segment reaches the plane
    // between its ends and the pixel lies in the image; the outputs are
    // written whenever the plane is met, and nothing else changes.
    bool pickPixel(const zemMath::Vector3<float>& start, const zemMath::Vector3<float>& end, float& t,
                   zemMath::Point2<std::int32_t>& pixel) const;
    // The label at the pixel of the label image; 0 while the label image is
    // the placeholder and for a pixel outside it.
    std::uint16_t maskValueAt(const zemMath::Point2<std::int32_t>& pixel) const;

    // Joined to maskShader's activated: writes the settings into the
    // program's arguments, each announced through argumentChanged. The
    // highlight weight goes as 0 unless both tables are set and a label
    // image is there.
    void onProgramActivated(cShaderProgram* program, unsigned);
    // Joined to the table images' imageChanged: fires maskTexturesChanged.
    void onMaskImageChanged(zemImaging::cImage* image, unsigned first, unsigned last);

    // Fired with this object whenever a table image reports a change; the
    // owner redraws its views.
    zemCore::EventBase<cSliceVisualization*> maskTexturesChanged;

    // The subgraph, made by the constructor. The owner uses these nodes but
    // never replaces them.
    std::array<std::shared_ptr<cSeparator>, branchCount> branches;
    // Places the unit square; shared by both branches.
    std::shared_ptr<cTransform> transform;
    // Per branch: the mask program and the colour image on, or off.
    std::array<std::shared_ptr<cSwitch>, branchCount> switches;
    // Per branch: the plane colour of the untextured modes.
    std::array<std::shared_ptr<cMaterial>, branchCount> materials;
    // The slice image on unit 0; the owner must give it an image before the
    // slice is first drawn.
    std::shared_ptr<cTexture> colorTexture;
    // Per branch: filled or outlined.
    std::array<std::shared_ptr<cRenderOption>, branchCount> renderOptions;
    // The colour of the Filled and Outlined modes, taken when a mode is set.
    zemMath::Color3<float> planeColor{0.0f, 0.0f, 0.0f};
    // The mask program ("maskShader"), in both switches.
    std::shared_ptr<cShaderProgram> maskShader;
    // The label image: one unsigned 16-bit label a pixel, 0 for none; a
    // 1 x 1 placeholder until the owner gives one. Unit 1 of the program.
    std::shared_ptr<cTexture> maskTexture;

    // Settings the program reads at its next activation.
    // Labelled pixels of structures whose state lacks the visible bit are
    // dropped.
    bool showVisibleOnly = false;
    // Uploaded for the program, which does not read it.
    bool highlightOnBlack = false;
    // The per-channel level window of the slice colours.
    zemMath::Color3<float> lowerColorLevel{0.0f, 0.0f, 0.0f};
    zemMath::Color3<float> upperColorLevel{1.0f, 1.0f, 1.0f};

private:
    // Binds texture at unit under name and follows its image in place of
    // the texture held and its image.
    void setMaskTable(std::shared_ptr<cTexture>& held, std::weak_ptr<zemImaging::cImage>& heard,
                      std::shared_ptr<cTexture> texture, const char* nodeName, std::int32_t unit,
                      const char* bindingName);
    void leaveImage(std::weak_ptr<zemImaging::cImage>& heard);

    std::shared_ptr<cTexture> mMaskSelectionTexture;
    std::shared_ptr<cTexture> mMaskColorTableTexture;
    // The images this object joined, which it leaves even when their
    // textures have been given other images since; the owner keeps them.
    std::weak_ptr<zemImaging::cImage> mHeardSelectionImage;
    std::weak_ptr<zemImaging::cImage> mHeardColorTableImage;
    float mHighlightAlpha = 0.5f;
};

}  // namespace zemGraphics
