#pragma once
// One complete look and sound of the board and its UI: meshes (by procedural mesh name), the shared
// materials the renderer draws with (one per block value, platform, floors), the block label style, UI
// styling, sound clips, effect names and the animation assets. Loaded once with the game and shared by
// everyone who draws with it; the current theme is held by the game settings.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/render/Material.h"

#include "game/themes/SoundsGroup.h"
#include "game/themes/ThemeAnimatorAssets.h"
#include "game/themes/ThemeUI.h"

namespace Themes {

class Theme {
public:
    // Names of the effects the board plays, as keys of the effect manager.
    struct Effects {
        std::string moveTrail;  // trail template blocks carry while moving; empty for none
        std::string mergeEffect;
        std::string bossPaintStep;
        std::string bossPaintCollision;
    };

    // Shader properties the game writes into the shared floor and platform materials at run time.
    static constexpr std::string_view AddTexProperty = "_AddTex";
    static constexpr std::string_view TilingOffsetProperty = "_TilingOffset";
    static constexpr std::string_view TileOpacityProperty = "_TileOpacity";

    // The authored fields, in the order of the theme file.
    std::string name;
    int32_t maxValueOverride = -1;  // -1: block values never wrap; otherwise values above it wrap
    std::vector<std::string> blockMeshes;
    std::vector<std::string> wallMeshes;
    std::string platformMesh;
    std::vector<std::shared_ptr<Engine::Material>> blockMaterials;  // one per block value step
    std::shared_ptr<Engine::Material> platformMaterial = std::make_shared<Engine::Material>();
    std::shared_ptr<Engine::Material> floorMaterial = std::make_shared<Engine::Material>();
    std::shared_ptr<Engine::Material> paintableFloorMaterial = std::make_shared<Engine::Material>();
    // Keys, locks, gates (and their numbers), magnets and moving walls; null keeps their own white.
    std::shared_ptr<Engine::Material> obstacleMaterial;
    bool isPlatformMaterialTiled = false;     // the platform scrolls a tiled texture with an opacity
    bool tileAdditionalFloorTexture = false;  // the floors tile a second texture "_AddTex" as well
    std::string blockFont;
    std::string blockSprites;  // sprite set of the label; empty for plain glyphs
    Engine::Color blockFontColor = Engine::Color::White();
    ThemeUI ui;
    std::string preview;  // template of the theme's preview object
    SoundsGroup sounds;
    ThemeAnimatorAssets animator;
    Effects effects;
    // Where it was read from, so that messages about its members can name the file.
    std::string source;

    const std::string& Name() const { return name; }

    // A random mesh name of the list each call; none for an empty list.
    std::optional<std::string> BlockMesh() const;
    std::optional<std::string> WallMesh() const;

    const std::optional<std::string>& AudioOutputGroup() const { return sounds.outputGroup; }
    const std::optional<std::string>& Music() const { return sounds.music; }
    std::optional<std::string> MergeSound() const { return sounds.MergeSound(); }
    std::optional<std::string> MathGateSound() const { return sounds.MathGateSound(); }
    std::optional<std::string> LockSound() const { return sounds.LockSound(); }
    std::optional<std::string> PaintSound() const { return sounds.PaintSound(); }
    std::optional<std::string> WinSound() const { return sounds.WinSound(); }
    std::optional<std::string> LevelChangeSound() const { return sounds.LevelChangeSound(); }
    std::optional<std::string> MovementSound() const { return sounds.MovementSound(); }
    bool HasMovementSound() const { return !sounds.movementSounds.empty(); }

    const std::string& MergeEffect() const { return effects.mergeEffect; }
    const std::string& BossPaintStepEffect() const { return effects.bossPaintStep; }
    const std::string& BossPaintCollision() const { return effects.bossPaintCollision; }

    // Undoes what the game writes into the shared materials while it runs: the platform's tiling offset
    // and opacity (tiled platforms only), the floors' main texture scale, and the floors' "_AddTex"
    // scale (when that texture is tiled). Run when the theme is loaded, unloaded and when the game quits.
    void ResetMaterials() const;
};

}  // namespace Themes
