#pragma once
// One stage: a board size, the entities placed on it, an optional scripted tutorial, and the values
// that validation derives from them (kind, value range, content hash, tutorial swipes). The level
// editor and `mergeway-tool validate` run Validate(); the game only reads the stored results.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Vector2Int.h"

#include "game/core/map/Difficulty.h"
#include "game/core/map/EntityDescription.h"
#include "game/core/map/LevelType.h"

namespace CoreMechanic::Map {

class LevelGrid {
public:
    enum class Direction : int32_t { Up = 0, Right = 1, Down = 2, Left = 3 };

    // The largest board side: every stage is 1..kMaxSide cells wide and high.
    static constexpr int32_t kMaxSide = 64;

    LevelGrid() = default;
    LevelGrid(Engine::Vector2Int size, std::vector<EntityDescription> entities);

    // The asset's name (a level file's name and the stage index); used in validation messages.
    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    Engine::Vector2Int Size() const { return _size; }
    void SetSize(Engine::Vector2Int size) { _size = size; }
    const std::vector<EntityDescription>& Entities() const { return _entities; }
    std::vector<EntityDescription>& Entities() { return _entities; }
    // Absent and empty differ: validation leaves the swipes alone when the tutorial is absent.
    const std::optional<std::vector<Direction>>& Tutorial() const { return _tutorial; }
    void SetTutorial(std::optional<std::vector<Direction>> tutorial) { _tutorial = std::move(tutorial); }
    // The designers' reference solution (the level files' "solution"), if any; a replayed (mutated)
    // copy keeps the authored one.
    const std::optional<std::vector<Direction>>& Solution() const { return _solution; }
    void SetSolution(std::optional<std::vector<Direction>> solution) { _solution = std::move(solution); }
    Map::Difficulty Difficulty() const { return _difficulty; }
    void SetDifficulty(Map::Difficulty difficulty) { _difficulty = difficulty; }

    // The tutorial as unit vectors, or nullptr when the stage shows no tutorial.
    const std::vector<Engine::Vector2Int>* Swipes() const { return _tutorialNeeded ? &_swipes : nullptr; }
    bool TutorialNeeded() const { return _tutorialNeeded; }
    int32_t MinValue() const { return _minValue; }
    void SetMinValue(int32_t value) { _minValue = value; }
    // The largest value the blocks can reach by merging; -1 for a stage without blocks.
    int32_t MaxValue() const { return _maxValue; }
    void SetMaxValue(int32_t value) { _maxValue = value; }
    int32_t HashCode() const { return _hashCode; }
    Map::LevelType LevelType() const { return _levelType; }
    // For a stage whose kind is known without validating it (a stored value, a tool's option).
    void SetLevelType(Map::LevelType levelType) { _levelType = levelType; }

    // Derives the stored values from the content, in this order: checks the size, drops descriptions
    // outside the board, finds the stage kind, the value range, the hash code and the tutorial swipes.
    // Returns how many descriptions were dropped. Throws std::out_of_range when the size is outside
    // 1..kMaxSide, the only special kind is BossSleepy (or merging would pass the 32-bit range); the
    // values of the steps after the failing one are kept.
    int32_t Validate();

    // Why a board of this size cannot be played (a side below 1 or above kMaxSide); empty when it can.
    static std::string SizeProblem(Engine::Vector2Int size);

    // The content hash of the stage as it stands (size, then blocks, walls and the other kinds).
    int32_t CalculateHash() const;

    static Engine::Vector2Int DirectionToVector(Direction direction);

private:
    friend class LevelJson;

    int32_t ClearExceededEntities();
    Map::LevelType CalculateLevelType() const;
    int32_t CalculateEdgeValues();
    void ValidateTutorial();

    std::string _name;
    Engine::Vector2Int _size;
    std::optional<std::vector<Direction>> _tutorial;
    std::optional<std::vector<Direction>> _solution;
    std::vector<EntityDescription> _entities;
    std::vector<Engine::Vector2Int> _swipes;
    bool _tutorialNeeded = false;
    int32_t _minValue = 0;
    int32_t _maxValue = 0;
    int32_t _hashCode = 0;
    Map::LevelType _levelType = Map::LevelType::Default;
    Map::Difficulty _difficulty = Map::Difficulty::Easy;
};

}  // namespace CoreMechanic::Map
