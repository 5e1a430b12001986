/*
 * Lets tests watch what a component tree asks of its peers. A scope object installs a factory;
 * when a component creates its peer, the factory works out a name, logs the creation and hands
 * back a peer holding that name and the factory's own log. Calls recorded by these peers land in
 * that one log, so a test sees their order across components. The test components lead back to
 * their peer, through which a test plays the native side: giving a window and DPI, or changing
 * size limits and insets.
 */
#pragma once

// Components and peers for tests of the component tree without a window
// system: a factory whose peers write what the components ask of them into
// one log, and the smallest concrete component and container.

#include "ui/cComponent.h"
#include "ui/cContainer.h"
#include "ui/views/cGraphicsView3D.h"
#include "ui/views/cGraphicsView2D.h"
#include "ui/windows/cAboutWindow.h"
#include "ui/windows/cFrame.h"
#include "ui/windows/cNativeAboutWindow.h"
#include "ui/cNativeComponent.h"
#include "ui/windows/cPopupWindow.h"
#include "ui/dialogs/cModalFrame.h"
#include "ui/dialogs/cModalFramePeer.h"
#include "ui/cNativeContainer.h"
#include "ui/cNativePeerFactory.h"
#include "ui/menus/cMenu.h"
#include "ui/widgets/cBackgroundPanel.h"
#include "ui/widgets/cButton.h"
#include "ui/widgets/cCheckBox.h"
#include "ui/widgets/cCircularColorButton.h"
#include "ui/widgets/cGroupPanel.h"
#include "ui/widgets/cImageButton.h"
#include "ui/widgets/cImageToggleButton.h"
#include "ui/widgets/cLabel.h"
#include "ui/widgets/cPanel.h"
#include "ui/widgets/cProgressBar.h"
#include "ui/widgets/cRadioButton.h"
#include "ui/widgets/cSearchField.h"
#include "ui/widgets/cSeparator.h"
#include "ui/widgets/cSlider.h"
#include "ui/widgets/cTextField.h"

#include "canvas/cD2DGraphics2D.h"
#include "core/cExceptionBase.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zemUITest {

using namespace zemUI;

// The name a test gives a component, which its peer writes into the log.
class cTestNamed {
public:
    // Makes the class polymorphic, which nameOf needs for the dynamic_cast that finds it from a
    // cComponent pointer.
    virtual ~cTestNamed() = default;
    // Read once, when the peer is made; a later change does not reach the log.
    std::string testName;
};

// Peers write one line per call: "<name> <call>".
using tPeerLog = std::vector<std::string>;

// Written over its base so that component and container peers share one set of overrides. The two
// instantiations are separate types: a container peer is not a cRecordingPeer.
template <typename Base>
class cRecordingPeerT : public Base {
public:
    cRecordingPeerT(std::string name, std::shared_ptr<tPeerLog> log) : mName(std::move(name)), mLog(std::move(log)) {}

    void repaintRect(const sRepaintBox& box) override {
        write("repaintRect " + std::to_string(box.left) + " " + std::to_string(box.top) + " " +
              std::to_string(box.right) + " " + std::to_string(box.bottom));
    }
    void repaint() override { write("repaint"); }
    void repaintNow() override { write("repaintNow"); }
    void requestFocus() override { write("requestFocus"); }
    float getScaleFactor() const override {
        // Throws until giveWindow has been called, while getWindowDpi answers 96 in that state.
        // Afterwards a DPI of 144 gives 144 / 96 = 1.5.
        if (!mWindow) throw zemCore::cExceptionBase(u"Can't access monitor scale until window is displayable");
        return static_cast<float>(mDpi) / 96.0f;
    }
    host::HWND getNativeWindow() const override { return mWindow; }
    unsigned getWindowDpi() const override { return mWindow ? mDpi : 96; }
    void showPopupMenu(std::shared_ptr<cMenu> menu, const Point2<int>& at) override {
        write("showPopupMenu " + menu->getText().toStdString() + " " + std::to_string(at.x) + " " +
              std::to_string(at.y));
    }

    // A stand-in handle: compared, never used.
    void giveWindow(unsigned dpi) {
        // One token per instantiation, so all component peers share one handle and all container
        // peers another: the handle shows that a window is there, not whose it is. Calling again
        // only changes the DPI.
        static int token;
        mWindow = reinterpret_cast<host::HWND>(&token);
        mDpi = dpi;
    }
    void changeNativeMaximumSize(const Dimension2<int>& size) { this->setNativeMaximumSize(size); }
    void changeNativeMinimumSize(const Dimension2<int>& size) { this->setNativeMinimumSize(size); }

protected:
    void write(const std::string& call) { mLog->push_back(mName + " " + call); }

private:
    std::string mName;
    // Shared with the factory and its other peers, so the log stays alive while any of them does.
    std::shared_ptr<tPeerLog> mLog;
    host::HWND mWindow = nullptr;
    unsigned mDpi = 96;
};

