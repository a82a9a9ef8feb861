#pragma once
// The straight bar of a staged level: one node more than the level has stages, and a player dot that
// hops one node to the right per stage won, painting the segment it leaves in the colour of the board's
// current block (or, with no block on the board, of the theme's block material of that stage).
//
// Nodes are made from the node template under the bar's area, `ppu` units apart. A row narrower than
// half the screen is centred; a wider one starts a quarter of the screen left of the centre and its
// spacing shrinks so it ends a quarter right of it (it never runs off the screen).

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

#include "game/game_ui/IStageBar.h"
#include "game/game_ui/PanelContext.h"

namespace Engine {
class Material;
class TemplateRegistry;
}  // namespace Engine
namespace Engine::UI {
class Image;
class RectTransform;
}  // namespace Engine::UI
namespace Themes {
class Theme;
}

namespace GameUI::Panels {

class StageBarNode;

class StageBar : public Engine::Component, public IStageBar, public IPanelConstruct {
public:
    static constexpr float kHopSeconds = 0.2f;

    Engine::Event<>& Closed() override { return _closed; }
    void SetTarget(int count, int completed) override;
    void Next() override;
    void Hide() override;

    void Construct(const PanelContext& context) override;
    // Without a level builder (no board) the colours come from the materials alone.
    void Construct(Services::Settings& settings, CoreMechanic::Map::LevelBuilder* levelBuilder,
                   Engine::TemplateRegistry& templates);

    void OnThemeChanged(const std::shared_ptr<Themes::Theme>& theme);

    int Index() const { return _index; }
    const std::vector<std::shared_ptr<StageBarNode>>& Nodes() const { return _nodes; }
    // The spacing of the current row (ppu, or less for a row wider than half the screen).
    float Spacing() const { return _spacing; }

    // Set by the template.
    std::string nodeTemplate;
    float ppu = 180;
    Engine::UI::Image* player = nullptr;
    Engine::UI::RectTransform* mazeArea = nullptr;

protected:
    void OnDestroy() override;

private:
    // The colour of stage k: the first block's on the board, else the material of k.
    Engine::Color CurrentColor(int k) const;
    Engine::Color MaterialColor(int i) const;
    float ScreenWidth() const;
    float Fraction() const;

    Engine::Event<> _closed;
    std::vector<std::shared_ptr<StageBarNode>> _nodes;
    std::vector<std::shared_ptr<Engine::Material>> _materials;
    int _index = 0;
    float _start = 0;
    float _spacing = 0;
    CoreMechanic::Map::LevelBuilder* _levelBuilder = nullptr;
    Services::Settings* _settings = nullptr;
    Engine::TemplateRegistry* _templates = nullptr;
    Engine::SubscriptionHandle _themeSubscription;
    Engine::Tween _playerMove;
    Engine::Tween _playerColor;
    bool _hidden = false;
};

}  // namespace GameUI::Panels
