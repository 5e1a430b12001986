#pragma once

namespace zemCore {

// Something that runs on past the call that began it and that a caller can
// wait for until it has ended: a started process, say. Who may wait, and on
// which thread, is each implementation's to say.
class cWaitable {
public:
    // Blocks until the thing has ended.
    virtual void wait() = 0;
    virtual ~cWaitable() = default;
};

}  // namespace zemCore
