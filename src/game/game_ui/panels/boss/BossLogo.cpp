/*
 * Dresses the logo from the entity's extra value, which serves as the label's number for a
 * merge-target boss and selects the sprites for every kind.
 */
#include "game/game_ui/panels/boss/BossLogo.h"

#include <stdexcept>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace GameUI::Panels {

void BossLogo::Set(const CoreMechanic::Map::EntityDescription& entity) {
    if (entity.type == CoreMechanic::Entities::EntityTypes::BossMergeTarget && text != nullptr)
        text->SetText(std::to_string(entity.extraValue));
    if (sprites.empty())
        throw std::invalid_argument("a boss logo needs at least one sprite");
    // Boss numbers start at 1; anything below picks the first sprite.
    const int count = static_cast<int>(sprites.size());
    // Numbers wrap around: with 3 sprites, boss 3 gets index 2 and boss 4 gets index 0 again.
    const int index = entity.extraValue >= 1 ? (entity.extraValue - 1) % count : 0;
    if (frame != nullptr)
        frame->SetSprite(sprites[static_cast<size_t>(index)]);
    for (Engine::UI::Image* image : additionalImages) {
        // The index follows the main list, so a shorter additional list leaves the image as it is.
        if (image != nullptr && static_cast<size_t>(index) < additionalSprites.size())
            image->SetSprite(additionalSprites[static_cast<size_t>(index)]);
    }
}

}  // namespace GameUI::Panels
