#pragma once
// The logo of a boss level: an icon whose sprite (and the sprites of its extra images) is picked by
// the boss's number, and for a merge-target boss the target itself in its label.

#include <string>
#include <vector>

#include "game/core/map/EntityDescription.h"
#include "game/game_ui/panels/Icon.h"

namespace Engine::UI {
class Image;
class Text;
}  // namespace Engine::UI

namespace GameUI::Panels {

class BossLogo : public Icon {
public:
    // std::invalid_argument for a logo without sprites.
    void Set(const CoreMechanic::Map::EntityDescription& entity);

    std::vector<std::string> sprites;
    Engine::UI::Text* text = nullptr;
    std::vector<Engine::UI::Image*> additionalImages;
    std::vector<std::string> additionalSprites;
};

}  // namespace GameUI::Panels
