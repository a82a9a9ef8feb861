#pragma once
// Walks one list of levels across runs of the game. The first pass plays the levels not completed yet,
// in authored order; once every level is completed the list is replayed endlessly, each pass in a new
// shuffled order and with every level mutated (rotated, mirrored, re-valued). Levels whose useInRandom
// is false are played once and never replayed. An empty entry (null) is a bonus-level slot; on the
// first pass the first "RewardedPlayed" slots count as used.
//
// The position and both generator states live in the store under the source's keys; a source built at
// start-up resumes where the previous run stopped. A replay pass is always the list drawn from the
// stored states, so the stored position names the same level in the running game and after a restart.

#include <cstdint>
#include <memory>
#include <vector>

#include "game/core/helpers/ProviderBase.h"
#include "game/core/map/Level.h"

namespace CoreMechanic {

class LevelSource : public ProviderBase<Map::Level> {
public:
    // Builds the working list and moves to the stored position, in one store commit.
    LevelSource(std::vector<std::shared_ptr<Map::Level>> defaultLevels, Keys keys);

    // Rebuilds the working list from the store and moves to the stored position, exactly as a source
    // built at start-up does, in one store commit: after the stored keys were rewritten (a developer
    // jump), the running game then plays what the next start would.
    void Reload();

    // The level is done: true while the pass goes on; false when the pass has ended and a new,
    // shuffled and mutated pass has been built (position 0, new generator states stored).
    bool MoveNext() override;
    std::vector<std::shared_ptr<Map::Level>> Init(bool checkCompleted) override;
    const std::vector<std::shared_ptr<Map::Level>>& Items() const override { return _levels; }

    // Drops the levels that may not be replayed, shuffles the list and replaces every level by a
    // mutated copy, each step in a random scope on its own stored state; with save both advanced states
    // are stored.
    void ModifyLevels(std::vector<std::shared_ptr<Map::Level>>& levels, bool save);
    // Advances up to value entries without playing them. A list that runs out first ends the pass:
    // play starts at the first entry of a new one.
    void Skip(int32_t value);

private:
    // Ends the pass: advances both stored states, draws the next pass from them and moves to its start.
    void BeginReplayPass();

    std::vector<std::shared_ptr<Map::Level>> _levels;
    Engine::RandomState _shuffleState;
    Engine::RandomState _mutatorState;
};

}  // namespace CoreMechanic
