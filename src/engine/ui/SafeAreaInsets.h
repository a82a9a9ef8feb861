#pragma once
// The safe-area applier's insets: how many pixels the device takes from each edge of the screen (a
// notch or camera cut-out at the top, rounded corners, a home indicator at the bottom). Given on a
// desktop they turn into the safe rectangle the UI lays SafeArea panels into, so panels can be checked
// against a phone's cut-outs without the phone.

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Vector2Int.h"
#include "engine/ui/Geometry2D.h"

namespace Engine::UI {

struct SafeAreaInsets {
    int left = 0, top = 0, right = 0, bottom = 0;

    // "L,T,R,B": four non-negative whole numbers of pixels; null for anything else.
    static std::optional<SafeAreaInsets> Parse(std::string_view text);
    std::string ToString() const;

    // The safe rectangle on a screen of `size` (pixels, origin bottom left). Insets wider or higher
    // than the screen leave an empty rectangle at the clamped edge, never a negative one.
    Rect RectIn(Vector2Int size) const;

    bool operator==(const SafeAreaInsets&) const = default;
};

}  // namespace Engine::UI
