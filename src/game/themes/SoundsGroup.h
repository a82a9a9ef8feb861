#pragma once
// The sound clips of a theme: the mixer group its effects play through, its music, and one list of clip
// names per kind of game sound. Each kind's property picks a random clip, or none for an empty list;
// the sound player plays nothing for none.

#include <optional>
#include <string>
#include <vector>

namespace Themes {

struct SoundsGroup {
    std::optional<std::string> outputGroup;  // none: effects go straight to the output
    std::optional<std::string> music;        // none: the music stops
    std::vector<std::string> mergeSounds;
    std::vector<std::string> mathGateSounds;
    std::vector<std::string> lockSounds;
    std::vector<std::string> paintSounds;
    std::vector<std::string> winSounds;
    std::vector<std::string> levelChangeSounds;
    std::vector<std::string> movementSounds;

    std::optional<std::string> MergeSound() const;
    std::optional<std::string> MathGateSound() const;
    std::optional<std::string> LockSound() const;
    std::optional<std::string> PaintSound() const;
    std::optional<std::string> WinSound() const;
    std::optional<std::string> LevelChangeSound() const;
    std::optional<std::string> MovementSound() const;
};

}  // namespace Themes
