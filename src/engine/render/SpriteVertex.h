#pragma once
// The vertex of everything the renderer builds each frame on the CPU (text, particles, trails, screen
// rectangles): a position (world space, or screen pixels for the screen-space layer), texture
// coordinates, a colour and four extra values a shader may read (the rounded-rectangle shape for the
// screen layer). GeometryStream uploads them.

#include "engine/core/Color.h"
#include "engine/core/Vector.h"

namespace Engine {

struct SpriteVertex {
    Vector3 position;
    Vector2 uv;
    Color color;
    Vector4 extra;
};

}  // namespace Engine
