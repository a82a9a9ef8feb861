#pragma once
// The page's canvas, for the windowed platform on the web. The page lays the canvas out (it fills the
// page); its drawing buffer is kept at that size times the device-pixel ratio, so the game draws at
// the screen's own resolution and follows resizes and turns of the phone. The pointer comes from the
// browser's mouse and touch events on the canvas, as TouchPointer makes one pointer of them. Touches
// keep the browser from scrolling, zooming and sending the mouse events it would make of them.
// Positions are drawing-buffer pixels from the top left.
//
// Web build only (under EMSCRIPTEN); one per page.

#include <string>

#include "engine/core/Vector2Int.h"
#include "engine/platform/TouchPointer.h"

namespace Engine {

class WebCanvas {
public:
    // `selector` names the canvas element ("#canvas"). Pointer events go to `sink` as they arrive.
    WebCanvas(std::string selector, TouchPointer::Sink sink);
    ~WebCanvas();
    WebCanvas(const WebCanvas&) = delete;
    WebCanvas& operator=(const WebCanvas&) = delete;

    // Sets the drawing buffer to the canvas's laid-out size times the device-pixel ratio when that
    // changed, and returns the buffer's size in pixels (at least 1x1).
    Vector2Int Fit();
    Vector2Int BufferSize() const { return _buffer; }

    // The browser's event callbacks hand their events, in CSS pixels of the canvas, to these.
    TouchPointer& Pointer() { return _pointer; }
    Vector2 ToBufferPixels(double cssX, double cssY) const;

private:
    std::string _selector;
    TouchPointer _pointer;
    Vector2Int _buffer{1, 1};
    double _cssWidth = 1;
    double _cssHeight = 1;
};

}  // namespace Engine
