// The page's one pointer from its mouse and touch events: the first finger holds it, other fingers
// and the mouse wait until it lifts; the mouse alone works as on the desktop.

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/TouchPointer.h"

namespace Engine {
namespace {

// What reached the pointer, one word per event: "down@x,y", "move@x,y", "up@x,y".
class Recorded {
public:
    TouchPointer pointer{[this](Vector2 position, std::optional<bool> pressed) {
        const std::string kind = !pressed ? "move" : (*pressed ? "down" : "up");
        events.push_back(kind + "@" + std::to_string(static_cast<int>(position.x)) + "," +
                         std::to_string(static_cast<int>(position.y)));
    }};
    std::vector<std::string> events;
};

TEST(TouchPointer, TheFirstFingerHoldsThePointerUntilItLifts) {
    Recorded r;
    r.pointer.OnTouchStart(7, {10, 20});
    r.pointer.OnTouchStart(8, {300, 300});  // a second finger
    r.pointer.OnTouchMove(8, {310, 300});
    r.pointer.OnTouchMove(7, {60, 20});
    r.pointer.OnTouchEnd(8, {310, 300});
    EXPECT_TRUE(r.pointer.TouchHeld());
    r.pointer.OnTouchEnd(7, {90, 20});
    EXPECT_FALSE(r.pointer.TouchHeld());
    EXPECT_EQ(r.events, (std::vector<std::string>{"down@10,20", "move@60,20", "up@90,20"}));

    // Once lifted, the next finger down takes the pointer.
    r.pointer.OnTouchStart(8, {5, 5});
    EXPECT_EQ(r.events.back(), "down@5,5");
}

TEST(TouchPointer, TheMouseWaitsWhileAFingerIsDownAndWorksAlone) {
    Recorded r;
    r.pointer.OnTouchStart(1, {10, 10});
    r.pointer.OnMouse({10, 10}, true);  // the browser's own mouse events for the tap
    r.pointer.OnMouse({10, 10}, false);
    r.pointer.OnTouchEnd(1, {12, 10});
    r.pointer.OnMouse({40, 40}, std::nullopt);
    r.pointer.OnMouse({40, 40}, true);
    r.pointer.OnMouse({80, 40}, false);
    EXPECT_EQ(r.events,
              (std::vector<std::string>{"down@10,10", "up@12,10", "move@40,40", "down@40,40", "up@80,40"}));
}

}  // namespace
}  // namespace Engine
