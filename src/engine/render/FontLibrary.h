#pragma once
// Fonts by name, each an atlas made on first use. Labels name their font ("DejaVuSans-Bold"); an empty
// or unknown name gets the default font (an unknown one is logged once). Headless, like FontAtlas.
//
// Built-in names, from the Debian font packages:
//   DejaVuSans-Bold     /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf (the default; numbers)
//   DejaVuSans          /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
//   WenQuanYiMicroHei   /usr/share/fonts/truetype/wqy/wqy-microhei.ttc, face 0 (Latin and CJK captions)

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/FontAtlas.h"

namespace Engine {

class FontLibrary {
public:
    static constexpr std::string_view kDefaultFont = "DejaVuSans-Bold";
    static constexpr std::string_view kCjkFont = "WenQuanYiMicroHei";

    FontLibrary();

    // Adds or replaces a font file under a name (read when first used). Replacing one whose atlas is
    // in use keeps that atlas alive for whoever holds it and starts a new Generation.
    void Register(std::string name, std::string path, int faceIndex = 0);
    // Changes whenever an atlas in use was replaced: what keeps an atlas from Get gets it again.
    uint64_t Generation() const { return _generation; }
    bool Contains(std::string_view name) const { return _sources.contains(name); }
    // Where atlases made from now on keep their baked glyphs between runs (FontAtlasCache); empty, the
    // default, keeps none.
    void SetCacheDirectory(std::filesystem::path directory) { _cacheDirectory = std::move(directory); }
    // Atlases made from now on lay text out without baking fields (FontAtlas::SetLayoutOnly), for a run
    // that never draws.
    void SetLayoutOnly(bool layoutOnly) { _layoutOnly = layoutOnly; }

    // The atlas of the named font, or of the default font for an empty or unknown name. Throws
    // FontError when the file cannot be read (for the default font too: there is nothing to draw with).
    FontAtlas& Get(std::string_view name);

private:
    struct Source {
        std::string path;
        int faceIndex = 0;
    };

    std::map<std::string, Source, std::less<>> _sources;
    std::map<std::string, std::unique_ptr<FontAtlas>, std::less<>> _atlases;
    std::vector<std::unique_ptr<FontAtlas>> _retired;  // replaced while in use
    uint64_t _generation = 0;
    std::set<std::string, std::less<>> _reportedUnknown;
    std::filesystem::path _cacheDirectory;
    bool _layoutOnly = false;
};

}  // namespace Engine
