/*
 * Answers each request for a game sound with a fresh draw from that kind's own list through
 * RandomPick. Nothing remembers the last draw, so a clip can repeat back to back, and a one-clip
 * list yields that clip.
 */
#include "game/themes/SoundsGroup.h"

#include "game/themes/RandomPick.h"

namespace Themes {

std::optional<std::string> SoundsGroup::MergeSound() const {
    return RandomPick(mergeSounds);
}
std::optional<std::string> SoundsGroup::MathGateSound() const {
    return RandomPick(mathGateSounds);
}
std::optional<std::string> SoundsGroup::LockSound() const {
    return RandomPick(lockSounds);
}
std::optional<std::string> SoundsGroup::PaintSound() const {
    return RandomPick(paintSounds);
}
std::optional<std::string> SoundsGroup::WinSound() const {
    return RandomPick(winSounds);
}
std::optional<std::string> SoundsGroup::LevelChangeSound() const {
    return RandomPick(levelChangeSounds);
}
std::optional<std::string> SoundsGroup::MovementSound() const {
    return RandomPick(movementSounds);
}

}  // namespace Themes
