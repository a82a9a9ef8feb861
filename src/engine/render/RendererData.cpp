/*
 * Looks optional passes up by type name: IndexOf gives the position that SetActive takes, and
 * IsActive searches by itself.
 */
#include "engine/render/RendererData.h"

namespace Engine {

RendererData::RendererData() {
    // Listed from the start, though off, so IndexOf can find it.
    _features.push_back({std::string(kOutlineFeature), false});
}

int RendererData::IndexOf(std::string_view type) const {
    for (size_t i = 0; i < _features.size(); ++i) {
        if (_features[i].type == type)
            return static_cast<int>(i);
    }
    return -1;
}

void RendererData::SetActive(int index, bool active) {
    if (index >= 0 && static_cast<size_t>(index) < _features.size())
        _features[static_cast<size_t>(index)].active = active;
}

bool RendererData::IsActive(std::string_view type) const {
    const int index = IndexOf(type);
    // An unknown type gives -1, which must be caught before the cast makes it huge.
    return index >= 0 && _features[static_cast<size_t>(index)].active;
}

}  // namespace Engine
