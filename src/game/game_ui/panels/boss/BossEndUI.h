#pragma once
// The panel of a beaten boss: the rank icon and the logo come back, the logo pops up and swings, and
// the panel's effect plays.

#include <memory>

#include "engine/scene/Component.h"

namespace Engine {
class GameObject;
}
namespace Engine::UI {
class RectTransform;
}

namespace GameUI::Panels {

class Icon;

class BossEndUI : public Engine::Component {
public:
    void Set(std::shared_ptr<Icon> bossRank, std::shared_ptr<Icon> logo);
    void Complete();

    // Set by the template; the effect is a UI particle object (optional).
    Engine::GameObject* effect = nullptr;
    Engine::UI::RectTransform* bossRankHolder = nullptr;
    Engine::UI::RectTransform* logoHolder = nullptr;

private:
    std::shared_ptr<Icon> _bossRank;
    std::shared_ptr<Icon> _logo;
};

}  // namespace GameUI::Panels
