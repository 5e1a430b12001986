/*
 * Checks text passing between the clipboard under test and other X programs, in both directions,
 * whole and in pieces. To fetch our text, request() asks for it on `other`, and otherEvent() keeps
 * our display running until the answer is there. To read a foreign text, paste() holds the test's
 * thread, so the foreign owners serve from threads and connections of their own. idle() follows
 * each change of owner so that our display learns of it before the test goes on. The test of
 * deadlines moves a manual message clock instead of waiting.
 */
#include "host/window/x11/tests/smoke/X11TestSupport.h"

#include "host/text/utf.h"
#include "host/time/clock.h"
#include "host/window/messages.h"
#include "host/window/clipboard.h"

#include <X11/Xatom.h>

#include <poll.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <future>
#include <optional>
#include <string>
#include <thread>

using namespace host;
using host::x11test::cX11Test;

namespace {

// Another program that owns the clipboard, on a thread and connection of
// its own: it answers UTF8_STRING and TARGETS, or nothing at all.
class cOtherOwner {
public:
    // Owns the selection once the constructor returns: XSync waits for the server before the
    // thread starts, and from then on the connection is the thread's until it is joined.
    cOtherOwner(const std::string& displayName, std::string text, bool answers)
        : mText(std::move(text)), mAnswers(answers) {
        mDisplay = XOpenDisplay(displayName.c_str());
        mWindow = XCreateSimpleWindow(mDisplay, DefaultRootWindow(mDisplay), 0, 0, 1, 1, 0, 0, 0);
        XSetSelectionOwner(mDisplay, XInternAtom(mDisplay, "CLIPBOARD", False), mWindow, CurrentTime);
        XSync(mDisplay, False);
        mThread = std::thread([this] { serve(); });
    }
    ~cOtherOwner() {
        // The thread still uses the connection, so it is joined before the close; it sees the flag
        // after about one poll of 20 ms. Closing also gives up the selection.
        mStop = true;
        mThread.join();
        XCloseDisplay(mDisplay);
    }

private:
    void serve() {
        const Atom utf8 = XInternAtom(mDisplay, "UTF8_STRING", False);
        const Atom targets = XInternAtom(mDisplay, "TARGETS", False);
        while (!mStop) {
            // A guard against hanging, not a delay: it ends as soon as asked.
            pollfd watched{ConnectionNumber(mDisplay), POLLIN, 0};
            // XPending is asked even when poll ran out, because Xlib may have read events into its
            // queue already, where poll cannot see them.
            poll(&watched, 1, 20);
            while (XPending(mDisplay) > 0) {
                XEvent event;
                XNextEvent(mDisplay, &event);
                // A silent owner still takes the request off its queue; the requestor just never
                // hears of it.
                if (event.type != SelectionRequest || !mAnswers)
                    continue;
                const auto& request = event.xselectionrequest;
                XEvent answer{};
                answer.xselection.type = SelectionNotify;
                answer.xselection.requestor = request.requestor;
                answer.xselection.selection = request.selection;
                answer.xselection.target = request.target;
                answer.xselection.property = request.property;
                // The data goes into the requestor's property before the notification goes out,
                // since the requestor may read as soon as it is told.
                if (request.target == utf8) {
                    XChangeProperty(mDisplay, request.requestor, request.property, utf8, 8, PropModeReplace,
                                    reinterpret_cast<const unsigned char*>(mText.data()),
                                    static_cast<int>(mText.size()));
                } else if (request.target == targets) {
                    const long offered[] = {static_cast<long>(targets), static_cast<long>(utf8)};
                    XChangeProperty(mDisplay, request.requestor, request.property, XA_ATOM, 32, PropModeReplace,
                                    reinterpret_cast<const unsigned char*>(offered), 2);
                } else {
                    // A notification without a property is how a selection owner refuses.
                    answer.xselection.property = None;
                }
                XSendEvent(mDisplay, request.requestor, False, NoEventMask, &answer);
                XFlush(mDisplay);
            }
        }
    }

    Display* mDisplay = nullptr;
    Window mWindow = 0;
    std::string mText;
    bool mAnswers;
    std::atomic<bool> mStop{false};
    std::thread mThread;
};

// Another program that owns the clipboard and answers UTF8_STRING in pieces
// (INCR) of `piece` bytes, `count` of them, then the empty end; each piece
// moves the message clock on by `step`. Every other target is refused.
class cPiecesOwner {
public:
    // `clock` is kept by reference and moved on from the owner's thread, so it must outlive the
    // owner.
    cPiecesOwner(const std::string& displayName, std::size_t piece, int count, host::cManualClock& clock,
                 host::cClock::Duration step)
        : mPiece(piece, 'x'), mCount(count), mClock(clock), mStep(step) {
        mDisplay = XOpenDisplay(displayName.c_str());
        mWindow = XCreateSimpleWindow(mDisplay, DefaultRootWindow(mDisplay), 0, 0, 1, 1, 0, 0, 0);
        XSetSelectionOwner(mDisplay, XInternAtom(mDisplay, "CLIPBOARD", False), mWindow, CurrentTime);
        XSync(mDisplay, False);
        mThread = std::thread([this] { serve(); });
    }
    ~cPiecesOwner() {
        mStop = true;
        mThread.join();
        XCloseDisplay(mDisplay);
    }

