#pragma once
// Textures by name on the CPU side: what a material's texture property names is looked up here.
// A name is a registered image (procedural, or one the game draws and updates, such as a paint mask),
// one of the built-in images below, or an image file found as given or under a search directory
// (with ".png" added when the name has no extension). Headless: the renderer uploads each entry and
// uploads it again when its revision changes.
//
// A registered image may also be a recipe that draws it (RegisterDeferred): it is drawn the first time
// it is found, so the textures of a theme nobody plays take no memory.
//
// Built-in names: white, black, checker (8 x 8 light and dark squares), tile (a light square with a
// soft darker rim, for floors tiled once per cell), particle (a soft round dot); all but white and black
// are drawn when first found.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Image.h"

namespace Engine {

// How a texture is sampled.
struct TextureSampling {
    bool nearest = false;  // nearest texel instead of linear filtering (masks of one pixel per cell)
    bool repeat = true;    // wrap around instead of clamping at the edges (tiled textures)
    bool mipmaps = true;

    bool operator==(const TextureSampling&) const = default;
};

class TextureLibrary {
public:
    struct Entry {
        std::shared_ptr<const Image> image;
        TextureSampling sampling;
        uint64_t revision = 0;  // changes whenever the entry is registered again
    };

    TextureLibrary();

    // Where image files are looked for, after the name itself.
    void AddSearchDirectory(std::string directory);

    // Adds or replaces the image under the name.
    void Register(std::string name, Image image, TextureSampling sampling = {});
    // Adds or replaces a recipe for the image under the name, drawn when the name is first found.
    void RegisterDeferred(std::string name, std::function<Image()> make, TextureSampling sampling = {});
    // Forgets a registered image (a drawn texture that is no longer needed); nothing for other names.
    void Unregister(std::string_view name);
    // The entry for a name, loading the file on first use; null when nothing answers to it (logged
    // once per name, with the reason when a file was found but could not be read).
    const Entry* Find(std::string_view name);
    bool Contains(std::string_view name) const { return _entries.contains(name); }
    // Whether the name's image exists now (not a recipe still to be drawn).
    bool IsMade(std::string_view name) const;
    // Changes whenever an entry is registered, replaced or forgotten (what a name draws may differ).
    uint64_t Revision() const { return _nextRevision; }

private:
    const Entry* Load(std::string_view name);

    std::vector<std::string> _directories;
    std::map<std::string, Entry, std::less<>> _entries;
    // Recipes of deferred entries whose image is not drawn yet.
    std::map<std::string, std::function<Image()>, std::less<>> _recipes;
    std::set<std::string, std::less<>> _missing;
    uint64_t _nextRevision = 1;
};

}  // namespace Engine
