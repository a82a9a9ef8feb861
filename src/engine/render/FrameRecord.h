#pragma once
// FrameRecord holds, as plain bytes, everything a Renderer reads to draw a frame: the screen size, the
// placement of every active object, the fields of the drawn components (meshes with their material's
// revision, labels, live particles, trails, screen shapes and texts, cameras), the screen layers'
// geometry and whatever the caller adds (the renderer's own settings). Two records that compare equal
// draw the same picture, so a frame equal to the last one drawn need not be drawn or presented (draw
// on demand). Making one is a walk of the scene and a copy of the layers' geometry; no GL, so the same
// check runs headless.
//
// Particles and trails change their record while they live (ages grow), tweens and components change
// it when they move something; a board at rest leaves it as it was.

#include <cstddef>
#include <cstring>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Vector2Int.h"

namespace Engine {

class GameObject;
class IScreenLayer;
class Scene;

class FrameRecord {
public:
    void Clear() { _bytes.clear(); }

    // Adds the drawn state of the scene's active objects.
    void AddScene(const Scene& scene);
    // Adds each layer's geometry for a screen of that size.
    void AddScreenLayers(const std::vector<IScreenLayer*>& layers, Vector2Int screenSize);

    template <typename T>
    void Add(const T& value) {
        static_assert(std::is_trivially_copyable_v<T>, "only plain values are recorded byte for byte");
        AddBytes(&value, sizeof(T));
    }
    void Add(std::string_view text) {
        Add(text.size());
        AddBytes(text.data(), text.size());
    }

    bool operator==(const FrameRecord& other) const { return _bytes == other._bytes; }
    std::size_t Size() const { return _bytes.size(); }

private:
    void AddBytes(const void* data, std::size_t count) {
        const std::size_t at = _bytes.size();
        _bytes.resize(at + count);
        if (count > 0)
            std::memcpy(_bytes.data() + at, data, count);
    }
    void AddObject(const GameObject& object);

    std::vector<std::byte> _bytes;
};

// Decides, frame by frame, whether a frame must be drawn: when its record differs from the one last
// drawn, or a redraw was asked for. Keeps two records, so a steady frame allocates nothing.
class RedrawCheck {
public:
    // The record to fill for this frame (cleared).
    FrameRecord& Next() {
        _next.Clear();
        return _next;
    }
    // True when the record filled since Next() differs from the last drawn (or `force`); it then becomes
    // the last drawn.
    bool ShouldDraw(bool force);
    // The next ShouldDraw answers true whatever the record (the GL objects were lost, a tool drew over).
    void Invalidate() { _valid = false; }

private:
    FrameRecord _next;
    FrameRecord _drawn;
    bool _valid = false;
};

}  // namespace Engine
