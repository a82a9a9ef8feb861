#include "engine/render/FontLibrary.h"

#include "engine/core/Log.h"

namespace Engine {

FontLibrary::FontLibrary() {
    Register(std::string(kDefaultFont), "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
    Register("DejaVuSans", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    Register(std::string(kCjkFont), "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", 0);
}

void FontLibrary::Register(std::string name, std::string path, int faceIndex) {
    _atlases.erase(name);
    _sources.insert_or_assign(std::move(name), Source{std::move(path), faceIndex});
}

FontAtlas& FontLibrary::Get(std::string_view name) {
    if (name.empty())
        name = kDefaultFont;
    if (!_sources.contains(name)) {
        if (_reportedUnknown.emplace(name).second)
            Log::Warning("no font named '" + std::string(name) + "'; using " + std::string(kDefaultFont));
        name = kDefaultFont;
    }
    auto found = _atlases.find(name);
    if (found == _atlases.end()) {
        const Source& source = _sources.find(name)->second;
        found =
            _atlases
                .emplace(std::string(name), std::make_unique<FontAtlas>(
                                                source.path, source.faceIndex, FontAtlas::kDefaultBakeHeight,
                                                FontAtlas::kDefaultAtlasWidth, _cacheDirectory))
                .first;
        found->second->SetLayoutOnly(_layoutOnly);
    }
    return *found->second;
}

}  // namespace Engine
