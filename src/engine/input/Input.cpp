/*
 * Folds pointer and key events into one frame's state and derives touch 0 from it. BeginFrame
 * clears the edges, the Feed calls then set them, and the readers combine them with the held
 * state. BeginFrame must therefore come before the frame's first feed, or new edges are lost.
 */
#include "engine/input/Input.h"

#include <stdexcept>
#include <string>

namespace Engine {

void Input::BeginFrame() {
    // A claim ends with its press: the frame after the release reports nothing claimed.
    if (!_pressed)
        _claimed = false;
    _downThisFrame = false;
    _upThisFrame = false;
    _touchOrigin = _position;
    _frameStartPosition = _position;
    for (KeyState& key : _keys) {
        key.down = false;
        key.up = false;
    }
}

void Input::FeedPointer(Vector2 position, bool pressed) {
    _position = position;
    if (pressed == _pressed)
        return;
    _pressed = pressed;
    if (pressed) {
        _downThisFrame = true;
        // Movement counts from the press: without this, a pointer that jumps from x = 10 to x =
        // 200 as it goes down would report a delta of 190.
        _touchOrigin = position;
        // The claimer is asked only on the change to pressed, so a drag keeps its first answer
        // wherever it goes.
        _claimed = _claimer ? _claimer(position) : false;
    } else {
        _upThisFrame = true;
    }
}

void Input::FeedPointerPosition(Vector2 position) {
    _position = position;
}

void Input::FeedKey(Key key, bool pressed) {
    KeyState& state = _keys.at(Index(key));
    if (pressed == state.held)
        return;
    state.held = pressed;
    (pressed ? state.down : state.up) = true;
}

bool Input::ActiveThisFrame() const {
    if (_pressed || _downThisFrame || _upThisFrame || _position != _frameStartPosition)
        return true;
    for (const KeyState& key : _keys) {
        if (key.held || key.down || key.up)
            return true;
    }
    if (!_gamepad.connected)
        return false;
    for (bool held : _gamepad.buttons) {
        if (held)
            return true;
    }
    return _gamepad.leftStick != Vector2{};
}

Touch Input::GetTouch(int index) const {
    if (index < 0 || index >= TouchCount())
        throw std::out_of_range("touch index " + std::to_string(index) + " with " +
                                std::to_string(TouchCount()) + " touches");
    Touch touch;
    touch.fingerId = 0;
    touch.position = _position;
    touch.deltaPosition = _position - _touchOrigin;
    // Release is tested first, so a press and release within one frame report Ended, not Began.
    if (!_pressed)
        touch.phase = TouchPhase::Ended;
    else if (_downThisFrame)
        touch.phase = TouchPhase::Began;
    else if (touch.deltaPosition == Vector2{})
        touch.phase = TouchPhase::Stationary;
    else
        touch.phase = TouchPhase::Moved;
    return touch;
}

}  // namespace Engine
