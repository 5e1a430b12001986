/*
 * Checks the list side of a pin set: which events an operation fires and in what order, what
 * listeners may do in the middle of one, and how the set's mutex guards the list between threads.
 * Most tests start from a fixture with pins A, B and C and compare a text log of events with an
 * expected string, so a missing, doubled or swapped event shows up at once. The set watches the
 * pins it holds, so a setter called on a pin is reported by the set as well. No scene is involved;
 * edits are begun with a null one.
 */
#include "scenes/pins/cPinSet.h"

#include "scenes/pins/cPin.h"
#include "scenes/pins/tests/PinTestSupport.h"

#include "system/cUUID.h"
#include "core/cExceptionBase.h"
#include "core/threads/cMutex.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using zemCore::ListChangeType;
using zemMath::Color3;
using zemVolumeApp::cPin;
using zemVolumeApp::cPinSet;
using zemVolumeApp::PinSetType;

namespace {

// The pin is not visible until a test says so, which is why adding it fires no visiblePinsChanged.
std::shared_ptr<cPin> makePinSetTestPin(const char* label) {
    auto pin = std::make_shared<cPin>(PinSetType::User3D, 0, nullptr);
    pin->setLabel(label);
    return pin;
}

std::shared_ptr<cPinSet> makePinSetTestSet() {
    return std::make_shared<cPinSet>("User3DPins", PinSetType::User3D, nullptr, nullptr);
}

const char* pinSetTestTypeName(ListChangeType type) {
    switch (type) {
    case ListChangeType::Added: return "added";
    case ListChangeType::Removed: return "removed";
    case ListChangeType::Changed: return "changed";
    case ListChangeType::Cleared: return "cleared";
    }
    return "?";
}

// Every event of a set as text: "will:added:A" (the pin's label, "-" for
// none), "did:removed:B", "changed", "visible".
class cPinSetEventLog {
public:
    // The listeners hold this object's address, so a log must neither move nor die before its set.
    // It joins first, under 1; in the tests below its entries come before the effects of listeners
    // added under 2.
    explicit cPinSetEventLog(cPinSet& set) {
        set.pinsWillChange.addListener(1, [this](ListChangeType type, const std::shared_ptr<cPin>& pin) {
            add("will", type, pin);
        });
        set.pinsDidChange.addListener(1, [this](ListChangeType type, const std::shared_ptr<cPin>& pin) {
            add("did", type, pin);
        });
        set.changed.addListener(1, [this] { append("changed"); });
        set.visiblePinsChanged.addListener(1, [this] { append("visible"); });
    }
    std::string text;

    void append(const std::string& entry) { text += text.empty() ? entry : " " + entry; }

private:
    void add(const char* when, ListChangeType type, const std::shared_ptr<cPin>& pin) {
        // The label is read while the event fires, so an entry shows the pin as it is at that
        // moment: renaming A to A2 gives "will:changed:A" and then "did:changed:A2".
        append(std::string(when) + ":" + pinSetTestTypeName(type) + ":" + (pin ? pin->getLabel().toStdString() : "-"));
    }
};

std::string pinSetTestLabels(const cPinSet& set) {
    std::string labels;
    set.forEachPin([&labels](const std::shared_ptr<cPin>& pin) { labels += pin->getLabel().toStdString(); });
    return labels;
}

// A set holding the pins A, B and C (B visible), and a log joined afterwards.
struct sPinSetTestFixture {
    sPinSetTestFixture() {
        // This and the adding below happen before the log joins, so a test begins with an empty
        // text.
        b->setVisible(true);
        set->addPins({a, b, c});
        log = std::make_unique<cPinSetEventLog>(*set);
    }
    // First, so that it outlives the set, which fires visiblePinsChanged as it dies.
    std::unique_ptr<cPinSetEventLog> log;
    std::shared_ptr<cPinSet> set = makePinSetTestSet();
    std::shared_ptr<cPin> a = makePinSetTestPin("A");
    std::shared_ptr<cPin> b = makePinSetTestPin("B");
    std::shared_ptr<cPin> c = makePinSetTestPin("C");
};

}  // namespace

