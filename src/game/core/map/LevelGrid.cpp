/*
 * Holds one stage's size and entities and derives from them its kind, its smallest and largest
 * block values, its hash code and its tutorial swipes. Validate drives the work: it checks the
 * size, drops entities beyond the far edges, and then runs the calculations on the list that is
 * left. The steps share _entities, so the removal has to come first. A stage that fails a check is
 * reported by std::out_of_range with its name in the message.
 */
#include "game/core/map/LevelGrid.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <utility>

#include "engine/core/Hash128.h"
#include "engine/core/Log.h"

namespace CoreMechanic::Map {

using Engine::Vector2Int;
using Entities::EntityTypes;

namespace {

std::string StageLabel(const std::string& name) {
    return name.empty() ? std::string("stage") : "stage " + name;
}

}  // namespace

// Only stores its arguments; the size is not checked and nothing is derived until Validate runs.
LevelGrid::LevelGrid(Vector2Int size, std::vector<EntityDescription> entities)
    : _size(size), _entities(std::move(entities)) {}

// An empty result means the size is usable; both sides may be from 1 to kMaxSide inclusive.
std::string LevelGrid::SizeProblem(Vector2Int size) {
    if (size.x >= 1 && size.y >= 1 && size.x <= kMaxSide && size.y <= kMaxSide)
        return "";
    return "board size " + std::to_string(size.x) + "x" + std::to_string(size.y) + " is outside 1x1 to " +
           std::to_string(kMaxSide) + "x" + std::to_string(kMaxSide);
}

int32_t LevelGrid::Validate() {
    if (std::string problem = SizeProblem(_size); !problem.empty())
        throw std::out_of_range(StageLabel(_name) + ": " + problem);
    int32_t removed = ClearExceededEntities();
    _levelType = CalculateLevelType();
    _maxValue = CalculateEdgeValues();
    _hashCode = CalculateHash();
    ValidateTutorial();
    return removed;
}

// Returns how many entities were dropped. On a 4x4 board (4, 0) goes, while (3, 3) and (-1, 2)
// stay. remove_if keeps the survivors in their order, which the hash depends on.
int32_t LevelGrid::ClearExceededEntities() {
    // Only the far edges are checked: stored stages and their hash codes rely on negative positions
    // surviving validation. The level builder skips those when it places entities.
    auto outside = [this](const EntityDescription& description) {
        const Vector2Int p = description.position;
        return p.x >= _size.x || p.y >= _size.y;
    };
    auto removedFrom = std::remove_if(_entities.begin(), _entities.end(), outside);
    // Counted before the erase, which invalidates removedFrom.
    auto removed = static_cast<int32_t>(_entities.end() - removedFrom);
    _entities.erase(removedFrom, _entities.end());
    return removed;
}

// Blocks, walls and keys do not affect the kind. Bosses are tested first, in a fixed order, so a
// boss stage stays one whatever obstacles it also holds. Map:: is spelled out because the member
// function LevelType hides the enum inside the class.
Map::LevelType LevelGrid::CalculateLevelType() const {
    // The special kinds present, in order of first appearance.
    std::vector<EntityTypes> kinds;
    for (const EntityDescription& description : _entities) {
        EntityTypes type = description.type;
        if (type == EntityTypes::None || type == EntityTypes::Block || type == EntityTypes::Wall ||
            type == EntityTypes::Key)
            continue;
        if (std::find(kinds.begin(), kinds.end(), type) == kinds.end())
            kinds.push_back(type);
    }
    auto has = [&kinds](EntityTypes type) {
        return std::find(kinds.begin(), kinds.end(), type) != kinds.end();
    };

    if (kinds.empty())
        return Map::LevelType::Default;
    if (has(EntityTypes::BossMergeTarget))
        return Map::LevelType::BossMergeTarget;
    if (has(EntityTypes::BossPaint))
        return Map::LevelType::BossPaint;
    if (has(EntityTypes::BossSticky))
        return Map::LevelType::BossSticky;
    // Counts distinct kinds, not entities: three magnets are still one kind, a magnet with a math
    // gate makes two.
    if (kinds.size() > 1)
        return Map::LevelType::Super;
    // One obstacle kind: Magnet..MathGate (3..6) introduce the level kinds 1..4.
    auto value = static_cast<int32_t>(kinds.front());
    if (value >= static_cast<int32_t>(EntityTypes::Magnet) &&
        value <= static_cast<int32_t>(EntityTypes::MathGate))
        return static_cast<Map::LevelType>(value - 2);
    std::string_view name = Entities::ToString(kinds.front());
    throw std::out_of_range(StageLabel(_name) + ": level type out of range: entity kind " +
                            (name.empty() ? std::to_string(value) : std::string(name)) +
                            " on its own is no stage kind");
}

// Sets _minValue itself and returns the largest value reachable by merging, where two blocks of
// value v make one of v + 1. Blocks 1, 1, 1, 2 give buckets 1x3 and 2x1; one pair of 1s carries to
// make 2x2, that pair makes 3x1, and the result is 3.
int32_t LevelGrid::CalculateEdgeValues() {
    std::vector<int64_t> values;
    for (const EntityDescription& description : _entities) {
        if (description.type == EntityTypes::Block)
            values.push_back(description.extraValue);
    }
    // A stage without blocks is accepted: -1 becomes its largest value, and _minValue is left as
    // it was.
    if (values.empty()) {
        Engine::Log::Info("关卡 " + _name + " contains no blocks");
        return -1;
    }
    std::sort(values.begin(), values.end());
    _minValue = static_cast<int32_t>(values.front());

    // Distinct values, ascending, with the number of blocks of each.
    struct Bucket {
        int64_t value;
        int64_t count;
    };
    std::vector<Bucket> buckets;
    for (int64_t value : values) {
        if (!buckets.empty() && buckets.back().value == value)
            ++buckets.back().count;
        else
            buckets.push_back({value, 1});
    }

    // Merge pairs upwards: half of each count carries to the next value, which is inserted right
    // after its source when missing, so the list stays sorted.
    for (size_t j = 0; j < buckets.size(); ++j) {
        // Copied out because the insert below may reallocate the vector. The 64-bit type lets
        // value + 1 pass the 32-bit limit, which is checked after the loop.
        const int64_t value = buckets[j].value;
        const int64_t count = buckets[j].count;
        if (count == 0)
            continue;
        // A single block in the last bucket has nothing left to merge with, so its value is the
        // result. The last bucket is never empty, so the loop always ends here.
        if (count == 1 && j + 1 == buckets.size())
            break;
        // An odd block out is dropped. A lone block below other buckets carries 0, which may
        // insert an empty bucket that the next pass skips.
        const int64_t carried = count / 2;
        if (j + 1 < buckets.size() && buckets[j + 1].value == value + 1)
            buckets[j + 1].count += carried;
        else
            buckets.insert(buckets.begin() + static_cast<std::ptrdiff_t>(j) + 1, Bucket{value + 1, carried});
        buckets[j].count = 0;
    }

    const int64_t largest = buckets.back().value;
    if (largest > std::numeric_limits<int32_t>::max())
        throw std::out_of_range(StageLabel(_name) + ": block values merge beyond the 32-bit range");
    return static_cast<int32_t>(largest);
}

// Appends the size, then blocks, walls and the remaining kinds as three separate passes. How the
// groups are interleaved in _entities therefore makes no difference, but the order within a group
// does. Stored hash codes depend on these fields and their sequence, so changing either would stop
// them matching.
int32_t LevelGrid::CalculateHash() const {
    Engine::Hash128Builder builder;
    builder.Append(_size.x).Append(_size.y);
    for (const EntityDescription& description : _entities) {
        if (description.type == EntityTypes::Block)
            builder.Append(description.position.x)
                .Append(description.position.y)
                .Append(description.extraValue);
    }
    for (const EntityDescription& description : _entities) {
        if (description.type == EntityTypes::Wall)
            builder.Append(description.position.x).Append(description.position.y);
    }
    for (const EntityDescription& description : _entities) {
        EntityTypes type = description.type;
        if (type == EntityTypes::None || type == EntityTypes::Wall || type == EntityTypes::Block)
            continue;
        // Only this group mixes several kinds, so the kind is written along with the position and
        // value; keys are included here.
        builder.Append(static_cast<int32_t>(type))
            .Append(description.position.x)
            .Append(description.position.y)
            .Append(description.extraValue);
    }
    // The text form is hashed once more and folded to 32 bits.
    return Engine::Hash128::Compute(builder.Digest().ToString()).Fold32();
}

void LevelGrid::ValidateTutorial() {
    if (!_tutorial)
        return;
    if (!_tutorial->empty())
        _tutorialNeeded = true;
    // Rebuilt from scratch, so validating again does not append the swipes twice. An empty
    // tutorial leaves no swipes and does not set _tutorialNeeded.
    _swipes.clear();
    for (Direction direction : *_tutorial)
        _swipes.push_back(DirectionToVector(direction));
}

Vector2Int LevelGrid::DirectionToVector(Direction direction) {
    switch (direction) {
        case Direction::Up:
            return Vector2Int::Up();
        case Direction::Right:
            return Vector2Int::Right();
        case Direction::Down:
            return Vector2Int::Down();
        case Direction::Left:
            return Vector2Int::Left();
    }
    // Reached only by a value outside the four enumerators; it gives a swipe with no movement.
    return Vector2Int::Zero();
}

}  // namespace CoreMechanic::Map
