/*
 * Keeps a material's values in one ordered map per kind, so the same name can exist in several
 * kinds at once. Setters overwrite or insert through Store and Slot, while getters look up without
 * inserting and fall back to a default. Reading therefore leaves both the maps and the result of
 * operator== unchanged.
 */
#include "engine/render/Material.h"

namespace Engine {

namespace {

// The maps compare with std::less<>, so find takes the string_view as it is and a std::string is
// built just for a new name.
template <typename T>
void Store(Material::PropertyMap<T>& map, std::string_view name, T value) {
    auto found = map.find(name);
    if (found != map.end())
        found->second = std::move(value);
    else
        map.emplace(std::string(name), std::move(value));
}

template <typename T>
T Lookup(const Material::PropertyMap<T>& map, std::string_view name, T fallback) {
    auto found = map.find(name);
    return found != map.end() ? found->second : fallback;
}

}  // namespace

// A texture slot made by setting a scale or offset counts too, even with no texture bound.
bool Material::HasProperty(std::string_view name) const {
    return _colors.contains(name) || _floats.contains(name) || _vectors.contains(name) ||
           _vectorArrays.contains(name) || _textures.contains(name);
}

void Material::SetColor(std::string_view name, Color value) {
    Store(_colors, name, value);
}

Color Material::GetColor(std::string_view name, Color fallback) const {
    return Lookup(_colors, name, fallback);
}

void Material::SetFloat(std::string_view name, float value) {
    Store(_floats, name, value);
}

float Material::GetFloat(std::string_view name, float fallback) const {
    return Lookup(_floats, name, fallback);
}

void Material::SetVector(std::string_view name, Vector4 value) {
    Store(_vectors, name, value);
}

Vector4 Material::GetVector(std::string_view name, Vector4 fallback) const {
    return Lookup(_vectors, name, fallback);
}

void Material::SetVectorArray(std::string_view name, std::vector<Vector4> values) {
    Store(_vectorArrays, name, std::move(values));
}

// The pointer leads into the map. Adding other names leaves it valid, but setting this name again
// changes the vector behind it.
const std::vector<Vector4>* Material::GetVectorArray(std::string_view name) const {
    auto found = _vectorArrays.find(name);
    return found != _vectorArrays.end() ? &found->second : nullptr;
}

void Material::SetTexture(std::string_view name, std::string texture) {
    Slot(name).texture = std::move(texture);
}

std::string Material::GetTexture(std::string_view name) const {
    const TextureSlot* slot = FindSlot(name);
    return slot != nullptr ? slot->texture : std::string();
}

void Material::SetTextureScale(std::string_view name, Vector2 scale) {
    Slot(name).scale = scale;
}

// An absent slot takes its answer from a fresh TextureSlot, so the defaults are written in one
// place, the struct.
Vector2 Material::GetTextureScale(std::string_view name) const {
    const TextureSlot* slot = FindSlot(name);
    return slot != nullptr ? slot->scale : TextureSlot{}.scale;
}

void Material::SetTextureOffset(std::string_view name, Vector2 offset) {
    Slot(name).offset = offset;
}

Vector2 Material::GetTextureOffset(std::string_view name) const {
    const TextureSlot* slot = FindSlot(name);
    return slot != nullptr ? slot->offset : TextureSlot{}.offset;
}

// Creates the slot on first use, for the setters; getters go through FindSlot, which returns null
// instead.
Material::TextureSlot& Material::Slot(std::string_view name) {
    auto found = _textures.find(name);
    if (found == _textures.end())
        found = _textures.emplace(std::string(name), TextureSlot{}).first;
    return found->second;
}

const Material::TextureSlot* Material::FindSlot(std::string_view name) const {
    auto found = _textures.find(name);
    return found != _textures.end() ? &found->second : nullptr;
}

}  // namespace Engine