TEST(cPinSetTest, ListOperationsFireTheirEventsInOrder) {
    struct sCase {
        const char* name;
        std::function<void(sPinSetTestFixture&)> run;
        const char* events;
        const char* labelsAfter;
    };
    // The visible notice falls between will and did, and appears only when a visible pin comes or
    // goes or the flag changes. A removal fires changed before its did event, a change to a pin
    // fires it after, and adding does not fire it here. addPins announces all its pins before the
    // first did. Calls with nothing to do, such as index 3 in a list of three, stay silent.
    const sCase cases[] = {
        {"addPin", [](sPinSetTestFixture& f) { f.set->addPin(makePinSetTestPin("D")); },
         "will:added:D did:added:D", "ABCD"},
        {"addPin visible", [](sPinSetTestFixture& f) {
             auto d = makePinSetTestPin("D");
             d->setVisible(true);
             f.set->addPin(d);
         },
         "will:added:D visible did:added:D", "ABCD"},
        {"addPins", [](sPinSetTestFixture& f) { f.set->addPins({makePinSetTestPin("D"), makePinSetTestPin("E")}); },
         "will:added:D will:added:E did:added:D did:added:E", "ABCDE"},
        {"addPins empty", [](sPinSetTestFixture& f) { f.set->addPins({}); }, "", "ABC"},
        {"removePinAt middle", [](sPinSetTestFixture& f) { f.set->removePinAt(1); },
         "will:removed:B visible changed did:removed:B", "AC"},
        {"removePin", [](sPinSetTestFixture& f) { f.set->removePin(f.c); }, "will:removed:C changed did:removed:C",
         "AB"},
        {"removePin absent", [](sPinSetTestFixture& f) { f.set->removePin(makePinSetTestPin("X")); }, "", "ABC"},
        {"removePinAt past the end", [](sPinSetTestFixture& f) { f.set->removePinAt(3); }, "", "ABC"},
        {"removeAllPins", [](sPinSetTestFixture& f) { f.set->removeAllPins(); },
         "will:cleared:- visible changed did:cleared:-", ""},
        {"removeAllPins twice", [](sPinSetTestFixture& f) {
             f.set->removeAllPins();
             f.log->text.clear();
             f.set->removeAllPins();
         },
         "", ""},
        {"one pin change", [](sPinSetTestFixture& f) { f.a->setColor({0.0f, 1.0f, 0.0f}); },
         "will:changed:A did:changed:A changed", "ABC"},
        {"batch of changes", [](sPinSetTestFixture& f) {
             // Between beginBatch and endBatch three setters make one pair. Setting the label "A"
             // again is part of the batch on purpose: it adds no event of its own.
             f.a->beginBatch();
             f.a->setColor({0.0f, 1.0f, 0.0f});
             f.a->setVisible(true);
             f.a->setLabel("A");
             f.a->endBatch();
         },
         "will:changed:A visible did:changed:A changed", "ABC"},
        {"hiding a visible pin", [](sPinSetTestFixture& f) { f.b->setVisible(false); },
         "will:changed:B visible did:changed:B changed", "ABC"},
        {"changing a removed pin", [](sPinSetTestFixture& f) {
             // Clearing the list also ends the set's watch on the pins; otherwise these two
             // setters would still be logged.
             f.set->removeAllPins();
             f.log->text.clear();
             f.a->setLabel("Z");
             f.b->setVisible(true);
         },
         "", ""},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new fixture per case, so no case sees pins or log entries left by another.
        sPinSetTestFixture f;
        c.run(f);
        EXPECT_EQ(f.log->text, c.events);
        EXPECT_EQ(pinSetTestLabels(*f.set), c.labelsAfter);
    }
}

