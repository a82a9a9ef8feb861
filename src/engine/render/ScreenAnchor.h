#pragma once
// Where a screen-space element is tied to the screen: one of nine points (corners, edge middles,
// centre). The same point of the element (its pivot) sits on that point of the screen, moved by the
// element's offset, so a top-centre caption hangs from the top edge and grows downwards.

#include "engine/core/Vector.h"

namespace Engine {

enum class ScreenAnchor {
    TopLeft,
    TopCenter,
    TopRight,
    MiddleLeft,
    Center,
    MiddleRight,
    BottomLeft,
    BottomCenter,
    BottomRight,
};

// The anchor as fractions of a width and height, from the bottom left (y up).
constexpr Vector2 AnchorFraction(ScreenAnchor anchor) {
    const int index = static_cast<int>(anchor);
    const float column = static_cast<float>(index % 3) * 0.5f;
    const float row = 1.0f - static_cast<float>(index / 3) * 0.5f;
    return {column, row};
}

}  // namespace Engine