    // Pieces written so far, the empty end included: a full transfer of 30 ends at 31. A new
    // request does not set it back, so an owner is good for one whole transfer.
    std::atomic<int> sent{0};

private:
    void serve() {
        const Atom utf8 = XInternAtom(mDisplay, "UTF8_STRING", False);
        const Atom incr = XInternAtom(mDisplay, "INCR", False);
        Window requestor = None;
        Atom property = None;
        while (!mStop) {
            // A guard against hanging, not a delay: it ends as soon as asked.
            pollfd watched{ConnectionNumber(mDisplay), POLLIN, 0};
            poll(&watched, 1, 20);
            while (XPending(mDisplay) > 0) {
                XEvent event;
                XNextEvent(mDisplay, &event);
                if (event.type == SelectionRequest && event.xselectionrequest.target != utf8) {
                    const auto& request = event.xselectionrequest;
                    XEvent answer{};
                    answer.xselection.type = SelectionNotify;
                    answer.xselection.requestor = request.requestor;
                    answer.xselection.selection = request.selection;
                    answer.xselection.target = request.target;
                    answer.xselection.property = None;
                    XSendEvent(mDisplay, request.requestor, False, NoEventMask, &answer);
                } else if (event.type == SelectionRequest) {
                    const auto& request = event.xselectionrequest;
                    requestor = request.requestor;
                    property = request.property;
                    // Selected before the requestor is told, so that its first deletion is not
                    // missed. Event masks are per client, so the requestor's own stays as it was.
                    XSelectInput(mDisplay, requestor, PropertyChangeMask);
                    // The announcement carries the total size, 16 * 30 = 480 bytes for instance,
                    // from which a reader can refuse early.
                    const long size = static_cast<long>(mPiece.size()) * mCount;
                    XChangeProperty(mDisplay, requestor, property, incr, 32, PropModeReplace,
                                    reinterpret_cast<const unsigned char*>(&size), 1);
                    XEvent answer{};
                    answer.xselection.type = SelectionNotify;
                    answer.xselection.requestor = requestor;
                    answer.xselection.selection = request.selection;
                    answer.xselection.target = request.target;
                    answer.xselection.property = property;
                    XSendEvent(mDisplay, requestor, False, NoEventMask, &answer);
                } else if (event.type == PropertyNotify && event.xproperty.window == requestor &&
                           event.xproperty.atom == property && event.xproperty.state == PropertyDelete &&
                           sent <= mCount) {
                    // Each deletion of the property asks for the next piece. With a count of 30,
                    // deletions 1 to 30 bring full pieces, deletion 31 the empty one that ends the
                    // transfer, and later ones nothing.
                    const bool last = sent == mCount;
                    XChangeProperty(mDisplay, requestor, property, utf8, 8, PropModeReplace,
                                    reinterpret_cast<const unsigned char*>(mPiece.data()),
                                    last ? 0 : static_cast<int>(mPiece.size()));
                    ++sent;
                    // Moved before XFlush sends the piece, so whoever reads piece n finds the
                    // clock at least n steps on.
                    mClock.advance(mStep);
                }
                XFlush(mDisplay);
            }
        }
    }

    Display* mDisplay = nullptr;
    Window mWindow = 0;
    std::string mPiece;
    int mCount;
    host::cManualClock& mClock;
    host::cClock::Duration mStep;
    std::atomic<bool> mStop{false};
    std::thread mThread;
};

// Plays the requesting program on `other`, with a window whose properties receive the answers. Its
// take(Atom) hides the base's take(UINT), so a test here that wants logged messages has to name
// cX11Test::take.
class cX11ClipboardTest : public cX11Test {
protected:
    void SetUp() override {
        cX11Test::SetUp();
        // A skip or failure in the base only ends the base's SetUp; `other` may then be null.
        if (IsSkipped() || HasFatalFailure())
            return;
        mRequestor = XCreateSimpleWindow(other, DefaultRootWindow(other), 0, 0, 1, 1, 0, 0, 0);
        XSelectInput(other, mRequestor, PropertyChangeMask);
    }