TEST(cPinSetTest, ListenersSeeTheListAsTheOrderPromises) {
    sPinSetTestFixture f;
    std::vector<std::string> seen;
    // Walking the set from inside a listener shows the state at that moment. Both will events of
    // addPins see ABC and both did events see ABCDE, so the two pins go in together; on clearing,
    // will still sees the full list and did an empty one.
    f.set->pinsWillChange.addListener(2, [&](ListChangeType type, const std::shared_ptr<cPin>&) {
        seen.push_back(std::string("will ") + pinSetTestTypeName(type) + " " + pinSetTestLabels(*f.set));
    });
    f.set->pinsDidChange.addListener(2, [&](ListChangeType type, const std::shared_ptr<cPin>&) {
        seen.push_back(std::string("did ") + pinSetTestTypeName(type) + " " + pinSetTestLabels(*f.set));
    });
    f.set->addPins({makePinSetTestPin("D"), makePinSetTestPin("E")});
    f.set->removeAllPins();
    EXPECT_EQ(seen, (std::vector<std::string>{"will added ABC", "will added ABC", "did added ABCDE",
                                              "did added ABCDE", "will cleared ABCDE", "did cleared "}));
}

TEST(cPinSetTest, APinTheSetHoldsIsRefusedBeforeAnythingChanges) {
    sPinSetTestFixture f;
    const auto d = makePinSetTestPin("D");
    // The first batch repeats a pin the set holds, the second repeats one within itself. In both,
    // d comes first and would be acceptable alone, so adding pin by pin would leave it in the
    // list.
    const std::vector<std::vector<std::shared_ptr<cPin>>> refused = {{d, f.b}, {d, d}};
    auto expectRefused = [&](const std::function<void()>& add) {
        try {
            add();
            ADD_FAILURE() << "not refused";
        } catch (const zemCore::cExceptionBase& error) {
            EXPECT_NE(error.message.toStdString().find("User3DPins"), std::string::npos) << error.message.toStdString();
        }
        EXPECT_EQ(f.log->text, "");
        EXPECT_EQ(pinSetTestLabels(*f.set), "ABC");
    };
    expectRefused([&] { f.set->addPin(f.a); });
    for (const auto& pins : refused) expectRefused([&] { f.set->addPins(pins); });

    // The held pin is still observed once: one pair per change.
    f.a->setLabel("A2");
    // Had the refused addPin(a) subscribed a second time, the pair would appear twice.
    EXPECT_EQ(f.log->text, "will:changed:A did:changed:A2 changed");
    // And d, refused, is not observed at all.
    f.log->text.clear();
    d->setLabel("D2");
    EXPECT_EQ(f.log->text, "");
}

TEST(cPinSetTest, ListenersMayCallBackIntoTheSet) {
    sPinSetTestFixture f;
    const auto d = makePinSetTestPin("D");
    // Adding D re-enters with a removal of A from inside its will-change.
    f.set->pinsWillChange.addListener(2, [&](ListChangeType type, const std::shared_ptr<cPin>& pin) {
        // The list is ABC when D is announced. Removing A leaves BC, and the did listener below
        // then removes index 0, which is now B. D is appended to what remains, giving CD; a
        // position worked out before the will event would be out of date.
        if (type == ListChangeType::Added && pin == d) f.set->removePin(f.a);
    });
    f.set->pinsDidChange.addListener(2, [&](ListChangeType type, const std::shared_ptr<cPin>& pin) {
        // The test for A ends the recursion: B's own removal comes through here too and would
        // otherwise take C as well.
        if (type == ListChangeType::Removed && pin == f.a) f.set->removePinAt(0);
    });
    f.set->addPin(d);
    EXPECT_EQ(f.log->text,
              "will:added:D will:removed:A changed did:removed:A will:removed:B visible changed did:removed:B "
              "did:added:D");
    EXPECT_EQ(pinSetTestLabels(*f.set), "CD");
}

