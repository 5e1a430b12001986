/*
 * Places a dataset's content in a room measured in metres and answers with the resulting
 * transform. setUp builds a chain of transform nodes with the content at its end, then follows the
 * current dataset through the scene services. Each new dataset goes through datasetChanged, which
 * rescales, turns and centres the content, sets the dataset's height and marks the cached
 * transform stale. getWorldTransform works the transform out again only after such a mark. The
 * node must be owned by a shared_ptr before setUp is called.
 */
#include "scenes/cXRTransformsNode.h"

#include "scenes/cSceneServices.h"

#include "volume/c3DImage.h"
#include "volume/cVolumeAppDataset.h"
#include "render/cRenderer.h"
#include "scene/nodes/cTransform.h"
#include "core/math/Vector3.h"

#include <optional>
#include <utility>

namespace Lumivor {

using zemGraphics::cTransform;
using zemMath::Vector3;

namespace {
// The quarter turn about x that makes the dataset's z the room's up.
constexpr float xrQuarterTurn = 1.5707964f;
}  // namespace

cXRTransformsNode::cXRTransformsNode() : cSeparator(zemCore::cString(u"XRTransforms")) {}

cXRTransformsNode::~cXRTransformsNode() {
    // The services are held weakly, so if they went first there is nothing to leave. The owner
    // number is this node's address, which a later object may reuse, so the connection has to go
    // with the node.
    if (const auto services = mServices.lock()) services->stopFollowing(listenerOwner());
}

std::uint64_t cXRTransformsNode::listenerOwner() const { return reinterpret_cast<std::uintptr_t>(this); }

void cXRTransformsNode::setUp(std::shared_ptr<zemGraphics::cRenderer> renderer, std::shared_ptr<cTransform> content) {
    mRenderer = std::move(renderer);
    mContent = std::move(content);
    mUserScale = cTransform::create(u"UserScale");
    mUserTranslation = cTransform::create(u"UserTranslation");
    mUserRotation = cTransform::create(u"UserRotation");
    mUserHeight = cTransform::create(u"UserHeight");
    mDatasetHeight = cTransform::create(u"DatasetHeight");
    mPose = cTransform::create(u"Pose");
    // This is the child order, which differs from the order of creation above; the content follows
    // behind all six.
    for (const auto& node : {mUserTranslation, mUserHeight, mUserRotation, mDatasetHeight, mPose, mUserScale})
        addNode(node);
    if (mContent) addNode(mContent);

    const auto services = getSceneServices();
    mServices = services;
    // Weak, so that the function kept by the services does not keep the node alive. Once the node
    // is gone, lock() gives null and the call does nothing.
    const std::weak_ptr<cNode> self = weak_from_this();
    // Comes last because the function may be called at once for a current dataset, and
    // datasetChanged needs mContent and mDatasetHeight by then.
    services->followCurrentDataset(
        listenerOwner(), [self](const std::shared_ptr<zemVolumeApp::cVolumeAppDataset>& dataset) {
            const auto node = std::static_pointer_cast<cXRTransformsNode>(self.lock());
            if (node) node->datasetChanged(dataset);
        });
}

void cXRTransformsNode::datasetChanged(const std::shared_ptr<zemVolumeApp::cVolumeAppDataset>& dataset) {
    if (!mContent) return;
    // The application 3D scene brings this node to its new dataset before it
    // inverts the content; the application's own dataset announcement may
    // come before or after, and must not undo that.
    if (dataset && dataset == mDataset) return;
    // A null dataset gets here every time: it resets the content's scale, turn and offset, while
    // mDatasetBounds and mDatasetHeight keep their last values.
    mDataset = dataset;

    mContent->setScaleFactor(Vector3<float>(metresPerMillimetre, metresPerMillimetre, metresPerMillimetre));
    mContent->setRotation(xrQuarterTurn, Vector3<float>(1.0f, 0.0f, 0.0f));
    // Clears the previous dataset's offset, since the translate below adds to what is already set.
    mContent->setTranslation(0.0f, 0.0f, 0.0f);

    const auto volume = dataset ? dataset->getColorVolume(0) : nullptr;
    if (volume) {
        mDatasetBounds = volume->getBounds();
        const Vector3<float>& low = mDatasetBounds.minimum;
        const Vector3<float>& high = mDatasetBounds.maximum;
        // Turned by the quarter turn, the volume's z becomes y and its y -z.
        mContent->translate(Vector3<float>(-(low.x + high.x) / 2.0f * metresPerMillimetre,
                                           (low.z + high.z) / 2.0f * metresPerMillimetre,
                                           -(low.y + high.y) / 2.0f * metresPerMillimetre),
                            cTransform::ParentSpace);
        // A tall dataset takes its own middle as height: z from 0 to 1800 gives 900 times
        // metresPerMillimetre. Any other gets the fixed specimenHeight.
        const float height =
            dataset->isTallDataset() ? (low.z + high.z) / 2.0f * metresPerMillimetre : specimenHeight;
        mDatasetHeight->setTranslation(0.0f, height, 0.0f);
    }
    mStale = true;
}

const zemMath::TransformT<float>& cXRTransformsNode::getWorldTransform() {
    if (!mStale) return mWorldTransform;
    const std::shared_ptr<cNode> self = shared_from_this();
    std::optional<zemMath::TransformT<float>> path;
    if (mRenderer && mContent) path = mRenderer->nodeTransform(self, mContent);
    // Without a renderer, content or path a default transform is stored, and it is returned like a
    // found one until mStale is set again.
    mWorldTransform = path.value_or(zemMath::TransformT<float>());
    mStale = false;
    return mWorldTransform;
}

}  // namespace Lumivor
