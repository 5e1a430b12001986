#include "ui/input/cGestureController.h"
#include "ui/input/cGestureEventProducer.h"
#include "ui/input/cManipulationEventProducer.h"
#include "ui/input/cMouseController.h"
#include "ui/input/cMouseEventProducer.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

using namespace zemUI;

class cBenchMouseProducer : public cMouseEventProducer {
public:
    Point2<int> getMousePosition() const override { return {}; }
};

// A controller that feeds its producers' input to its recogniser, as an
// overlay controller does.
class cRecognisingController : public cMouseController,
                               public cGestureController,
                               public cManipulationEventProducer {
public:
    void handleMouseEvent(const cMouseEvent& event) override { cManipulationEventProducer::handleMouseEvent(event); }
    GestureEventAction handleGestureEvent(const cGestureEvent& event) override {
        return cManipulationEventProducer::handleGestureEvent(event);
    }
};

// One recorded input: a mouse event or, when isGesture, a gesture event.
struct sInput {
    sInput(const cMouseEvent& event) : mouse(event) {}
    sInput(const cGestureEvent& event) : isGesture(true), gesture(event) {}
    bool isGesture = false;
    cMouseEvent mouse;
    cGestureEvent gesture;
};
using Input = sInput;

// A recorded session, repeated to the count: hovering, a mouse drag, a wheel
// scroll and a two-finger and a one-finger touch manipulation.
std::vector<Input> recordedSession(std::size_t count) {
    std::vector<Input> inputs;
    inputs.reserve(count);
    const auto add = [&](Input input) {
        if (inputs.size() < count) inputs.push_back(std::move(input));
    };
    const auto mouse = [](MouseEventAction action, int x, int y, MouseButton button) {
        return cMouseEvent(action, button, {x, y}, {}, false, ScrollPhase::None, 0);
    };
    while (inputs.size() < count) {
        for (int i = 0; i < 20; ++i) add(mouse(MouseEventAction::Moved, 100 + i, 100 + i, MouseButton::None));
        add(mouse(MouseEventAction::Pressed, 120, 120, MouseButton::Left));
        for (int i = 1; i <= 60; ++i) add(mouse(MouseEventAction::Dragged, 120 + i, 120 - i, MouseButton::Left));
        add(mouse(MouseEventAction::Released, 180, 60, MouseButton::Left));
        add(cMouseEvent(MouseEventAction::Scroll, MouseButton::None, {150, 150}, {0, 1}, false, ScrollPhase::Began, 0));
        for (int i = 0; i < 8; ++i)
            add(cMouseEvent(MouseEventAction::Scroll, MouseButton::None, {150, 150}, {0, 1}, false,
                            ScrollPhase::Changed, 0));
        add(cMouseEvent(MouseEventAction::Scroll, MouseButton::None, {150, 150}, {0, 0}, false, ScrollPhase::Ended, 0));
        for (int fingers = 2; fingers >= 1; --fingers) {
            cGestureEvent contact(GestureKind::ContactBegan);
            contact.setLocation({200, 200});
            contact.setFingerCount(fingers);
            add(contact);
            for (int i = 1; i <= 40; ++i) {
                cGestureEvent update(GestureKind::Update);
                update.setLocation({200.0f + i, 200.0f});
                update.setFingerCount(fingers);
                update.setDeltaTranslation({1, 0});
                update.setNetTranslation({static_cast<float>(i), 0});
                update.setScale(1.0f + i * 0.01f);
                update.setTime(i * 8);
                add(update);
            }
            cGestureEvent ended(GestureKind::ContactEnded);
            ended.setLocation({240, 200});
            ended.setFingerCount(fingers);
            add(ended);
        }
    }
    return inputs;
}

static void recogniseRecordedSession(benchmark::State& state) {
    const std::vector<Input> inputs = recordedSession(10'000);
    auto mouseProducer = std::make_shared<cBenchMouseProducer>();
    auto gestureProducer = std::make_shared<cGestureEventProducer>();
    cRecognisingController controller;
    controller.setMouseEventProducer(mouseProducer, true);
    controller.setGestureEventProducer(gestureProducer, true);
    std::int64_t manipulations = 0;
    controller.manipulationEvent.addListener(1, [&](const ManipulationEventArg&) { ++manipulations; });
    controller.touchEvent.addListener(1, [&](const TouchEventArg&) { ++manipulations; });
    for (auto _ : state) {
        for (const Input& input : inputs) {
            if (input.isGesture)
                gestureProducer->fireGestureEvent(input.gesture);
            else if (input.mouse.action() == MouseEventAction::Scroll)
                mouseProducer->fireMouseWheelEvent(input.mouse);
            else
                mouseProducer->fireMouseEvent(input.mouse);
        }
    }
    benchmark::DoNotOptimize(manipulations);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(inputs.size()));
}
BENCHMARK(recogniseRecordedSession);

}  // namespace