TEST(cPinSetTest, AThrowingListenerLeavesTheMutexFree) {
    struct sCase {
        const char* name;
        bool atDidChange;
        std::function<void(sPinSetTestFixture&)> run;
    };
    const sCase cases[] = {
        {"addPin", false, [](sPinSetTestFixture& f) { f.set->addPin(makePinSetTestPin("D")); }},
        {"addPins", true, [](sPinSetTestFixture& f) { f.set->addPins({makePinSetTestPin("D")}); }},
        {"removePinAt", false, [](sPinSetTestFixture& f) { f.set->removePinAt(0); }},
        {"removeAllPins", true, [](sPinSetTestFixture& f) { f.set->removeAllPins(); }},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        sPinSetTestFixture f;
        auto& event = c.atDidChange ? f.set->pinsDidChange : f.set->pinsWillChange;
        event.addListener(2, [](ListChangeType, const std::shared_ptr<cPin>&) {
            throw zemCore::cExceptionBase("listener failed");
        });
        EXPECT_THROW(c.run(f), zemCore::cExceptionBase);

        bool taken = false;
        // The try is made on another thread because a mutex that lets its holder lock again would
        // succeed here even if it had been left locked. The join comes before taken is read, so
        // the two threads do not race for it.
        std::thread other([&] {
            taken = f.set->getMutex()->tryLock();
            if (taken) f.set->getMutex()->unlock();
        });
        other.join();
        EXPECT_TRUE(taken);
    }
}

TEST(cPinSetTest, LookupsAndWalks) {
    sPinSetTestFixture f;
    const auto d = makePinSetTestPin("D");
    d->setPinId("0a1b2c3d-0000-4000-8000-00000000abcd");
    f.set->addPin(d);

    EXPECT_EQ(f.set->findPin(f.c), 2);
    EXPECT_EQ(f.set->findPin(makePinSetTestPin("X")), -1);
    EXPECT_TRUE(f.set->contains(d));
    // The id is found whatever the case of its letters, and the shortened id below finds nothing
    // rather than a pin that begins with it.
    EXPECT_EQ(f.set->findPinByUuid(zemUtilities::cUUID(zemCore::cString("0A1B2C3D-0000-4000-8000-00000000ABCD"))), d);
    EXPECT_EQ(f.set->findPinByUuid(zemUtilities::cUUID(zemCore::cString("0a1b2c3d"))), nullptr);

    // An empty std::function throws when it is called, so the error comes with the first pin; a
    // set without pins never calls it.
    EXPECT_THROW(f.set->forEachPin(nullptr), std::bad_function_call);
    EXPECT_NO_THROW(makePinSetTestSet()->forEachPin(nullptr));

    // The walk may change the set: it runs over the list as it began.
    std::string walked;
    f.set->forEachPin([&](const std::shared_ptr<cPin>& pin) {
        walked += pin->getLabel().toStdString();
        f.set->removePin(pin);
    });
    EXPECT_EQ(walked, "ABCD");
    EXPECT_EQ(pinSetTestLabels(*f.set), "");
}

TEST(cPinSetTest, VisiblePinsFollowTheFlagInAddressOrder) {
    int notices = 0;  // outlives the set, which reports its visible pins leaving as it dies
    auto set = makePinSetTestSet();
    std::vector<std::shared_ptr<cPin>> pins;
    for (int i = 0; i < 4; ++i) pins.push_back(makePinSetTestPin("P"));
    set->addPins(pins);
    set->visiblePinsChanged.addListener(2, [&] { ++notices; });
    // Three pins shown and one hidden again make the 4 notices; the new label makes none. Pins 0
    // and 3 stay visible.
    for (int i : {3, 0, 2}) pins[static_cast<std::size_t>(i)]->setVisible(true);
    pins[2]->setVisible(false);
    pins[0]->setLabel("Q");  // no change of visibility

    std::vector<cPin*> visited;
    set->forEachVisiblePin([&](const std::shared_ptr<cPin>& pin) { visited.push_back(pin.get()); });
    // The heap decides which of the two pins has the lower address, so the expected order is
    // worked out at run time. std::less orders unrelated pointers reliably, where a plain < need
    // not.
    std::vector<cPin*> expected = {pins[0].get(), pins[3].get()};
    if (std::less<cPin*>()(expected[1], expected[0])) std::swap(expected[0], expected[1]);
    EXPECT_EQ(visited, expected);
    EXPECT_EQ(notices, 4);
}