using cRecordingPeer = cRecordingPeerT<cNativeComponent>;

class cRecordingContainerPeer : public cRecordingPeerT<cNativeContainer> {
public:
    using cRecordingPeerT<cNativeContainer>::cRecordingPeerT;
    void changeNativeInsets(const Inset<int>& insets) { setNativeInsets(insets); }
};

// A text field's peer, which also records the completion refreshes asked of it.
class cRecordingTextFieldPeer : public cRecordingPeer, public cTextFieldPeer {
public:
    using cRecordingPeer::cRecordingPeer;
    void refreshCompletions() override { write("refreshCompletions"); }
};

// The about window's peer also writes what the window asks of it directly.
class cRecordingAboutWindowPeer : public cRecordingContainerPeer, public cNativeAboutWindow {
public:
    using cRecordingContainerPeer::cRecordingContainerPeer;
    void enableWindow() override { write("enableWindow"); }
    void setShownInTaskbar(bool shown) override { write(std::string("taskbar ") + (shown ? "1" : "0")); }
    void bringToFront() override { write("bringToFront"); }
};

// A modal frame's peer closes the frame (it stops being displayable) when
// the close request goes through, as the native window does, and runs the
// test's loop body as its nested loop; the body may run other frames.
class cRecordingModalFramePeer : public cRecordingContainerPeer, public cModalFramePeer {
public:
    cRecordingModalFramePeer(std::string name, std::shared_ptr<tPeerLog> log, std::shared_ptr<cModalFrame> frame)
        : cRecordingContainerPeer(std::move(name), std::move(log)), mFrame(frame) {
        // Connects with a bare this, so the destructor has to disconnect while the frame still
        // exists. The frame must not be null here.
        frame->closeRequestedChanged.connect(this, &cRecordingModalFramePeer::onCloseRequested);
    }
    ~cRecordingModalFramePeer() override {
        // A failed lock means the frame, and its event with it, is already gone and there is
        // nothing to disconnect.
        if (auto frame = mFrame.lock())
            frame->closeRequestedChanged.disconnect(this, &cRecordingModalFramePeer::onCloseRequested);
    }
    std::optional<int> runModalLoop() override {
        // A second call from inside the loop body is refused with no value and no log line. The
        // flag belongs to this peer, so another frame's loop may run meanwhile.
        if (mRunning) return std::nullopt;
        write("loop");
        mRunning = true;
        // Without a body the loop ends at once; with one it ends when the body returns, whether or
        // not the frame was closed.
        if (loopBody) loopBody();
        mRunning = false;
        // Locked only after the body, so the result is the one that stands when the body ends; 255
        // answers for a frame that no longer exists by then.
        const auto frame = mFrame.lock();
        return frame ? cModalFrame::loopCodeForResult(frame->getResult()) : 255;
    }
    std::function<void()> loopBody;

private:
    void onCloseRequested(bool closing) {
        // Only a change to true closes the frame. The line is written first, so any lines that
        // setDisplayable leads to come after "close".
        if (!closing) return;
        write("close");
        if (auto frame = mFrame.lock()) frame->setDisplayable(false);
    }
    std::weak_ptr<cModalFrame> mFrame;
    bool mRunning = false;
};

// A 2D view's peer owns an offscreen canvas where the window's peer owns one
// for its window, so that tests can paint the view themselves.
class cRecordingGraphicsView2DPeer : public cRecordingPeer, public cGraphicsView2DPeer {
public:
    using cRecordingPeer::cRecordingPeer;
    std::shared_ptr<zemGraphics::cGraphics2D> getGraphics() const override { return mCanvas; }

private:
    // Made once per peer at size 0 by 0; each getGraphics call hands out this same canvas.
    std::shared_ptr<zemGraphics::cGraphics2D> mCanvas = zemGraphics::cD2DGraphics2D::create({0, 0}, true);
};

