#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace zemIO {
class cURI;
}

namespace Lumivor {

class cState;

// The application's service for sharing views through the web service: it
// uploads states and gives each a share link, and loads the state behind a
// share link and applies it. Made once at start
// (KVRProperty::SharedStateManager); callers reach it through
// sharedStateManager() (BookmarksManagers.h), the core through the parts
// seam. Main thread only.
class cSharedStateManager {
public:
    using OpenCompletion = std::function<void(bool loaded, std::shared_ptr<cState> state)>;
    using PromptCompletion = std::function<void(const zemIO::cURI& link)>;

    virtual ~cSharedStateManager() = default;

    // Captures the current view and shares it; true when it was shared and
    // the user accepted the link.
    virtual bool shareCurrentView() = 0;
    // Loads the state behind the link and applies the parts of the mask
    // (StateApplyFlag bits). The completion hears (true, state) when the
    // applied state holds content, (false, state) when it was applied as a
    // state of a newer version, (false, null) when the load failed or was
    // cancelled; nothing for an empty link or an apply that did not answer
    // "applied".
    virtual void openSharedState(const zemIO::cURI& link, unsigned applyMask, OpenCompletion completion) = 0;
    // False for a null state.
    virtual bool shareState(std::shared_ptr<cState> state) = 0;
    // Whether a web service to share with is set up: without one, sharing a
    // state that has no link yet can only fail.
    [[nodiscard]] virtual bool hasService() const = 0;
    // In the given order, with a running progress text; true when every
    // state has a link and none was cancelled.
    virtual bool shareStates(std::vector<std::shared_ptr<cState>> states) = 0;
    // Asks for a share link or an identifier; with apply, opens it. The
    // completion hears the link once its load has answered (without apply,
    // once the user has given it), an empty link when the user cancels.
    virtual void promptForSharedState(PromptCompletion completion, bool apply) = 0;
};

}  // namespace Lumivor