TEST(cPinSetTest, PinEditEndsInAtMostOneChangedPair) {
    struct sCase {
        const char* name;
        std::function<void(cPin&)> edit;
        const char* events;
    };
    // Left of the bar is what fires during the edit, right of it what endPinEdit fires. While
    // editing, a setter brings just changed; the pair waits for the end and is left out if the pin
    // is back where it began. The will event still carries the label from the start, so listeners
    // see A and then A3, not the steps between.
    const sCase cases[] = {
        {"three labels", [](cPin& pin) {
             pin.setLabel("A1");
             pin.setLabel("A2");
             pin.setLabel("A3");
         },
         "changed changed changed | will:changed:A did:changed:A3"},
        {"label back to the first", [](cPin& pin) {
             pin.setLabel("A1");
             pin.setLabel("A");
         },
         "changed changed |"},
        {"colour only", [](cPin& pin) { pin.setColor({0.0f, 0.0f, 1.0f}); }, "changed | will:changed:A did:changed:A"},
        {"three labels and a colour", [](cPin& pin) {
             pin.setLabel("A1");
             pin.setColor({0.0f, 0.0f, 1.0f});
             pin.setLabel("A2");
             pin.setLabel("A3");
         },
         "changed changed changed changed | will:changed:A did:changed:A3"},
        {"nothing", [](cPin&) {}, "|"},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        sPinSetTestFixture f;
        f.set->beginPinEdit(f.a, nullptr);
        c.edit(*f.a);
        // If this took a new snapshot, the pin would be compared with itself at the end, and the
        // cases with real changes would lose their pair.
        f.set->beginPinEdit(f.a, nullptr);  // the same pin: the first snapshot stays
        f.log->append("|");
        f.set->endPinEdit();
        EXPECT_EQ(f.log->text, c.events);
        f.log->text.clear();
        // With no edit running, ending one does nothing.
        f.set->endPinEdit();
        EXPECT_EQ(f.log->text, "");
    }
}

TEST(cPinSetTest, OtherPinsKeepTheirEventsDuringAnEdit) {
    sPinSetTestFixture f;
    f.set->beginPinEdit(f.a, nullptr);
    f.c->setLabel("C1");
    EXPECT_EQ(f.log->text, "will:changed:C did:changed:C1 changed");

    // Editing another pin ends the running edit first.
    f.log->text.clear();
    f.a->setLabel("A1");
    // Starting on b closes the edit of a and fires its pending pair. From then on a is an ordinary
    // pin again, so its next label brings a pair at once.
    f.set->beginPinEdit(f.b, nullptr);
    EXPECT_EQ(f.log->text, "changed will:changed:A did:changed:A1");
    f.log->text.clear();
    f.a->setLabel("A2");
    EXPECT_EQ(f.log->text, "will:changed:A1 did:changed:A2 changed");
}

TEST(cPinSetTest, LabelScalingDerivesTheFontSize) {
    auto set = makePinSetTestSet();
    EXPECT_EQ(set->getLabelFontSize(), 24);
    EXPECT_EQ(set->getLabelFarDistance(), 2000.0f);
    // The size is far / near x the given size: 4000 / 400 x 12 = 120, and below 1000 / 300 x 10 =
    // 33.3.
    set->setLabelScaling(400.0f, 4000.0f, 12.0f);
    EXPECT_EQ(set->getLabelFontSize(), 120);
    set->setLabelScaling(300.0f, 1000.0f, 10.0f);  // 33.3 truncated
    EXPECT_EQ(set->getLabelFontSize(), 33);
}

