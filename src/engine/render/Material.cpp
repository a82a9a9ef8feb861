/*
 * Implements a material's named properties, with one sorted map per kind of value. Setters write
 * through Store or Assign and call Touch only when that helper reports a change, so writing the
 * same tint every frame leaves the revision alone. Getters search without inserting, so reading an
 * unknown name never creates a property.
 */
#include "engine/render/Material.h"

#include <atomic>

namespace Engine {

namespace {

// True when the map changed (a value set again to what it was is no change).
template <typename T>
bool Store(Material::PropertyMap<T>& map, std::string_view name, T value) {
    // The map's std::less<> comparator lets a string_view be searched directly; a std::string key
    // is built only when the name is new.
    auto found = map.find(name);
    if (found == map.end()) {
        map.emplace(std::string(name), std::move(value));
        return true;
    }
    if (found->second == value)
        return false;
    found->second = std::move(value);
    return true;
}

// Sets the field, and says whether that changed it.
template <typename T>
bool Assign(T& field, T value) {
    if (field == value)
        return false;
    field = std::move(value);
    return true;
}

template <typename T>
T Lookup(const Material::PropertyMap<T>& map, std::string_view name, T fallback) {
    auto found = map.find(name);
    return found != map.end() ? found->second : fallback;
}

}  // namespace

uint64_t Material::NextRevision() {
    // Drawing runs on one thread; the atomic keeps materials made on a loader thread unique too.
    static std::atomic<uint64_t> next{1};
    // Relaxed order is enough because only the number's uniqueness matters, not the visibility of
    // other writes. fetch_add returns the old value, so the first caller gets 1 and the next 2.
    return next.fetch_add(1, std::memory_order_relaxed);
}

// The maps are sorted by name, so the order in which properties were set makes no difference. A
// texture slot holding only default values still differs from an absent one.
bool Material::operator==(const Material& other) const {
    return _shader == other._shader && _name == other._name && _colors == other._colors &&
           _floats == other._floats && _vectors == other._vectors && _vectorArrays == other._vectorArrays &&
           _textures == other._textures;
}

bool Material::HasProperty(std::string_view name) const {
    return _colors.contains(name) || _floats.contains(name) || _vectors.contains(name) ||
           _vectorArrays.contains(name) || _textures.contains(name);
}

void Material::SetColor(std::string_view name, Color value) {
    if (Store(_colors, name, value))
        Touch();
}

Color Material::GetColor(std::string_view name, Color fallback) const {
    return Lookup(_colors, name, fallback);
}

// The first write of a name counts as a change even when it equals the getter's fallback: storing
// 0 under a new name adds an entry and takes a new revision.
void Material::SetFloat(std::string_view name, float value) {
    if (Store(_floats, name, value))
        Touch();
}

float Material::GetFloat(std::string_view name, float fallback) const {
    return Lookup(_floats, name, fallback);
}

void Material::SetVector(std::string_view name, Vector4 value) {
    if (Store(_vectors, name, value))
        Touch();
}

Vector4 Material::GetVector(std::string_view name, Vector4 fallback) const {
    return Lookup(_vectors, name, fallback);
}

void Material::SetVectorArray(std::string_view name, std::vector<Vector4> values) {
    if (Store(_vectorArrays, name, std::move(values)))
        Touch();
}

// The pointer refers into the map: adding other names leaves it valid, but setting this name again
// changes the vector behind it.
const std::vector<Vector4>* Material::GetVectorArray(std::string_view name) const {
    auto found = _vectorArrays.find(name);
    return found != _vectorArrays.end() ? &found->second : nullptr;
}

void Material::SetTexture(std::string_view name, std::string texture) {
    if (Assign(Slot(name).texture, std::move(texture)))
        Touch();
}

std::string Material::GetTexture(std::string_view name) const {
    const TextureSlot* slot = FindSlot(name);
    return slot != nullptr ? slot->texture : std::string();
}

void Material::SetTextureScale(std::string_view name, Vector2 scale) {
    if (Assign(Slot(name).scale, scale))
        Touch();
}

Vector2 Material::GetTextureScale(std::string_view name) const {
    const TextureSlot* slot = FindSlot(name);
    // Reading the default from a fresh TextureSlot keeps it defined in one place, the struct.
    return slot != nullptr ? slot->scale : TextureSlot{}.scale;
}

void Material::SetTextureOffset(std::string_view name, Vector2 offset) {
    if (Assign(Slot(name).offset, offset))
        Touch();
}

Vector2 Material::GetTextureOffset(std::string_view name) const {
    const TextureSlot* slot = FindSlot(name);
    return slot != nullptr ? slot->offset : TextureSlot{}.offset;
}

// Finds or creates the slot, for setters only. std::map never moves its elements, so the reference
// survives later insertions.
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
