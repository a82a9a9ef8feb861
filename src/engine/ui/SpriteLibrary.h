#pragma once
// Sprites by name, as UI templates and themes name them. Built in: the shapes "rect", "roundedRect",
// "pill", "circle" and "dot"; the icons of the icon font (FontAwesome, from Debian's fonts-font-awesome)
// under plain names: "gear", "rotate", "hand-pointer", "play", "star", "volume", "volume-off",
// "vibration", "wifi" and more (IconNames()); and the texture "particle". A sprites file adds names
// for a game: {"icon_settings": {"icon": "gear"}, "panel": {"shape": "roundedRect"},
// "spark": {"texture": "particle"}, "big_star": {"sprite": "star"}}.

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Sprite.h"

namespace Engine {
class FontLibrary;
}

namespace Engine::UI {

class SpriteLibrary {
public:
    static constexpr std::string_view kIconFont = "FontAwesome";
    static constexpr const char* kIconFontPath =
        "/usr/share/fonts/truetype/font-awesome/fontawesome-webfont.ttf";

    // Registers the icon font with the font library (read when first drawn) and the built-in sprites.
    explicit SpriteLibrary(FontLibrary& fonts);

    // Adds or replaces a sprite.
    void Register(std::string name, Sprite sprite);
    // Null for an unknown name.
    const Sprite* Find(std::string_view name) const;
    bool Contains(std::string_view name) const { return Find(name) != nullptr; }
    // The icon names built in.
    std::vector<std::string> IconNames() const;

    // Reads a sprites file (see above). Throws UITemplateError naming the file and member for an
    // unreadable or malformed file, an unknown icon, shape, sprite, or a texture the textures lack.
    void LoadFile(const std::filesystem::path& file);

private:
    std::map<std::string, Sprite, std::less<>> _sprites;
    std::vector<std::string> _icons;
};

}  // namespace Engine::UI
