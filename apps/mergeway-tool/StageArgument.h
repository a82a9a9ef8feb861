#pragma once
// The inputs solve, hint, simulate and mutate share: the stage file operand, one stage out of a stage
// file or a level file (--stage K), and the generator state --seed. Each returns what it read, or the
// message for the usage error.

#include <cstddef>
#include <optional>
#include <string>
#include <variant>

#include "engine/core/Random.h"

#include "game/core/map/LevelGrid.h"

namespace Tool {

// Stage `stage` of a level file, or the stage of a stage file (then `stage` must be 0), validated. A
// message that does not name the file gets it in front.
std::variant<CoreMechanic::Map::LevelGrid, std::string> ReadStageArgument(const std::string& file,
                                                                          std::size_t stage);

// An argument none of the command's options took: taken as `file` when it is the first such, else the
// usage message (an unknown option, or a second file). Each command adds its own pointer to --help.
std::optional<std::string> TakeStageFile(const std::string& arg, std::string& file);
// The usage message when no argument was the stage file.
inline constexpr const char* kNoStageFile = "no stage file given";

// The generator state --seed gives, else the one a fresh game starts from.
std::variant<Engine::RandomState, std::string> ReadSeedArgument(const std::optional<std::string>& seed);

}  // namespace Tool
