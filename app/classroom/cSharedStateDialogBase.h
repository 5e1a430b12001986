#pragma once

#include "core/cErrorProducer.h"
#include "core/text/cString.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace Lumivor {

class cState;

// The modes of the share dialog: what its texts say and which buttons it
// shows. None and Unused change no item.
enum class SharedStateDialogMode : std::int32_t {
    None = 0,
    Loading = 1,
    LoadFailedFinal = 2,
    LoadFailed = 3,
    NewerVersion = 4,
    Unused = 5,
    SharingOne = 6,
    ShareFailed = 7,
    LinkShown = 8,
    SharingSeveral = 9,
};

enum class SharedStateDialogItem : std::int32_t {
    OKButton = 0,
    CancelButton = 1,
    ExtraButton = 2,
    Title = 3,
    Message = 4,
};

// The buttons of the share dialog, as handleButton hears them.
enum class SharedStateDialogButton : std::int32_t {
    // Also Retry and Yes.
    OK = 0,
    // Also Copy URL, No and the single OK of LoadFailedFinal.
    Cancel = 1,
    Extra = 2,
};

// How a modal run of the share dialog or the share manager's link prompt
// ended: the modal frame's results.
enum class SharedStateDialogResult : std::int32_t {
    Accepted = 1,
    Declined = 2,
    Cancelled = 3,
};

// The mode logic of the share dialog, apart from its window: setMode sets
// each item's text, enabled and shown flags by the mode, handleButton
// decides what a press does. The manager calls back only through the three
// handlers. Main thread only.
class cSharedStateDialogBase : public virtual zemCore::cErrorProducer {
public:
    using Handler = std::function<void()>;

    ~cSharedStateDialogBase() override;

    // Stores both, then sets the items as the mode asks.
    virtual void setMode(SharedStateDialogMode mode, const zemCore::cString& message);
    virtual bool isDisplayable() const = 0;
    virtual void display() = 0;
    // True accepts, false cancels.
    virtual void endDialog(bool accepted) = 0;
    virtual SharedStateDialogResult runModal() = 0;
    virtual void setItemText(SharedStateDialogItem item, const zemCore::cString& text) = 0;
    virtual void setItemEnabled(SharedStateDialogItem item, bool enabled) = 0;
    virtual void setItemShown(SharedStateDialogItem item, bool shown) = 0;

    void handleButton(SharedStateDialogButton button);

    void setState(std::shared_ptr<cState> state) { mState = std::move(state); }
    const std::shared_ptr<cState>& getState() const { return mState; }
    SharedStateDialogMode getMode() const { return mMode; }
    const zemCore::cString& getMessage() const { return mMessage; }
    void setCancelHandler(Handler handler) { mCancelHandler = std::move(handler); }
    void setRetryHandler(Handler handler) { mRetryHandler = std::move(handler); }
    void setUpdateHandler(Handler handler) { mUpdateHandler = std::move(handler); }

private:
    std::shared_ptr<cState> mState;
    SharedStateDialogMode mMode = SharedStateDialogMode::None;
    zemCore::cString mMessage;
    Handler mCancelHandler;
    Handler mRetryHandler;
    Handler mUpdateHandler;
};

}  // namespace Lumivor
