#pragma once
// The main maze bar: the player's journey through the endless level sequence. The player icon stands
// on the node of the current level and walks one node per completed level, painting the path behind
// it; the icon of the next special level (or of the next bonus level) stands that many nodes ahead
// and shrinks away when the player reaches it. Past scrollAfter of the strip the maze scrolls left by
// the step just taken, drops what has faded out on the left and grows on the right. The player's node
// and the generator state are stored at every step ("ProgressBar_State"), so the path goes on where
// it stopped; every draw of the node generator runs in the bar's own random scope, so the rest of
// the game's random sequence never sees it.

#include <memory>

#include "engine/core/Random.h"

#include "game/game_ui/IProgressBar.h"
#include "game/game_ui/PanelContext.h"
#include "game/game_ui/panels/progress_bars/ProgressBarBase.h"

namespace CoreMechanic {
class RewardedLevelProvider;
}

namespace GameUI::Panels {

struct IconsConfig;

class ProgressBar : public ProgressBarBase, public IProgressBar, public IPanelConstruct {
public:
    Engine::Event<>& Closed() override { return ClosedEvent(); }
    void SetTarget(std::shared_ptr<const CoreMechanic::Map::Level> level, int target) override;
    void SetRewarded(int target) override;
    void SetActive(bool isActive) override { SetActiveBar(isActive); }
    // std::out_of_range (nothing changed) when the node ahead is missing.
    void Next() override;
    void Hide() override { HideBar(); }
    void SetSecondary(bool isSecondary) override { SetSecondaryBar(isSecondary); }

    void Construct(const PanelContext& context) override;
    // Without a bonus-pack provider the bonus level's icon is the current theme's.
    void Construct(Services::Settings& settings, Engine::TemplateRegistry& templates,
                   const IconsConfig& icons, CoreMechanic::RewardedLevelProvider* rewardedProvider);

    // Set by the template: carries the special level's icon.
    Engine::UI::RectTransform* iconTransform = nullptr;

    int SpecialNodeIndex() const { return _specialNodeIndex; }
    Engine::GameObject* SpecialIcon() const { return _icon.get(); }
    const Engine::RandomState& State() const { return _state; }

private:
    void GenerateAdditionalNodes();
    void SpawnIcon(const CoreMechanic::Map::Level* level, int target);
    int SpawnNodesCount(int target);
    // Fills the path to the strip's right edge.
    void SpawnNodes();
    void Move(Engine::Vector2 targetPoint);
    void ScaleDown();

    const IconsConfig* _icons = nullptr;
    CoreMechanic::RewardedLevelProvider* _rewardedProvider = nullptr;
    Engine::RandomState _state;
    int _specialNodeIndex = 0;
    std::shared_ptr<Engine::GameObject> _icon;
};

}  // namespace GameUI::Panels
