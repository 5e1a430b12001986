#include "host/window/x11/detail/sX11State.h"
#include "host/window/x11/x11Selection.h"

#include "host/process/threads.h"
#include "host/text/utf.h"
#include "host/window/messages.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <poll.h>

#include <algorithm>
#include <chrono>

namespace host::x11 {

namespace {

// How long a read waits for another program, on the message clock.
constexpr auto kAnswerTime = std::chrono::seconds(1);
// The most a paste takes, in bytes and in time from its request: the
// display's thread reads it and serves nothing else meanwhile.
constexpr std::size_t kLargestPaste = std::size_t{64} << 20;
constexpr auto kPasteTime = std::chrono::seconds(10);
// A transfer we serve in pieces is dropped when its requestor has not asked
// for the next piece this long: one that never deletes its property would
// keep a copy of the text for ever.
constexpr auto kServedPieceTime = std::chrono::seconds(10);

// The most one property change may carry: the server's limit less the
// request's own header.
std::size_t pieceLimit(sX11State& state) {
    return static_cast<std::size_t>(XMaxRequestSize(state.display)) * 4 - 100;
}

struct sProperty {
    XId type = None;
    int format = 0;
    std::string bytes;
};

// At most kLargestPaste bytes; a larger value reads as none (type None).
sProperty takeProperty(sX11State& state, XId window, XId property) {
    sProperty read;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    Atom type = None;
    if (XGetWindowProperty(state.display, window, property, 0, kLargestPaste / 4, True, AnyPropertyType, &type,
                           &read.format, &count, &after, &data) != Success)
        return read;
    if (after > 0) {
        if (data != nullptr)
            XFree(data);
        return read;
    }
    read.type = type;
    if (data != nullptr) {
        // 32-bit items come as longs.
        const std::size_t size = read.format == 32 ? count * sizeof(long) : count * static_cast<std::size_t>(read.format / 8);
        read.bytes.assign(reinterpret_cast<const char*>(data), size);
        XFree(data);
    }
    return read;
}

// Waits for an event of our clipboard window that `wanted` accepts, serving
// every other event meanwhile; false when the message clock passed the
// deadline first.
template <typename Accept>
bool awaitEvent(sX11State& state, XEvent& event, cClock::TimePoint deadline, Accept wanted) {
    const auto clock = messageClock();
    for (;;) {
        while (XPending(state.display) > 0) {
            XNextEvent(state.display, &event);
            if (wanted(event))
                return true;
            handleEvent(state, event);
        }
        const auto left = deadline - clock->now();
        if (left <= cClock::Duration::zero())
            return false;
        pollfd watched{ConnectionNumber(state.display), POLLIN, 0};
        poll(&watched, 1,
             static_cast<int>(std::max<std::int64_t>(
                 1, std::chrono::ceil<std::chrono::milliseconds>(left).count())));
    }
}

// The selection converted to `target` into our window's property; none when
// the owner refuses or (`late`) does not answer in time.
std::optional<sProperty> convert(sX11State& state, XId target, bool& late) {
    late = false;
    const auto& atoms = state.atoms;
    XDeleteProperty(state.display, state.clipboardWindow, atoms.lumivorSelection);
    XConvertSelection(state.display, atoms.clipboard, target, atoms.lumivorSelection, state.clipboardWindow,
                      CurrentTime);
    XFlush(state.display);
    const auto clock = messageClock();
    const auto pasteDeadline = clock->now() + kPasteTime;
    auto deadline = clock->now() + kAnswerTime;
    XEvent event;
    if (!awaitEvent(state, event, deadline, [&](const XEvent& each) {
            return each.type == SelectionNotify && each.xselection.requestor == state.clipboardWindow;
        })) {
        late = true;
        return std::nullopt;
    }
    if (event.xselection.property == None)
        return std::nullopt;
    auto first = takeProperty(state, state.clipboardWindow, atoms.lumivorSelection);
    if (first.type != atoms.incr)
        return first;
    // The announced size is the least the transfer holds.
    if (first.format == 32 && first.bytes.size() >= sizeof(long) &&
        static_cast<unsigned long>(*reinterpret_cast<const long*>(first.bytes.data())) > kLargestPaste)
        return std::nullopt;
    // In pieces: each new value of the property is the next one, an empty
    // one the end; deleting it (in takeProperty) asks for the next. The
    // whole is bounded in size and time, however fast the pieces come.
    sProperty whole;
    for (;;) {
        if (clock->now() >= pasteDeadline) {
            late = true;
            return std::nullopt;
        }
        deadline = std::min(clock->now() + kAnswerTime, pasteDeadline);
        if (!awaitEvent(state, event, deadline, [&](const XEvent& each) {
                return each.type == PropertyNotify && each.xproperty.window == state.clipboardWindow &&
                       each.xproperty.atom == atoms.lumivorSelection && each.xproperty.state == PropertyNewValue;
            })) {
            late = true;
            return std::nullopt;
        }
        auto piece = takeProperty(state, state.clipboardWindow, atoms.lumivorSelection);
        if (piece.type == None || whole.bytes.size() + piece.bytes.size() > kLargestPaste)
            return std::nullopt;
        if (piece.bytes.empty())
            return whole;
        whole.type = piece.type;
        whole.format = piece.format;
        whole.bytes += piece.bytes;
    }
}

void reply(sX11State& state, const XSelectionRequestEvent& request, XId property) {
    XEvent answer{};
    answer.xselection.type = SelectionNotify;
    answer.xselection.display = state.display;
    answer.xselection.requestor = request.requestor;
    answer.xselection.selection = request.selection;
    answer.xselection.target = request.target;
    answer.xselection.property = property;
    answer.xselection.time = request.time;
    XSendEvent(state.display, request.requestor, False, NoEventMask, &answer);
}

}  // namespace

cX11Clipboard::cX11Clipboard(sX11State& state) : mState(state) {}

void cX11Clipboard::offer(std::optional<std::u16string> text) {
    {
        std::lock_guard held(mLock);
        mPending = std::move(text);
        mHasPending = true;
    }
    // The display's thread takes the selection; it may be asleep.
    postThreadMessage(mState.thread, WM_NULL, 0, 0);
}

bool cX11Clipboard::ownedElsewhere() {
    if (currentThreadId() != mState.thread)
        return false;
    const Window owner = XGetSelectionOwner(mState.display, mState.atoms.clipboard);
    return owner != None && owner != mState.clipboardWindow;
}

std::optional<std::u16string> cX11Clipboard::readText() {
    if (currentThreadId() != mState.thread)
        return std::nullopt;
    bool late = false;
    if (const auto utf8 = convert(mState, mState.atoms.utf8String, late); utf8 && utf8->format == 8)
        return utf8ToUtf16(utf8->bytes);
    // Only an owner that refused UTF-8 is asked again: a silent one had its
    // time.
    if (late)
        return std::nullopt;
    if (const auto latin1 = convert(mState, XA_STRING, late); latin1 && latin1->format == 8)
        return textOfLatin1(latin1->bytes);
    return std::nullopt;
}

bool cX11Clipboard::hasText() {
    if (currentThreadId() != mState.thread)
        return false;
    bool late = false;
    const auto targets = convert(mState, mState.atoms.targets, late);
    if (!targets || targets->format != 32)
        return false;
    const auto* atoms = reinterpret_cast<const long*>(targets->bytes.data());
    const auto count = targets->bytes.size() / sizeof(long);
    return std::any_of(atoms, atoms + count, [&](long atom) {
        return static_cast<XId>(atom) == mState.atoms.utf8String || static_cast<XId>(atom) == XA_STRING;
    });
}

void cX11Clipboard::sync() {
    std::optional<std::u16string> text;
    {
        std::lock_guard held(mLock);
        if (!mHasPending)
            return;
        text = std::move(mPending);
        mHasPending = false;
    }
    mOffered = std::move(text);
    const auto& atoms = mState.atoms;
    if (mOffered) {
        mOwnedSince = mState.lastUserTime;
        XSetSelectionOwner(mState.display, atoms.clipboard, mState.clipboardWindow, mOwnedSince);
    } else if (XGetSelectionOwner(mState.display, atoms.clipboard) == mState.clipboardWindow) {
        XSetSelectionOwner(mState.display, atoms.clipboard, None, mState.lastUserTime);
    }
}

void cX11Clipboard::onSelectionClear() {
    mOffered.reset();
    for (const sTransfer& transfer : mTransfers)
        XSelectInput(mState.display, transfer.requestor, NoEventMask);
    mTransfers.clear();
}

void cX11Clipboard::dropStalledTransfers() {
    const auto now = messageClock()->now();
    std::erase_if(mTransfers, [&](const sTransfer& transfer) {
        if (transfer.deadline > now)
            return false;
        XSelectInput(mState.display, transfer.requestor, NoEventMask);
        return true;
    });
}

void cX11Clipboard::onSelectionRequest(const XEvent& event) {
    dropStalledTransfers();
    const auto& request = event.xselectionrequest;
    const auto& atoms = mState.atoms;
    // Clients of old name no property: the target is the property then.
    const XId property = request.property != None ? request.property : request.target;
    if (!mOffered || request.selection != atoms.clipboard) {
        reply(mState, request, None);
        return;
    }
    XId type = request.target;
    int format = 8;
    std::string bytes;
    if (request.target == atoms.targets) {
        const long targets[] = {static_cast<long>(atoms.targets), static_cast<long>(atoms.timestamp),
                                static_cast<long>(atoms.utf8String), static_cast<long>(atoms.textPlainUtf8),
                                static_cast<long>(XA_STRING)};
        type = XA_ATOM;
        format = 32;
        bytes.assign(reinterpret_cast<const char*>(targets), sizeof targets);
    } else if (request.target == atoms.timestamp) {
        const long time = static_cast<long>(mOwnedSince);
        type = XA_INTEGER;
        format = 32;
        bytes.assign(reinterpret_cast<const char*>(&time), sizeof time);
    } else if (request.target == atoms.utf8String || request.target == atoms.textPlainUtf8) {
        bytes = utf16ToUtf8(*mOffered);
    } else if (request.target == XA_STRING) {
        bytes = latin1Of(*mOffered);
    } else {
        reply(mState, request, None);
        return;
    }
    const std::size_t itemSize = format == 32 ? sizeof(long) : 1;
    if (bytes.size() > pieceLimit(mState)) {
        // Too big for one request: announced with its size, then piece by
        // piece as the requestor deletes each.
        const long size = static_cast<long>(bytes.size());
        XSelectInput(mState.display, request.requestor, PropertyChangeMask);
        XChangeProperty(mState.display, request.requestor, property, atoms.incr, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&size), 1);
        mTransfers.push_back(sTransfer{request.requestor, property, type, format, std::move(bytes), 0,
                                       messageClock()->now() + kServedPieceTime});
    } else {
        XChangeProperty(mState.display, request.requestor, property, type, format, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(bytes.data()),
                        static_cast<int>(bytes.size() / itemSize));
    }
    reply(mState, request, property);
}

bool cX11Clipboard::onPropertyDeleted(XId window, XId property) {
    dropStalledTransfers();
    const auto transfer = std::find_if(mTransfers.begin(), mTransfers.end(), [&](const sTransfer& each) {
        return each.requestor == window && each.property == property;
    });
    if (transfer == mTransfers.end())
        return false;
    const std::size_t piece = nextPiece(transfer->bytes.size(), transfer->sent, pieceLimit(mState));
    XChangeProperty(mState.display, window, property, transfer->type, transfer->format, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(transfer->bytes.data() + transfer->sent),
                    static_cast<int>(piece));
    transfer->sent += piece;
    transfer->deadline = messageClock()->now() + kServedPieceTime;
    if (piece == 0) {
        XSelectInput(mState.display, window, NoEventMask);
        mTransfers.erase(transfer);
    }
    return true;
}

}  // namespace host::x11
