/*
 * Runs a stage that is won by one block of a set value and keeps feeding the board until then.
 * After a swipe the block list is scanned once for both a new highest value and a winner. A winner
 * goes to CompleteLevel; otherwise the swipe is counted and, when a drop is due, the cell flags
 * are rebuilt and SpawnBlock picks from them. OnBeforeNewLevel sizes those flags, so it has to run
 * before the first swipe on a board.
 */
#include "game/core/rules/MergeTargetCallbacks.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/tasks/Awaitables.h"

#include "game/core/map/LevelBuilder.h"
#include "game/core/rules/IBoardSweep.h"
#include "game/core/rules/IBossFeedback.h"

namespace CoreMechanic {

MergeTargetCallbacks::MergeTargetCallbacks(EntitiesManager& manager, Map::LevelBuilder& levelBuilder,
                                           IBoardSweep& levelAnimator, IBossFeedback& uiManager)
    : Callbacks(manager),
      _levelBuilder(&levelBuilder),
      _levelAnimator(&levelAnimator),
      _uiManager(&uiManager) {}

void MergeTargetCallbacks::SetTarget(int32_t target) {
    _target = target;
    _swipes = 0;
}

void MergeTargetCallbacks::OnBeforeNewLevel() {
    const Engine::Vector2Int size = LevelSize();
    _occupiedPositions.assign(static_cast<size_t>(std::max(size.x, 0) * std::max(size.y, 0)), false);
    // Starting from the board's own highest value means the boss hears only of values built by
    // play.
    _currentMax = HighestBlockValue();
}

Engine::Task<> MergeTargetCallbacks::OnLevelRestarted() {
    _currentMax = HighestBlockValue();
    co_return;
}

std::vector<int32_t> MergeTargetCallbacks::SaveState() const {
    return {_swipes, _currentMax};
}

void MergeTargetCallbacks::RestoreState(const std::vector<int32_t>& state) {
    // A list of any other length is ignored whole, so the current counters stay as they are.
    if (state.size() != 2)
        return;
    _swipes = state[0];
    _currentMax = state[1];
}

int32_t MergeTargetCallbacks::HighestBlockValue() const {
    const Entities::BlockList& blocks = Blocks();
    // A board without blocks has built nothing yet.
    if (blocks.empty())
        return 0;
    const auto highest = std::max_element(
        blocks.begin(), blocks.end(), [](const auto& a, const auto& b) { return a->Value() < b->Value(); });
    return (*highest)->Value();
}

Engine::Task<> MergeTargetCallbacks::OnAfterSwipe() {
    int64_t index = -1;
    int32_t best = _currentMax;
    const Entities::BlockList& blocks = Blocks();
    // The scan doesn't stop at a match, since a later block may still raise the maximum; of
    // several target blocks the last in the list wins.
    for (size_t i = 0; i < blocks.size(); ++i) {
        const int32_t value = blocks[i]->Value();
        if (value == _target)
            index = static_cast<int64_t>(i);
        if (value > best)
            best = value;
    }
    if (best > _currentMax) {
        _currentMax = best;
        _uiManager->BossFeedback(best);
    }
    if (index != -1) {
        // No further swipe while the board is swept and the stage ends.
        SetIsSwiping(true);
        co_await CompleteLevel(static_cast<size_t>(index));
        co_return;
    }
    // The winning swipe returned above and isn't counted. From 0, the first miss gives 1 and drops
    // nothing while two or more blocks remain; the second gives 2 and drops.
    ++_swipes;
    if (blocks.size() <= 1 || _swipes % 2 == 0) {
        MarkOccupiedCells();
        if (Blocks().size() == 1)
            SpawnBlock(1);
        SpawnBlock(-1);
    }
}

void MergeTargetCallbacks::MarkOccupiedCells() {
    std::fill(_occupiedPositions.begin(), _occupiedPositions.end(), false);
    const Engine::Vector2Int size = LevelSize();
    for (const std::shared_ptr<Entities::Entity>& entity : Entities()) {
        const Engine::Vector2Int at = entity->PositionInGrid;
        // Bosses that stand on no cell are at (-1, -1).
        if (at.x < 0 || at.y < 0 || at.x >= size.x || at.y >= size.y)
            continue;
        _occupiedPositions[static_cast<size_t>(at.y * size.x + at.x)] = true;
    }
}

void MergeTargetCallbacks::SpawnBlock(int32_t value) {
    const int32_t width = LevelSize().x;
    const auto free =
        static_cast<int32_t>(std::count(_occupiedPositions.begin(), _occupiedPositions.end(), false));
    // With no free cell Range would have nothing to choose from, and a width of 0 would divide by
    // zero below.
    if (free == 0 || width <= 0)
        return;
    // The k-th free cell in index order: every occupied cell passed on the way pushes k one further.
    int32_t k = Engine::Random::Global().Range(0, free);
    // Example on a board 2 wide with flags taken, free, taken, free: k = 1 of 2 free cells becomes
    // 2 at i = 0 and 3 at i = 2, which is cell (1, 1).
    for (int32_t i = 0; i <= k; ++i) {
        if (_occupiedPositions[static_cast<size_t>(i)])
            ++k;
    }
    const Engine::Vector2Int cell(k % width, k / width);
    if (value == -1)
        value = Engine::Random::Global().Range(1, 3);
    _levelBuilder->SpawnBlock(cell, value);
    // Keeps the second drop of the same swipe off this cell, as the flags aren't rebuilt in
    // between.
    _occupiedPositions[static_cast<size_t>(k)] = true;
}

Engine::Task<> MergeTargetCallbacks::CompleteLevel(size_t index) {
    // Held as its own shared pointer, because the index may no longer fit the block list after the
    // waits below.
    const std::shared_ptr<Entities::Block> bossBlock = Blocks()[index];
    Manager().UpdateTrails(false);
    bossBlock->PlayMergeEffectColored();
    Entities::EntityList spared;
    spared.push_back(bossBlock);
    co_await _levelAnimator->AnimateDisappear(std::move(spared));
    co_await Engine::Delay(kEndDelaySeconds);
    Manager().EndLevel(bossBlock);
}

}  // namespace CoreMechanic
