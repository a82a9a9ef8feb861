/*
 * Registers browser callbacks on the canvas element and turns their CSS positions into
 * drawing-buffer pixels. Each callback finds its WebCanvas through the user data, converts the
 * position with ToBufferPixels and hands it to the TouchPointer, which decides what reaches the
 * sink. Fit records the two sizes this conversion uses, so it has to run again after a layout
 * change.
 */
#include "engine/platform/WebCanvas.h"

#include <algorithm>
#include <cmath>

#include <emscripten/html5.h>

namespace Engine {

namespace {

WebCanvas& From(void* userData) {
    return *static_cast<WebCanvas*>(userData);
}

EM_BOOL HandleMouse(int eventType, const EmscriptenMouseEvent* event, void* userData) {
    // Other buttons are left to the browser. Moves are exempt because no button changes in them.
    if (event->button != 0 && eventType != EMSCRIPTEN_EVENT_MOUSEMOVE)
        return EM_FALSE;
    std::optional<bool> pressed;
    if (eventType == EMSCRIPTEN_EVENT_MOUSEDOWN)
        pressed = true;
    else if (eventType == EMSCRIPTEN_EVENT_MOUSEUP)
        pressed = false;
    WebCanvas& canvas = From(userData);
    canvas.Pointer().OnMouse(canvas.ToBufferPixels(event->targetX, event->targetY), pressed);
    return EM_TRUE;
}

EM_BOOL HandleTouch(int eventType, const EmscriptenTouchEvent* event, void* userData) {
    WebCanvas& canvas = From(userData);
    for (int i = 0; i < event->numTouches; ++i) {
        const EmscriptenTouchPoint& touch = event->touches[i];
        // The list also holds fingers that did not change; without this test, one finger's event
        // would be replayed for the others.
        if (!touch.isChanged)
            continue;
        const Vector2 position = canvas.ToBufferPixels(touch.targetX, touch.targetY);
        if (eventType == EMSCRIPTEN_EVENT_TOUCHSTART)
            canvas.Pointer().OnTouchStart(touch.identifier, position);
        else if (eventType == EMSCRIPTEN_EVENT_TOUCHMOVE)
            canvas.Pointer().OnTouchMove(touch.identifier, position);
        else
            canvas.Pointer().OnTouchEnd(touch.identifier, position);
    }
    // No scrolling, zooming or mouse events made from the touch.
    return EM_TRUE;
}

}  // namespace

// The callbacks keep `this`, so the object must stay at its address until the destructor removes
// them.
WebCanvas::WebCanvas(std::string selector, TouchPointer::Sink sink)
    : _selector(std::move(selector)), _pointer(std::move(sink)) {
    const char* target = _selector.c_str();
    emscripten_set_mousedown_callback(target, this, EM_TRUE, HandleMouse);
    emscripten_set_mouseup_callback(target, this, EM_TRUE, HandleMouse);
    emscripten_set_mousemove_callback(target, this, EM_TRUE, HandleMouse);
    emscripten_set_touchstart_callback(target, this, EM_TRUE, HandleTouch);
    emscripten_set_touchmove_callback(target, this, EM_TRUE, HandleTouch);
    emscripten_set_touchend_callback(target, this, EM_TRUE, HandleTouch);
    emscripten_set_touchcancel_callback(target, this, EM_TRUE, HandleTouch);
    Fit();
}

// Null callbacks unregister the handlers, so that no later event reaches a destroyed object.
WebCanvas::~WebCanvas() {
    const char* target = _selector.c_str();
    emscripten_set_mousedown_callback(target, nullptr, EM_TRUE, nullptr);
    emscripten_set_mouseup_callback(target, nullptr, EM_TRUE, nullptr);
    emscripten_set_mousemove_callback(target, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchstart_callback(target, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchmove_callback(target, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchend_callback(target, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchcancel_callback(target, nullptr, EM_TRUE, nullptr);
}

// A failed query or a size under one CSS pixel leaves all sizes as they were, which also keeps
// ToBufferPixels from dividing by zero.
Vector2Int WebCanvas::Fit() {
    double width = 0;
    double height = 0;
    if (emscripten_get_element_css_size(_selector.c_str(), &width, &height) != EMSCRIPTEN_RESULT_SUCCESS ||
        width < 1 || height < 1)
        return _buffer;
    const double ratio = std::max(emscripten_get_device_pixel_ratio(), 0.25);
    // For example, 411 CSS pixels at a ratio of 2.625 are 1078.875, rounded to 1079.
    const Vector2Int buffer{std::max(1, static_cast<int>(std::lround(width * ratio))),
                            std::max(1, static_cast<int>(std::lround(height * ratio)))};
    _cssWidth = width;
    _cssHeight = height;
    // Setting a canvas's size clears it, even when the size is the same, hence the comparison.
    if (buffer.x != _buffer.x || buffer.y != _buffer.y) {
        emscripten_set_canvas_element_size(_selector.c_str(), buffer.x, buffer.y);
        _buffer = buffer;
    }
    return _buffer;
}

// With 360 CSS pixels shown by a 720-pixel buffer, x 90 becomes 180.
Vector2 WebCanvas::ToBufferPixels(double cssX, double cssY) const {
    return {static_cast<float>(cssX * _buffer.x / _cssWidth),
            static_cast<float>(cssY * _buffer.y / _cssHeight)};
}

}  // namespace Engine