    // The next event of the other connection that `wanted` accepts, our
    // display serving in between.
    template <typename Accept>
    std::optional<XEvent> otherEvent(Accept wanted) {
        // Bounded by rounds, so that a missing answer ends in nullopt and not in a hang; the
        // message clock plays no part in the count.
        for (int round = 0; round < 1000; ++round) {
            idle();
            while (XPending(other) > 0) {
                XEvent event;
                XNextEvent(other, &event);
                // Events not wanted are dropped for good, so waits must follow the order in which
                // the events come.
                if (wanted(event))
                    return event;
            }
        }
        return std::nullopt;
    }

    // The other program asks for our clipboard as `target`.
    std::optional<std::string> request(const char* target, bool& inPieces) {
        const Atom property = atom("OTHER_SELECTION");
        XConvertSelection(other, atom("CLIPBOARD"), atom(target), property, mRequestor, CurrentTime);
        const auto notified = otherEvent([&](const XEvent& event) { return event.type == SelectionNotify; });
        if (!notified || notified->xselection.property == None)
            return std::nullopt;
        // Reading deletes the property. For an INCR answer that deletion is also what asks for the
        // first piece.
        auto [type, bytes] = take(property);
        inPieces = type == atom("INCR");
        if (!inPieces)
            return bytes;
        std::string whole;
        for (;;) {
            const auto next = otherEvent([&](const XEvent& event) {
                return event.type == PropertyNotify && event.xproperty.window == mRequestor &&
                       event.xproperty.state == PropertyNewValue;
            });
            if (!next)
                return std::nullopt;
            const auto piece = take(property).second;
            if (piece.empty())
                return whole;
            whole += piece;
        }
    }

    std::pair<Atom, std::string> take(Atom property) {
        Atom type = None;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        std::string bytes;
        // The length counts 4-byte units, so this covers close to 2 GiB and the property comes in
        // one read; the server deletes it only when nothing of it is left over.
        XGetWindowProperty(other, mRequestor, property, 0, 0x1FFFFFFF, True, AnyPropertyType, &type, &format,
                           &count, &after, &data);
        if (data != nullptr) {
            // Format 32 arrives as longs: five atoms make 40 bytes where a long has 8.
            bytes.assign(reinterpret_cast<const char*>(data), format == 8 ? count : count * sizeof(long));
            XFree(data);
        }
        return {type, bytes};
    }

    static void copy(std::u16string_view text) {
        ASSERT_TRUE(openClipboard(nullptr));
        emptyClipboard();
        // The extra unit stays zero and ends the text: the four letters of "ours" make a block of
        // 10 bytes.
        std::vector<std::byte> block((text.size() + 1) * 2);
        std::memcpy(block.data(), text.data(), text.size() * 2);
        setClipboardData(CF_UNICODETEXT, block);
        closeClipboard();
    }

    static std::optional<std::u16string> paste() {
        EXPECT_TRUE(openClipboard(nullptr));
        const auto block = getClipboardData(CF_UNICODETEXT);
        closeClipboard();
        if (!block)
            return std::nullopt;
        std::u16string text(block->size() / 2, u'\0');
        std::memcpy(text.data(), block->data(), text.size() * 2);
        // The block may go on after the terminator; without one, find gives npos and the whole
        // block counts.
        return text.substr(0, text.find(u'\0'));
    }

    // The other program asks for our clipboard as `target` into `property`
    // and reads the answer's type (INCR for a text in pieces) without
    // deleting it, which would ask for the first piece.
    std::optional<Atom> announced(const char* target, const char* property) {
        XConvertSelection(other, atom("CLIPBOARD"), atom(target), atom(property), mRequestor, CurrentTime);
        const auto notified = otherEvent([&](const XEvent& event) { return event.type == SelectionNotify; });
        if (!notified || notified->xselection.property == None)
            return std::nullopt;
        Atom type = None;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        // Reads one unit with deletion off, which is enough to learn the type and leaves the
        // transfer waiting.
        XGetWindowProperty(other, mRequestor, atom(property), 0, 1, False, AnyPropertyType, &type, &format, &count,
                           &after, &data);
        if (data != nullptr)
            XFree(data);
        return type;
    }

