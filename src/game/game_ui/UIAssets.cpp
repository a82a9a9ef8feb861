#include "game/game_ui/UIAssets.h"

#include "engine/scene/TemplateRegistry.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UITemplates.h"

#include "game/game_ui/PanelComponents.h"
#include "game/game_ui/panels/MazeAndBossComponents.h"
#include "game/game_ui/panels/SettingsComponents.h"
#include "game/locale/LocalizedText.h"

namespace GameUI {

UITemplatesConfig LoadUIAssets(const std::filesystem::path& assetsDirectory, Engine::UI::UISystem& ui,
                               Engine::TemplateRegistry& templates, Locale::Localization& localization) {
    const std::filesystem::path folder = assetsDirectory / "ui";
    ui.Sprites().LoadFile(folder / "sprites.json");
    Engine::UI::UITemplates reader(ui);
    RegisterPanelComponents(reader);
    Locale::RegisterLocaleComponents(reader, localization);
    Panels::RegisterMazeAndBossComponents(reader);
    Panels::RegisterSettingsComponents(reader);
    reader.LoadDirectory(folder / "panels", templates);
    // Whether the slots name templates that exist is checked with every other name the game uses
    // (Installers::AssetReferences), once the slots have their final values.
    return UITemplatesConfig::Load(folder / "templates.json");
}

}  // namespace GameUI