// Writes "<name> peer" as it makes each peer; windows are named by their
// title, popups "popup" (with their flags), about windows "about" and a
// widget that is not a named test component by its kind ("button", ...).
class cRecordingPeerFactory : public cNativePeerFactory {
public:
    std::shared_ptr<cNativeComponent> createComponentPeer(std::shared_ptr<cComponent> component) override {
        // No kind is passed, so a component that is not a cTestNamed is logged as "? peer".
        const std::string name = nameOf(component.get());
        log->push_back(name + " peer");
        return std::make_shared<cRecordingPeer>(name, log);
    }
    std::shared_ptr<cNativeContainer> createContainerPeer(std::shared_ptr<cContainer> container) override {
        const std::string name = nameOf(container.get());
        log->push_back(name + " peer");
        return std::make_shared<cRecordingContainerPeer>(name, log);
    }
    std::shared_ptr<cNativeComponent> createGraphicsView3DPeer(std::shared_ptr<cGraphicsView3D> view) override {
        const std::string name = nameOf(view.get());
        log->push_back(name + " peer");
        return std::make_shared<cRecordingPeer>(name, log);
    }
    std::shared_ptr<cNativeComponent> createGraphicsView2DPeer(std::shared_ptr<cGraphicsView2D> view) override {
        const std::string name = nameOf(view.get(), "view2D");
        log->push_back(name + " peer");
        return std::make_shared<cRecordingGraphicsView2DPeer>(name, log);
    }

    std::shared_ptr<cNativeContainer> createPanelPeer(std::shared_ptr<cPanel> panel) override {
        return makeContainer(panel.get(), "panel");
    }
    // Both kinds of field get the peer that records completion refreshes; only the fallback name
    // differs.
    std::shared_ptr<cNativeComponent> createTextFieldPeer(std::shared_ptr<cTextField> field) override {
        return makeTextField(field.get(), "textField");
    }
    std::shared_ptr<cNativeComponent> createSearchFieldPeer(std::shared_ptr<cSearchField> field) override {
        return makeTextField(field.get(), "searchField");
    }
    // The widget methods that go through make differ only in the fallback kind. Two unnamed
    // buttons both log "button peer", so a test that must tell them apart needs a button class
    // that also derives from cTestNamed.
    std::shared_ptr<cNativeComponent> createButtonPeer(std::shared_ptr<cButton> component) override {
        return make(component.get(), "button");
    }
    std::shared_ptr<cNativeComponent> createImageButtonPeer(std::shared_ptr<cImageButton> component) override {
        return make(component.get(), "imageButton");
    }
    std::shared_ptr<cNativeComponent> createImageToggleButtonPeer(std::shared_ptr<cImageToggleButton> component) override {
        return make(component.get(), "imageToggleButton");
    }
    std::shared_ptr<cNativeComponent> createCheckBoxPeer(std::shared_ptr<cCheckBox> component) override {
        return make(component.get(), "checkBox");
    }
    std::shared_ptr<cNativeComponent> createRadioButtonPeer(std::shared_ptr<cRadioButton> component) override {
        return make(component.get(), "radioButton");
    }
    std::shared_ptr<cNativeComponent> createCircularColorButtonPeer(std::shared_ptr<cCircularColorButton> component) override {
        return make(component.get(), "circularColorButton");
    }
    std::shared_ptr<cNativeComponent> createLabelPeer(std::shared_ptr<cLabel> component) override {
        return make(component.get(), "label");
    }
    std::shared_ptr<cNativeComponent> createSeparatorPeer(std::shared_ptr<cSeparator> component) override {
        return make(component.get(), "separator");
    }
    std::shared_ptr<cNativeContainer> createGroupPanelPeer(std::shared_ptr<cGroupPanel> component) override {
        return makeContainer(component.get(), "groupPanel");
    }
    std::shared_ptr<cNativeContainer> createBackgroundPanelPeer(std::shared_ptr<cBackgroundPanel> component) override {
        return makeContainer(component.get(), "backgroundPanel");
    }
    std::shared_ptr<cNativeComponent> createSliderPeer(std::shared_ptr<cSlider> component) override {
        return make(component.get(), "slider");
    }

    // The progress widgets.
    std::shared_ptr<cNativeComponent> createProgressBarPeer(std::shared_ptr<cProgressBar> component) override {
        return make(component.get(), "progressBar");
    }

    // Each peer copies this pointer when it is made. To start afresh, clear the vector: a new one
    // put here would not reach existing peers.
    std::shared_ptr<tPeerLog> log = std::make_shared<tPeerLog>();