TEST(cPinSetTest, ADestroyedSetNoLongerListens) {
    auto pin = makePinSetTestPin("A");
    pin->setVisible(true);
    auto set = makePinSetTestSet();
    set->addPin(pin);
    int notices = 0;
    set->visiblePinsChanged.addListener(2, [&] { ++notices; });
    // The one notice is the visible pin leaving with the set. The pin lives on, so the set has to
    // take its listeners off it; one left behind would call into a destroyed object at the
    // setLabel below.
    set.reset();
    EXPECT_EQ(notices, 1);
    EXPECT_FALSE(pin->willChange.hasListeners());
    EXPECT_FALSE(pin->changed.hasListeners());
    pin->setLabel("B");
}

// The dataset's pins are added on its loading thread while the main thread
// may look at the set; both hold the set's mutex, which hands the pins over.
TEST(cPinSetTest, PinsAddedOnALoadingThreadAreReadAndChangedOnTheMain) {
    constexpr int pinCount = 200;
    auto set = makePinSetTestSet();
    std::thread loader([set] {
        for (int i = 0; i < pinCount; ++i) {
            auto pin = std::make_shared<cPin>(PinSetType::Dataset, 0, nullptr);
            // The label is set before addPin hands the pin over, so the main thread never meets a
            // pin without one.
            pin->setLabel(zemCore::cString(i));
            set->addPin(pin);
        }
    });
    int seen = 0;
    while (seen < pinCount) {
        // Pins are only added meanwhile, so the count never falls from one round to the next, and
        // the loop ends once all 200 are seen.
        set->getMutex()->lock();
        int count = 0;
        set->forEachPin([&count](const std::shared_ptr<cPin>& pin) {
            EXPECT_FALSE(pin->getLabel().isEmpty());
            ++count;
        });
        set->getMutex()->unlock();
        EXPECT_GE(count, seen);
        seen = count;
    }
    loader.join();

    int changes = 0;
    // Joined after the loader has finished, so it counts the colour changes alone, one per pin,
    // and runs on this thread only.
    set->pinsDidChange.addListener(2, [&](ListChangeType, const std::shared_ptr<cPin>&) { ++changes; });
    set->forEachPin([](const std::shared_ptr<cPin>& pin) { pin->setColor({0.0f, 0.0f, 1.0f}); });
    EXPECT_EQ(changes, pinCount);
}

// Two threads removing pins by value at once: each removal takes the pin it
// names, whatever the other thread removes meanwhile.
TEST(cPinSetTest, PinsRemovedFromTwoThreadsAreTheOnesNamed) {
    constexpr int groupSize = 150;
    auto set = makePinSetTestSet();
    std::vector<std::shared_ptr<cPin>> kept, mainRemoves, workerRemoves;
    for (int i = 0; i < groupSize; ++i) {
        // The list runs worker, kept, main and so on, so a removal on one thread shifts the places
        // of the other's pins. A place looked up and then used after such a shift would hit a
        // neighbour, often a kept pin.
        for (auto* group : {&workerRemoves, &kept, &mainRemoves}) {
            group->push_back(makePinSetTestPin(""));
            set->addPin(group->back());
        }
    }
    std::thread worker([&] {
        for (const auto& pin : workerRemoves) set->removePin(pin);
    });
    for (const auto& pin : mainRemoves) set->removePin(pin);
    worker.join();
    std::vector<std::shared_ptr<cPin>> left;
    set->forEachPin([&left](const std::shared_ptr<cPin>& pin) { left.push_back(pin); });
    // Compares pointers in list order: nothing kept is lost, nothing named is left, and the rest
    // has not been reordered.
    EXPECT_EQ(left, kept);
}
