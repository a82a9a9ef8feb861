#pragma once
// The panel of a merge-target or paint boss stage. Show dims the board, plays the introduction
// (BossBeginUI) and, once the player has tapped it away, flies the logo to its place over the board
// and the rank icon into the banner of the in-level strip (the paint boss shows no logo while it is
// played). Each hit (Feedback) pulses the logo and bursts that many particles from it; Complete shows
// the end panel (BossEndUI) with the logo and rank again.

#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"

#include "game/game_ui/IBossUI.h"
#include "game/game_ui/PanelContext.h"

namespace Engine {
class GameObject;
class TemplateRegistry;
}  // namespace Engine
namespace Locale {
class Localization;
}
namespace Engine::UI {
class Image;
class RectTransform;
class Text;
class UIParticles;
}  // namespace Engine::UI

namespace GameUI::Panels {

class BossBeginUI;
class BossEndUI;
class BossLogo;
class Icon;
struct IconsConfig;

class BossUI : public Engine::Component, public IBossUI, public IPanelConstruct {
public:
    Engine::Event<>& Closed() override { return _closed; }
    Engine::Task<> Show(CoreMechanic::Map::EntityDescription bossEntity, bool animate) override;
    void Feedback(int count) override;
    void Complete() override;
    void Hide() override;

    void Construct(const PanelContext& context) override;
    void Construct(const IconsConfig& iconsConfig, Engine::TemplateRegistry& templates);

    // Set by the template.
    Engine::UI::Image* dimmer = nullptr;
    Engine::UI::UIParticles* feedbackEffect = nullptr;
    Engine::UI::RectTransform* logoInGamePosition = nullptr;
    Engine::UI::RectTransform* uiHolder = nullptr;
    Engine::GameObject* hud = nullptr;
    Engine::UI::Image* banner = nullptr;
    Engine::UI::Text* bossLevelText = nullptr;
    Engine::UI::RectTransform* bannerIconHolder = nullptr;
    float dimmerAlpha = 0.7f;
    std::string bossBeginUI;
    std::string bossEndUI;

    BossLogo* Logo() const { return _logo.get(); }
    Icon* Rank() const { return _bossRank.get(); }
    BossBeginUI* Intro() const { return _intro.get(); }
    BossEndUI* Ending() const { return _ending.get(); }

protected:
    void OnDestroy() override;

private:
    void FadeDimmer(float alpha, float time);

    Engine::Event<> _closed;
    const IconsConfig* _iconsConfig = nullptr;
    Engine::TemplateRegistry* _templates = nullptr;
    const Locale::Localization* _localization = nullptr;
    std::shared_ptr<Icon> _bossRank;
    std::shared_ptr<BossLogo> _logo;
    std::shared_ptr<BossBeginUI> _intro;
    std::shared_ptr<BossEndUI> _ending;
    bool _hidden = false;
};

}  // namespace GameUI::Panels
