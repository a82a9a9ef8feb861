#pragma once
// The rule set of a paint boss stage: blocks are paint rollers. A block's number is the paint it has
// left; each time it stands on an unpainted cell after a step it paints that cell in its colour and its
// number drops by one. The stage is won when every paintable cell is painted (wall cells never need
// it; the blocks' start cells count as painted). Merges and gates add to the paint supply without
// changing a block's colour, which stays the colour of its value when the stage was set up, also
// across theme changes.
//
// The painted cells are shown through a mask texture of one pixel per cell (pixel (x, y) for cell
// (x, y), transparent black for unpainted) that the floor's paintable material reads as "_MaskTex".
// One instance serves every paint stage: OnBeforeNewLevel makes the map, mask and initial values, a
// restart refills them, OnLevelHidden releases them.
//
// The collision pass of a step runs before the painting lowers the values, so a mover that was let
// through towards a block of its own value may arrive with less paint and no longer match it. When a
// step painted anything, OnStepped therefore asks for one more collision pass, which stops such a mover
// in front of the block instead of letting the two share a cell.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Event.h"
#include "engine/render/Image.h"
#include "engine/tasks/Task.h"

#include "game/core/board/EntitiesManager.h"

namespace Engine {
class TextureLibrary;
}
namespace Effects {
class IEffectManager;
}
namespace Services {
class Settings;
}
namespace Themes {
class Theme;
}
namespace CoreMechanic::Map {
class LevelBuilder;
}

namespace CoreMechanic {

class PaintCallbacks : public EntitiesManager::Callbacks {
public:
    // The floor material's property that holds the mask. (The engine's textures are 8-bit RGBA, which
    // every device renders, reads back, samples and blends, so the mask needs no format of its own.)
    static constexpr std::string_view MaskTex = "_MaskTex";
    // _paintedAreas: a cell still to be painted, and a wall's cell.
    static constexpr int32_t kUnpainted = -1;
    static constexpr int32_t kWall = 0;

    // The mask is registered in `textures` under a name of this instance's own. Subscribes to the
    // settings' theme changes; everything given must outlive the rule set.
    PaintCallbacks(EntitiesManager& manager, Map::LevelBuilder& levelBuilder, Services::Settings& settings,
                   Effects::IEffectManager& effectManager, Engine::TextureLibrary& textures);
    ~PaintCallbacks() override;

    void HandleMerge(Entities::Entity& penetrator, Entities::Entity& penetrated) override;
    void HandleMathGate(Entities::Entity& penetrator, Entities::Entity& penetrated) override;
    void OnStopped(Entities::Entity& entity) override;
    void OnBeforeNewLevel() override;
    Engine::Task<> OnLevelRestarted() override;
    void OnLevelHidden() override;
    Engine::Task<> OnAfterSwipe() override;
    bool OnStepped(int32_t iterations) override;
    // The painted map (one entry per cell, as PaintedAreas) followed by the colour value of each block
    // in block-list order; restoring repaints the mask and recolours the blocks.
    std::vector<int32_t> SaveState() const override;
    void RestoreState(const std::vector<int32_t>& state) override;

    // Repaints the mask and restores the blocks' colours of their initial values under the new theme.
    void OnThemeChanged(const std::shared_ptr<Themes::Theme>& theme);
    // A new map and mask for the stage on the board, bound to a fresh paintable floor material.
    void InitPainting();
    // Resets the map (block cells painted with their value, wall cells 0, the rest unpainted) and the
    // initial values; returns the mask's colour per cell (index y * width + x).
    std::vector<Engine::Color> FillDefaults();

    // What the rules hold for the stage (for the simulator and tests): an entry per cell, index
    // y * width + x, -1 unpainted, 0 a wall, v painted in the colour of value v; and the mask.
    const std::vector<int32_t>& PaintedAreas() const { return _paintedAreas; }
    const std::string& TextureName() const { return _textureName; }
    // Null when no paint stage is on the board.
    const Engine::Image* Texture() const { return _texture ? &*_texture : nullptr; }

private:
    int32_t CellIndex(Engine::Vector2Int cell) const;
    void SetPixel(int32_t index, Engine::Color color);
    void Upload();
    void BindToFloor();
    void PlayStepEffect(Entities::Block& block);
    int32_t InitialValue(const Entities::Block& block);

    Map::LevelBuilder* _levelBuilder;
    Services::Settings* _settings;
    Effects::IEffectManager* _effectManager;
    Engine::TextureLibrary* _textures;
    std::string _textureName;

    std::vector<int32_t> _paintedAreas;
    std::optional<Engine::Image> _texture;
    // Each block's value when the stage was set up: its colour for the whole stage.
    std::optional<std::unordered_map<const Entities::Block*, int32_t>> _initialValues;
    std::shared_ptr<Themes::Theme> _theme;
    // The step last passed to OnStepped in this swipe; -1 between swipes.
    int32_t _iteration = -1;
    // The engine is running the extra collision pass that painting asked for (same step).
    bool _repeatedStep = false;

    Engine::SubscriptionHandle _themeSubscription;
};

}  // namespace CoreMechanic
