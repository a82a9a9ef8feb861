#pragma once
// The pointer and keyboard state of the current frame. A platform (the GLFW window, or ScriptedInput in
// headless runs) feeds it in the frame loop's input phase; the game reads it in the update phase.
//
// Coordinates: pointer positions are pixels of the drawable area with the origin at the bottom left and
// y growing upwards, the same screen space as Camera::ScreenPointToRay. A platform whose events count y
// downwards from the top (GLFW) converts them: y = drawableHeight - yFromTop.
//
// The pointer is the first touch: on desktop the left mouse button, on a touch screen the first finger.
// While it is held it is reported as touch 0 (Began on the frame it went down, Moved or Stationary
// after); on the frame it is lifted it is still reported once, with phase Ended, and is gone from the
// next frame on. The mouse position is known between presses too (PointerPosition()).
//
// Feeding, once per frame in the input phase:
//   input.BeginFrame();            // rolls the per-frame edges of the previous frame
//   ...FeedPointer / FeedPointerPosition / FeedKey, any number of times, in event order...
// Edges ("down this frame", "up this frame") hold from that frame's feed until the next BeginFrame().

#include <array>
#include <cstddef>
#include <functional>

#include "engine/core/Vector.h"
#include "engine/input/Gamepad.h"

namespace Engine {

// The keys the game reads.
enum class Key {
    UpArrow,
    RightArrow,
    DownArrow,
    LeftArrow,
    W,
    A,
    S,
    D,
    R,
    Escape,
    Space,
    Enter,
    F1,
    Z,
    Backspace,
    H,
};
inline constexpr size_t kKeyCount = static_cast<size_t>(Key::H) + 1;

enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
    int fingerId = 0;
    Vector2 position;       // pixels, origin bottom left, y up
    Vector2 deltaPosition;  // since the previous frame (since the press on the frame it began)
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    // ---- feeding (platform side) ----

    // Starts a frame: clears last frame's edges and remembers where the pointer is now.
    void BeginFrame();
    // The pointer moved to `position` and its button (or finger) is `pressed`. A change of `pressed`
    // makes an edge: down or up this frame. Feeding the same state again only moves the pointer.
    void FeedPointer(Vector2 position, bool pressed);
    // The pointer moved; the button keeps its state.
    void FeedPointerPosition(Vector2 position);
    // A key went down or up. Repeated downs of a held key (auto-repeat) make no new edge.
    void FeedKey(Key key, bool pressed);
    // The first connected gamepad as read this frame (the default state without one). It is a state,
    // not an edge: it holds until the next feed, and readers find the presses themselves.
    void FeedGamepad(const GamepadState& state) { _gamepad = state; }

    // Asked at every press (the pointer going down) with its position: true when something other than
    // the gesture readers takes the press (the UI, for a press on one of its elements). A claimed press
    // stays claimed until the pointer is lifted. Empty: no press is claimed.
    void SetPressClaimer(std::function<bool(Vector2 position)> claimer) { _claimer = std::move(claimer); }

    // ---- reading (game side) ----

    Vector2 PointerPosition() const { return _position; }
    // The button (or finger) is down now.
    bool PointerHeld() const { return _pressed; }
    // The pointer went down this frame / was lifted this frame. Both can hold in one frame (a press
    // and release within one poll), whatever PointerHeld() says.
    bool PointerDown() const { return _downThisFrame; }
    bool PointerUp() const { return _upThisFrame; }
    // The current press (held, or lifted this frame) was claimed (see SetPressClaimer): swipe and tap
    // readers ignore it.
    bool PointerClaimed() const { return _claimed; }

    // Touches reported this frame: 1 while the pointer is held and on the frame it is lifted, else 0.
    int TouchCount() const { return _pressed || _upThisFrame ? 1 : 0; }
    // index in [0, TouchCount()); std::out_of_range otherwise.
    Touch GetTouch(int index) const;

    // A value outside the Key enumeration throws std::out_of_range here and in FeedKey.
    bool KeyHeld(Key key) const { return _keys.at(Index(key)).held; }
    // The key went down this frame / went up this frame.
    bool KeyDown(Key key) const { return _keys.at(Index(key)).down; }
    bool KeyUp(Key key) const { return _keys.at(Index(key)).up; }

    const GamepadState& Gamepad() const { return _gamepad; }

    // Anything from the player this frame: the pointer held, pressed, lifted or moved, a key held or
    // changed, a gamepad button held or its stick off centre.
    bool ActiveThisFrame() const;

private:
    struct KeyState {
        bool held = false;
        bool down = false;
        bool up = false;
    };

    static size_t Index(Key key) { return static_cast<size_t>(key); }

    Vector2 _position;
    // Where touch 0 was when this frame began, or where it was pressed if that happened this frame.
    Vector2 _touchOrigin;
    // Where the pointer was when this frame began.
    Vector2 _frameStartPosition;
    bool _pressed = false;
    bool _downThisFrame = false;
    bool _upThisFrame = false;
    std::array<KeyState, kKeyCount> _keys{};
    GamepadState _gamepad;
    std::function<bool(Vector2)> _claimer;
    bool _claimed = false;
};

}  // namespace Engine
