#pragma once
// The game's board without a screen: the real templates, pools, level builder and swipe engine under
// the stage's own rule set (picked by its level type through the rule-set provider), with quiet sound,
// haptics and effects, a board sweep that completes at once and no boss panel, on the headless
// platform with zero step time (a step of a swipe takes one frame). The designers' simulator, the
// benchmarks and content checks play stages through it.
//
// Random draws (the blocks a merge-target board drops, and the animations' own draws) come from the
// engine's global generator, which Start sets to the given state right before the first swipe.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Vector2Int.h"

#include "game/core/board/BoardSnapshot.h"
#include "game/core/board/EntitiesManager.h"
#include "game/core/board/EntityTypes.h"
#include "game/core/map/LevelGrid.h"

namespace Themes {
class Theme;
}

namespace CoreMechanic {

class StageSimulator {
public:
    struct SwipeReport {
        bool moved = false;
        int32_t steps = 0;   // cells moved
        int32_t merges = 0;  // merges made
    };

    struct Piece {
        Entities::EntityTypes type = Entities::EntityTypes::None;
        Engine::Vector2Int position;
        // A block's value, a gate's number, or the extra value the entity was described with.
        int32_t value = 0;
    };

    // theme: the look the pieces take (blocks need its materials); none gives a bare theme.
    explicit StageSimulator(std::shared_ptr<Themes::Theme> theme = nullptr);
    ~StageSimulator();
    StageSimulator(const StageSimulator&) = delete;
    StageSimulator& operator=(const StageSimulator&) = delete;

    // The play statistics' default generator state, which a fresh game starts from.
    static Engine::RandomState DefaultRandomState();

    // Builds the stage, makes it ready for swipes under the rule set of its level type, and installs
    // `randomState` in the engine's generator. Positions must lie on the board, except for the bosses
    // that stand on no cell (the builder skips others with a log line).
    void Start(const Map::LevelGrid& stage, Engine::RandomState randomState = DefaultRandomState());
    // Builds the board of a snapshot (a board met during play) under the rule set of its kind, with
    // the rule set's state and the generator's put back, as if play had reached it.
    void Start(const BoardSnapshot& snapshot);
    // Plays one swipe to its end; rethrows what the swipe engine threw.
    SwipeReport Swipe(Engine::Vector2Int direction);
    // Takes back the last swipe that moved something, as the game's undo does; false at the start (or
    // after the last Start) and once the stage was won.
    bool Undo();
    size_t UndoSteps() const;
    // The board as it stands, with the rule set's and the generator's state.
    BoardSnapshot Snapshot() const;

    // The board's entities in board-list order.
    std::vector<Piece> Pieces() const;
    Engine::Vector2Int Size() const;
    // Whether the stage was reported won.
    bool Won() const;
    // Frames run so far (a swipe of n steps takes about n + 1 frames).
    int64_t FrameCount() const;
    const EntitiesManager& Manager() const;
    // For listeners of the swipe engine's events (a tutorial following the board).
    EntitiesManager& Manager();
    // The rule set the stage is played under (the provider's, for its level type).
    const EntitiesManager::Callbacks& Rules() const;

private:
    struct Board;
    std::unique_ptr<Board> _board;
};

}  // namespace CoreMechanic
