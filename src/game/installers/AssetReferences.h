#pragma once
// The names that the themes, the UI configuration files and the game's code give to other assets, checked
// against what the loaded assets define: UI templates (panels, maze and boss icons, previews, particle
// templates), sprites, fonts, sound clips, pooled effects and move trails. A name that nothing
// defines would fail, or show nothing, only when it is first used (the first advertisement, the
// second merge boss, a bonus slot of the maze); the game checks them all before it starts, and the tests
// over the shipped assets run the same check.
//
//     Installers::AssetReferences::Check(assets, {&themes, &icons, assets / "ui" / "icons.json", &slots,
//                                                 assets / "ui" / "templates.json"},
//                                        {&templates, &sprites, &fonts, &clips, &effects});

#include <filesystem>
#include <string>
#include <vector>

#include "game/tools/AssetLoadError.h"

namespace Engine {
class ClipLibrary;
class FontLibrary;
class TemplateRegistry;
}  // namespace Engine
namespace Engine::UI {
class SpriteLibrary;
}
namespace Effects {
class EffectLibrary;
}
namespace GameUI {
struct UITemplatesConfig;
}
namespace GameUI::Panels {
struct IconsConfig;
}
namespace Themes {
struct ThemesConfig;
}

namespace Installers {

// A start refused for a name that nothing defines: File() and Member() name the first one, the message
// the first few and how many more.
class AssetReferenceError : public Tools::AssetLoadError {
public:
    using AssetLoadError::AssetLoadError;
};

class AssetReferences {
public:
    // The files whose names are checked (none may be null); the themes name their own files.
    struct Referrers {
        const Themes::ThemesConfig* themes = nullptr;
        const GameUI::Panels::IconsConfig* icons = nullptr;
        std::filesystem::path iconsFile;                   // ui/icons.json
        const GameUI::UITemplatesConfig* slots = nullptr;  // with any override of the command line
        std::filesystem::path slotsFile;                   // ui/templates.json
    };
    // What the loaded assets define (none may be null).
    struct Defined {
        const Engine::TemplateRegistry* templates = nullptr;
        const Engine::UI::SpriteLibrary* sprites = nullptr;
        const Engine::FontLibrary* fonts = nullptr;
        const Engine::ClipLibrary* clips = nullptr;
        const Effects::EffectLibrary* effects = nullptr;
    };
    // One name that nothing defines.
    struct Missing {
        std::string file;
        std::string member;  // empty for a name the game's code uses
        std::string problem;
    };

    // Every name that nothing defines, in file order; empty when all are defined. Names the game's code
    // uses are looked for in the files that define them under `assetsDirectory`.
    static std::vector<Missing> Find(const std::filesystem::path& assetsDirectory, const Referrers& referrers,
                                     const Defined& defined);
    // Throws AssetReferenceError when Find finds any (its message lists the first few); std::invalid_argument
    // for a null member.
    static void Check(const std::filesystem::path& assetsDirectory, const Referrers& referrers,
                      const Defined& defined);
};

}  // namespace Installers
