/*
 * Maps font names to files and builds an atlas for a name the first time Get asks for it. Register
 * only records where a font lives, so a bad path shows up in Get, as a FontError.
 */
#include "engine/render/FontLibrary.h"

#include "engine/core/Log.h"

namespace Engine {

// kDefaultFont has to be registered here, as Get falls back to it for empty and unknown names.
FontLibrary::FontLibrary() {
    Register(std::string(kDefaultFont), "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
    Register("DejaVuSans", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    Register(std::string(kCjkFont), "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", 0);
}

void FontLibrary::Register(std::string name, std::string path, int faceIndex) {
    // An atlas in use stays alive (texts and the renderer hold it) until the library goes; texts see
    // the new generation and take the new one.
    if (auto used = _atlases.find(name); used != _atlases.end()) {
        // Moving the pointer leaves the atlas at its address, so references handed out by Get stay
        // valid.
        _retired.push_back(std::move(used->second));
        _atlases.erase(used);
        ++_generation;
    }
    _sources.insert_or_assign(std::move(name), Source{std::move(path), faceIndex});
}

FontAtlas& FontLibrary::Get(std::string_view name) {
    if (name.empty())
        name = kDefaultFont;
    if (!_sources.contains(name)) {
        // emplace reports true only for a new name, so each unknown name is logged once.
        if (_reportedUnknown.emplace(name).second)
            Log::Warning("no font named '" + std::string(name) + "'; using " + std::string(kDefaultFont));
        name = kDefaultFont;
    }
    auto found = _atlases.find(name);
    if (found == _atlases.end()) {
        const Source& source = _sources.find(name)->second;
        // The atlas is built before the insertion, so a constructor that throws leaves no entry
        // behind.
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