    Window mRequestor = 0;
};

TEST_F(cX11ClipboardTest, OurTextReachesOtherProgramsInEveryForm) {
    copy(u"Schädel ∑");
    idle();
    bool inPieces = false;
    EXPECT_EQ(request("UTF8_STRING", inPieces), std::optional<std::string>("Schädel ∑"));
    EXPECT_EQ(request("text/plain;charset=utf-8", inPieces), std::optional<std::string>("Schädel ∑"));
    // Latin-1 has ä as E4 but no ∑, hence the question mark. The literal is split because the
    // escape would take the d and e after it as further hex digits.
    EXPECT_EQ(request("STRING", inPieces), std::optional<std::string>("Sch\xE4" "del ?"));
    const auto targets = request("TARGETS", inPieces);
    ASSERT_TRUE(targets);
    EXPECT_EQ(targets->size(), 5 * sizeof(long));
    EXPECT_FALSE(request("image/png", inPieces)) << "refused";

    // 300 KB: more than one request carries, so in pieces.
    std::u16string big(300 * 1024, u'x');
    // A last character of its own shows that the tail arrived, not just the right number of bytes.
    big.back() = u'!';
    copy(big);
    idle();
    const auto received = request("UTF8_STRING", inPieces);
    EXPECT_TRUE(inPieces);
    ASSERT_TRUE(received);
    EXPECT_EQ(received->size(), big.size());
    EXPECT_EQ(received->back(), '!');
}

TEST_F(cX11ClipboardTest, AnotherProgramsTextIsReadAndASilentOwnerGivesNothing) {
    // Our own text is there first, so that a read which fell back on it would show.
    copy(u"ours");
    idle();
    {
        cOtherOwner owner(XDisplayString(other), "Knochen ü", true);
        idle();
        EXPECT_TRUE(isClipboardFormatAvailable(CF_UNICODETEXT));
        EXPECT_EQ(paste(), std::optional<std::u16string>(u"Knochen ü"));
    }
    {
        // Owns the clipboard and never answers: the read gives up.
        cOtherOwner owner(XDisplayString(other), "never", false);
        idle();
        EXPECT_FALSE(paste());
        EXPECT_FALSE(isClipboardFormatAvailable(CF_UNICODETEXT));
    }
}

// A paste in pieces ends at its deadline, however fast the pieces come, or
// at its size, and a transfer whose requestor stops asking for pieces is
// dropped.
TEST_F(cX11ClipboardTest, TransfersInPiecesEndAtTheirDeadlines) {
    const auto clock = std::make_shared<host::cManualClock>();
    host::setMessageClock(clock);
    // A shared_ptr runs its deleter even for a null pointer, so the manual clock is taken out
    // however the test ends, a failed ASSERT included.
    const std::shared_ptr<void> restore(nullptr, [](void*) { host::setMessageClock(nullptr); });
    {
        // A piece a second for 30 seconds: the paste gives up at 10.
        cPiecesOwner owner(XDisplayString(other), 16, 30, *clock, std::chrono::seconds(1));
        idle();
        EXPECT_FALSE(paste());
        // At a second a piece the tenth brings the clock to 10; the eleventh allows for one more
        // already asked for.
        EXPECT_LE(owner.sent, 11);
    }
    {
        // Announced as more than 64 MiB: refused at the announcement (whose
        // deletion, and the next request's, each still bring a piece).
        cPiecesOwner owner(XDisplayString(other), 16, 5'000'000, *clock, std::chrono::milliseconds(1));
        // 16 * 5,000,000 is 80,000,000 bytes, above 64 MiB (67,108,864). The step of 1 ms keeps
        // the deadline far off, so it is the size that has to end this paste.
        idle();
        EXPECT_FALSE(paste());
        EXPECT_LE(owner.sent, 2);
    }
    {
        // Within the time: the whole text.
        cPiecesOwner owner(XDisplayString(other), 16, 30, *clock, std::chrono::milliseconds(100));
        // Thirty pieces and the empty end take 3.1 seconds on the clock, well inside the limit of
        // 10.
        idle();
        EXPECT_EQ(paste(), std::optional<std::u16string>(std::u16string(16 * 30, u'x')));
    }

    std::u16string big(300 * 1024, u'x');
    copy(big);
    idle();
    // Announced, then never taken: once the requestor has kept its property
    // past the deadline the transfer is gone, and deleting the property later
    // brings no piece. The next request comes after the deletion, so its
    // answer comes after any piece would.
    EXPECT_EQ(announced("UTF8_STRING", "STALLED"), std::optional<Atom>(atom("INCR")));
    clock->advance(std::chrono::seconds(11));
    XDeleteProperty(other, mRequestor, atom("STALLED"));
    XConvertSelection(other, atom("CLIPBOARD"), atom("TARGETS"), atom("LATER"), mRequestor, CurrentTime);
    bool piece = false;
    const auto notified = otherEvent([&](const XEvent& event) {
        // otherEvent offers each event to this predicate, so a stray piece is noted on the way to
        // the notification that ends the wait.
        if (event.type == PropertyNotify && event.xproperty.atom == atom("STALLED") &&
            event.xproperty.state == PropertyNewValue)
            piece = true;
        return event.type == SelectionNotify;
    });
    EXPECT_TRUE(notified);
    EXPECT_FALSE(piece);
    // A transfer taken in time still comes whole.
    bool inPieces = false;
    const auto received = request("UTF8_STRING", inPieces);
    EXPECT_TRUE(inPieces);
    ASSERT_TRUE(received);
    EXPECT_EQ(received->size(), big.size());
}

}  // namespace
