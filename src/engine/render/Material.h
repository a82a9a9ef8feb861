#pragma once
// A material as plain data: a shader name and named properties (colours, floats, four-component
// vectors, textures with their tiling scale and offset). The renderer reads it when it draws; game code
// writes into it at run time (tints, tiling, opacities). Copying gives an independent material, which is
// how a panel derives its own variant from a shared theme material.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vector.h"

namespace Engine {

class Material {
public:
    // One texture property: what to sample and how it is laid over the mesh's texture coordinates.
    struct TextureSlot {
        std::string texture;  // a texture name or asset path; empty when none is bound
        Vector2 scale{1, 1};
        Vector2 offset{0, 0};

        bool operator==(const TextureSlot&) const = default;
    };

    template <typename T>
    using PropertyMap = std::map<std::string, T, std::less<>>;

    // The properties the main colour and texture shorthands stand for.
    static constexpr std::string_view MainColorProperty = "_Color";
    static constexpr std::string_view MainTextureProperty = "_MainTex";

    Material() = default;
    explicit Material(std::string shader) : _shader(std::move(shader)) {}

    const std::string& Shader() const { return _shader; }
    void SetShader(std::string shader) {
        if (shader != _shader)
            Touch();
        _shader = std::move(shader);
    }
    // A label for logs and tools; has no effect on drawing.
    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    // True when any kind of property (colour, float, vector or texture) has this name.
    bool HasProperty(std::string_view name) const;

    void SetColor(std::string_view name, Color value);
    // The colour stored under name, or fallback when there is none.
    Color GetColor(std::string_view name, Color fallback = Color::White()) const;

    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name, float fallback = 0.0f) const;

    void SetVector(std::string_view name, Vector4 value);
    Vector4 GetVector(std::string_view name, Vector4 fallback = {}) const;

    // A fixed-length array of vectors (a shader's vec4 array, such as a line's segments).
    void SetVectorArray(std::string_view name, std::vector<Vector4> values);
    // Null when none is set under the name.
    const std::vector<Vector4>* GetVectorArray(std::string_view name) const;

    // Binding a texture keeps the slot's scale and offset; setting a scale or offset on a slot without a
    // texture creates the slot, so the tiling is in place when a texture is bound later.
    void SetTexture(std::string_view name, std::string texture);
    // The bound texture, or empty when the slot is absent or holds none.
    std::string GetTexture(std::string_view name) const;
    void SetTextureScale(std::string_view name, Vector2 scale);
    // (1, 1) for an absent slot.
    Vector2 GetTextureScale(std::string_view name) const;
    void SetTextureOffset(std::string_view name, Vector2 offset);
    // (0, 0) for an absent slot.
    Vector2 GetTextureOffset(std::string_view name) const;

    // Shorthands for the main colour and texture.
    Color MainColor() const { return GetColor(MainColorProperty); }
    void SetMainColor(Color value) { SetColor(MainColorProperty, value); }
    std::string MainTexture() const { return GetTexture(MainTextureProperty); }
    void SetMainTexture(std::string texture) { SetTexture(MainTextureProperty, std::move(texture)); }
    Vector2 MainTextureScale() const { return GetTextureScale(MainTextureProperty); }
    void SetMainTextureScale(Vector2 scale) { SetTextureScale(MainTextureProperty, scale); }
    Vector2 MainTextureOffset() const { return GetTextureOffset(MainTextureProperty); }
    void SetMainTextureOffset(Vector2 offset) { SetTextureOffset(MainTextureProperty, offset); }

    // Everything that is set, for the renderer to upload.
    const PropertyMap<Color>& Colors() const { return _colors; }
    const PropertyMap<float>& Floats() const { return _floats; }
    const PropertyMap<Vector4>& Vectors() const { return _vectors; }
    const PropertyMap<std::vector<Vector4>>& VectorArrays() const { return _vectorArrays; }
    const PropertyMap<TextureSlot>& Textures() const { return _textures; }

    // Equal shader, name and properties (the revision is not compared).
    bool operator==(const Material& other) const;

    // Changes with every change of the shader or a property (setting a value it already has is none),
    // and is unique across all materials of the process (a copy shares its source's until either changes): a
    // renderer that saw this revision has seen these properties. The draw-on-demand check compares it.
    uint64_t Revision() const { return _revision; }

private:
    static uint64_t NextRevision();
    void Touch() { _revision = NextRevision(); }

    TextureSlot& Slot(std::string_view name);
    const TextureSlot* FindSlot(std::string_view name) const;

    std::string _shader;
    std::string _name;
    PropertyMap<Color> _colors;
    PropertyMap<float> _floats;
    PropertyMap<Vector4> _vectors;
    PropertyMap<std::vector<Vector4>> _vectorArrays;
    PropertyMap<TextureSlot> _textures;
    uint64_t _revision = NextRevision();
};

}  // namespace Engine
