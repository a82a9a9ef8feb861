/*
 * Compares what a stage carries with what validating it yields now, as rows of text.
 * StageValidation::Of validates a copy, turns both grids into the same list of named values
 * through Values, and pairs them by position.
 */
#include "game/debug/StageValidation.h"

#include <exception>

#include "game/core/map/LevelTypeExtensions.h"

namespace DebugTools {

namespace {

using CoreMechanic::Map::LevelGrid;

// An upward swipe is tested first, then right, then down, so (0,1) followed by (1,0) gives
// "up,right" and a diagonal (1,-1) reads "right". A missing list gives "none" and an empty one
// "-", so the two count as different.
std::string SwipesText(const LevelGrid& stage) {
    const std::vector<Engine::Vector2Int>* swipes = stage.Swipes();
    if (swipes == nullptr)
        return "none";
    std::string text;
    for (const Engine::Vector2Int& swipe : *swipes) {
        const char* name = swipe.y > 0 ? "up" : swipe.x > 0 ? "right" : swipe.y < 0 ? "down" : "left";
        text += (text.empty() ? "" : ",") + std::string(name);
    }
    return text.empty() ? "-" : text;
}

std::vector<std::pair<std::string, std::string>> Values(const LevelGrid& stage) {
    return {
        {"levelType", std::string(CoreMechanic::Map::LevelTypeExtensions::ToString(stage.LevelType()))},
        {"minValue", std::to_string(stage.MinValue())},
        {"maxValue", std::to_string(stage.MaxValue())},
        {"hashCode", std::to_string(stage.HashCode())},
        {"tutorialNeeded", stage.TutorialNeeded() ? "true" : "false"},
        {"swipes", SwipesText(stage)},
    };
}

}  // namespace

StageValidation StageValidation::Of(const LevelGrid& stage) {
    StageValidation result;
    // Validate may change the grid it runs on, so it gets a copy and the stage in play stays as it
    // is.
    LevelGrid derived = stage;
    int32_t removed = 0;
    try {
        removed = derived.Validate();
    } catch (const std::exception& error) {
        // The rows are still built after a failure, from whatever state the copy was left in.
        result.problem = error.what();
    }
    const auto stored = Values(stage);
    const auto now = Values(derived);
    for (size_t i = 0; i < stored.size(); ++i)
        result.rows.push_back(
            {stored[i].first, stored[i].second, now[i].second, stored[i].second == now[i].second});
    // The stored side is fixed at "0": a validation that returns 2 shows "0" beside "2" and is
    // marked as differing.
    result.rows.push_back({"removed", "0", std::to_string(removed), removed == 0});
    // For information only: the row is always marked as matching.
    result.rows.push_back({"size", std::to_string(stage.Size().x) + "x" + std::to_string(stage.Size().y),
                           std::to_string(derived.Size().x) + "x" + std::to_string(derived.Size().y), true});
    return result;
}

}  // namespace DebugTools
