#pragma once
// The boss introduction over the whole screen: the banner in the boss's colour grows in, the level
// text and the rank icon (which encounter of this boss kind it is) fade in, then the level logo with
// a description and the swinging logo, and "tap to start" pulses until the player taps anywhere on the
// panel. Show then hands the logo and the rank to the boss panel and fades the rest out by itself.

#include <memory>
#include <utility>

#include "engine/scene/Component.h"
#include "engine/tasks/Task.h"
#include "engine/ui/IPointerHandler.h"

#include "game/core/map/EntityDescription.h"

namespace Engine {
class TemplateRegistry;
}
namespace Locale {
class Localization;
}
namespace Engine::UI {
class Image;
class RectTransform;
class Text;
}  // namespace Engine::UI

namespace GameUI::Panels {

class BossLogo;
class Icon;
struct IconsConfig;

class BossBeginUI : public Engine::Component, public Engine::UI::IPointerHandler {
public:
    struct Shown {
        std::shared_ptr<BossLogo> logo;
        std::shared_ptr<Icon> rank;
    };

    // `localization` gives the description's words (none: the description's id shows).
    void Set(const IconsConfig& icons, Engine::TemplateRegistry& templates,
             const Locale::Localization* localization = nullptr);
    // std::out_of_range for a kind other than the merge-target and paint bosses. Not animated: no
    // growth, no waits, no tap.
    Engine::Task<Shown> Show(CoreMechanic::Map::EntityDescription bossEntity, bool animate);
    bool WaitsForTap() const { return _waiting; }

    void OnPointerDown(Engine::Vector2 position) override;

    Engine::UI::RectTransform* bossRankHolder = nullptr;
    Engine::UI::RectTransform* levelLogoHolder = nullptr;
    Engine::UI::Image* banner = nullptr;
    Engine::UI::Text* bossDescription = nullptr;
    Engine::UI::Text* tapToStart = nullptr;
    Engine::UI::Text* bossLevelText = nullptr;

protected:
    void OnDestroy() override;

private:
    Engine::Task<> Exit();
    void Swing(float direction);

    const IconsConfig* _iconsConfig = nullptr;
    const Locale::Localization* _localization = nullptr;
    Engine::TemplateRegistry* _templates = nullptr;
    bool _clicked = false;
    bool _waiting = false;
    std::shared_ptr<Icon> _bossRank;
    std::shared_ptr<BossLogo> _levelLogo;
};

}  // namespace GameUI::Panels