    std::shared_ptr<cNativeContainer> createFramePeer(std::shared_ptr<cFrame> frame) override {
        // The title is read once, so a frame renamed later keeps logging under its old title; an
        // empty title gives " peer".
        const std::string name = frame->getTitle().utf8();
        log->push_back(name + " peer");
        return std::make_shared<cRecordingContainerPeer>(name, log);
    }
    std::shared_ptr<cNativeContainer> createPopupWindowPeer(std::shared_ptr<cPopupWindow>, bool closeOnDeactivate,
                                                            bool topmost, bool activatable) override {
        // The flags go on the same line, as in "popup peer closeOnDeactivate 1 topmost 0
        // activatable 1". The window itself is not looked at, so all popups share one name.
        log->push_back(std::string("popup peer closeOnDeactivate ") + (closeOnDeactivate ? "1" : "0") +
                       " topmost " + (topmost ? "1" : "0") + " activatable " + (activatable ? "1" : "0"));
        return std::make_shared<cRecordingContainerPeer>("popup", log);
    }
    std::shared_ptr<cNativeContainer> createModalFramePeer(std::shared_ptr<cModalFrame> frame) override {
        const std::string name = frame->getTitle().utf8();
        log->push_back(name + " peer");
        return std::make_shared<cRecordingModalFramePeer>(name, log, frame);
    }
    std::shared_ptr<cNativeContainer> createAboutWindowPeer(std::shared_ptr<cAboutWindow>) override {
        log->push_back("about peer");
        return std::make_shared<cRecordingAboutWindowPeer>("about", log);
    }

private:
    // Names, logs, then builds, so the creation line precedes anything the peer writes. The two
    // helpers below do the same with other peer types.
    std::shared_ptr<cRecordingPeer> make(cComponent* component, const char* kind) {
        const std::string name = nameOf(component, kind);
        log->push_back(name + " peer");
        return std::make_shared<cRecordingPeer>(name, log);
    }
    std::shared_ptr<cRecordingContainerPeer> makeContainer(cComponent* component, const char* kind) {
        const std::string name = nameOf(component, kind);
        log->push_back(name + " peer");
        return std::make_shared<cRecordingContainerPeer>(name, log);
    }
    std::shared_ptr<cRecordingTextFieldPeer> makeTextField(cComponent* component, const char* kind) {
        const std::string name = nameOf(component, kind);
        log->push_back(name + " peer");
        return std::make_shared<cRecordingTextFieldPeer>(name, log);
    }
    static std::string nameOf(cComponent* component, const char* kind = "?") {
        // A cast across to a sibling base: it succeeds for an object that derives from both
        // classes and gives null otherwise, also for a null component. An empty testName is still
        // used as it is, so that line is " peer" and does not fall back to the kind.
        auto* named = dynamic_cast<cTestNamed*>(component);
        return named ? named->testName : std::string(kind);
    }
};

// The smallest concrete component: a plain peer from the installed factory.
class cTestComponent : public cComponent, public cTestNamed {
public:
    explicit cTestComponent(std::string name = {}, bool isRoot = false) : cComponent(isRoot) {
        testName = std::move(name);
    }
    std::shared_ptr<cNativeComponent> createPeer() override {
        // shared_from_this requires that a shared_ptr already owns the component, so it cannot be
        // a plain local object when its peer is made.
        return getNativePeerFactory().createComponentPeer(shared_from_this());
    }
    // Null while there is no peer or when the peer is of another type. The pointer does not own
    // the peer, so do not keep it longer than the component keeps its peer.
    cRecordingPeer* recordingPeer() const { return dynamic_cast<cRecordingPeer*>(getPeer().get()); }
};

// Counterpart of cTestComponent that can hold children; its peer is a cRecordingContainerPeer, so
// a test can change insets too.
class cTestContainer : public cContainer, public cTestNamed {
public:
    explicit cTestContainer(std::string name = {}, bool isRoot = false) : cContainer(isRoot) {
        testName = std::move(name);
    }
    std::shared_ptr<cNativeComponent> createPeer() override {
        return getNativePeerFactory().createContainerPeer(
            std::static_pointer_cast<cContainer>(shared_from_this()));
    }
    cRecordingContainerPeer* recordingPeer() const {
        return dynamic_cast<cRecordingContainerPeer*>(getPeer().get());
    }
};

// Installs a recording factory for its lifetime.
class cRecordingPeerScope {
public:
    cRecordingPeerScope() { installNativePeerFactory(factory); }
    // Leaves no factory installed instead of putting an earlier one back, so two scopes must not
    // overlap.
    ~cRecordingPeerScope() { installNativePeerFactory(nullptr); }
    cRecordingPeerScope(const cRecordingPeerScope&) = delete;
    cRecordingPeerScope& operator=(const cRecordingPeerScope&) = delete;

    std::shared_ptr<cRecordingPeerFactory> factory = std::make_shared<cRecordingPeerFactory>();
    tPeerLog& log() { return *factory->log; }
};

}  // namespace zemUITest
