/*
 * Converts levels and stages to and from ordered JSON and lays JSON out as text. Reading goes top
 * down: a level reads its stages, a stage its entities, vectors and named values, and each step
 * extends a member path so that an error can name the exact place. The first bad member throws,
 * and the partly built object is dropped with it. Writing goes the same way in reverse, and the
 * order in which members are assigned is their order in the file. Values that validation derives
 * are copied as stored in both directions and are not recalculated here.
 */
#include "game/core/map/LevelJson.h"

#include <limits>
#include <optional>
#include <utility>

#include "game/core/map/LevelFormatError.h"
#include "game/core/map/LevelTypeExtensions.h"

namespace CoreMechanic::Map {

using Engine::Vector2Int;
using Entities::EntityTypes;
using Json = LevelJson::Json;

namespace {

// ---- Names of the enumerations that only the JSON form spells out ----

constexpr std::pair<Difficulty, std::string_view> kDifficultyNames[] = {
    {Difficulty::Easy, "Easy"},
    {Difficulty::Medium, "Medium"},
    {Difficulty::Hard, "Hard"},
    {Difficulty::Satisfy, "Satisfy"},
};

// These names are the file format for tutorial and solution arrays and are matched by exact text.
// Changing one makes files that hold the old name unreadable.
constexpr std::pair<LevelGrid::Direction, std::string_view> kDirectionNames[] = {
    {LevelGrid::Direction::Up, "Up"},
    {LevelGrid::Direction::Right, "Right"},
    {LevelGrid::Direction::Down, "Down"},
    {LevelGrid::Direction::Left, "Left"},
};

// Linear search by value, with the table size deduced from the array, so a new table row needs no
// other change here.
template <typename Enum, size_t N>
std::string NameOf(const std::pair<Enum, std::string_view> (&table)[N], Enum value) {
    for (const auto& [entry, name] : table) {
        if (entry == value)
            return std::string(name);
    }
    // Values no name covers are written as numbers rather than lost.
    return std::to_string(static_cast<int64_t>(value));
}

// The match is exact and case-sensitive: "Up" is found, "up" gives nullopt. ReadName turns nullopt
// into an error that carries the member path.
template <typename Enum, size_t N>
std::optional<Enum> ValueOf(const std::pair<Enum, std::string_view> (&table)[N], std::string_view name) {
    for (const auto& [entry, entryName] : table) {
        if (entryName == name)
            return entry;
    }
    return std::nullopt;
}

// ---- Member readers: each names the member it rejects ----

std::string Member(const std::string& path, std::string_view name) {
    // At the top of a text the path is empty, so the name stands alone without a leading dot: ""
    // and "size" give "size", while "stages[2]" and "size" give "stages[2].size".
    return path.empty() ? std::string(name) : path + "." + std::string(name);
}

std::string Element(const std::string& path, size_t index) {
    return path + "[" + std::to_string(index) + "]";
}

// The pointer refers into `object`, so it is good only while that object lives and is not changed.
// A member that is present but null is still found, so "tutorial": null reaches ReadArray and is
// rejected instead of counting as absent.
const Json* Find(const Json& object, const char* name) {
    auto found = object.find(name);
    return found == object.end() ? nullptr : &*found;
}

void ExpectObject(const Json& json, const std::string& path) {
    if (!json.is_object())
        throw LevelFormatError(path, "expected an object");
}

// For members without a default. The path of the parent is passed in and the name is appended only
// for the error, so "missing" points at the absent member itself.
const Json& Require(const Json& object, const char* name, const std::string& path) {
    const Json* member = Find(object, name);
    if (member == nullptr)
        throw LevelFormatError(Member(path, name), "missing");
    return *member;
}

// The unsigned case must come first, because the library also counts unsigned numbers as integers.
// Read as int64_t, 18446744073709551615 would turn into -1 and pass the range check; compared as
// uint64_t it is above 2147483647 and is refused. A number written with a fraction, such as 3.0,
// matches neither branch, so `fits` stays false and it is refused too.
int32_t ReadInt32(const Json& json, const std::string& path) {
    bool fits = false;
    if (json.is_number_unsigned())
        fits = json.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max());
    else if (json.is_number_integer())
        fits = json.get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
               json.get<int64_t>() <= std::numeric_limits<int32_t>::max();
    if (!fits)
        throw LevelFormatError(path, "expected a 32-bit integer");
    return static_cast<int32_t>(json.get<int64_t>());
}

bool ReadBool(const Json& json, const std::string& path) {
    if (!json.is_boolean())
        throw LevelFormatError(path, "expected true or false");
    return json.get<bool>();
}

// Returns a reference to the text inside `json`, not a copy, so the JSON value must outlive its
// use.
const std::string& ReadString(const Json& json, const std::string& path) {
    if (!json.is_string())
        throw LevelFormatError(path, "expected a string");
    return json.get_ref<const std::string&>();
}

const Json& ReadArray(const Json& json, const std::string& path) {
    if (!json.is_array())
        throw LevelFormatError(path, "expected an array");
    return json;
}

// Braced initialisation evaluates left to right, so when both coordinates are bad the error names
// x.
Vector2Int ReadVector(const Json& json, const std::string& path) {
    ExpectObject(json, path);
    return {ReadInt32(Require(json, "x", path), Member(path, "x")),
            ReadInt32(Require(json, "y", path), Member(path, "y"))};
}

template <typename Enum, size_t N>
Enum ReadName(const std::pair<Enum, std::string_view> (&table)[N], const Json& json, const std::string& path,
              const char* what) {
    const std::string& name = ReadString(json, path);
    std::optional<Enum> value = ValueOf(table, name);
    if (!value)
        throw LevelFormatError(path, "unknown " + std::string(what) + " \"" + name + "\"");
    return *value;
}

Map::LevelType ReadLevelType(const Json& json, const std::string& path) {
    const std::string& name = ReadString(json, path);
    std::optional<Map::LevelType> type = LevelTypeExtensions::FromString(name);
    if (!type)
        throw LevelFormatError(path, "unknown level type \"" + name + "\"");
    return *type;
}

// "type" and "position" are required. "extraValue" may be absent, which leaves the value that a
// new description starts with; EntitiesToJson relies on this when it leaves out zeros.
EntityDescription ReadEntity(const Json& json, const std::string& path) {
    ExpectObject(json, path);
    EntityDescription description;
    const std::string typePath = Member(path, "type");
    const std::string& typeName = ReadString(Require(json, "type", path), typePath);
    std::optional<EntityTypes> type = Entities::EntityTypesFromString(typeName);
    if (!type)
        throw LevelFormatError(typePath, "unknown entity kind \"" + typeName + "\"");
    description.type = *type;
    description.position = ReadVector(Require(json, "position", path), Member(path, "position"));
    if (const Json* extra = Find(json, "extraValue"))
        description.extraValue = ReadInt32(*extra, Member(path, "extraValue"));
    return description;
}

// BossSleepy and BossSticky share the value 7, so a stage read under either name is written back
// under one.
std::string LevelTypeName(Map::LevelType type) {
    std::string_view name = LevelTypeExtensions::ToString(type);
    return name.empty() ? std::to_string(static_cast<int32_t>(type)) : std::string(name);
}

constexpr size_t kLineWidth = 100;

// `indent` is the column where the value's line starts, and `prefixWidth` is what shares that line
// with it: the key text and a comma. At indent 4, the key "position" with quotes, colon and space
// takes 12 columns and the comma 1, so the value stays on the line up to 83 characters. Scalars
// have nothing to break at and stay whole however long; empty containers are also written inline,
// so the loop below always has at least one element.
void FormatValue(const Json& json, size_t indent, size_t prefixWidth, std::string& out) {
    std::string compact = json.dump();
    const bool container = json.is_object() || json.is_array();
    if (!container || json.empty() || indent + prefixWidth + compact.size() <= kLineWidth) {
        out += compact;
        return;
    }
    const std::string inner(indent + 2, ' ');
    out += json.is_object() ? "{\n" : "[\n";
    size_t index = 0;
    for (auto it = json.begin(); it != json.end(); ++it, ++index) {
        out += inner;
        size_t keyWidth = 0;
        if (json.is_object()) {
            // Dumping the key as a JSON string adds the quotes and escapes. The key may be asked
            // for only on objects; on an array iterator the library throws.
            std::string key = Json(it.key()).dump() + ": ";
            keyWidth = key.size();
            out += key;
        }
        // Room for the comma after the value.
        FormatValue(*it, indent + 2, keyWidth + 1, out);
        out += index + 1 < json.size() ? ",\n" : "\n";
    }
    out += std::string(indent, ' ');
    out += json.is_object() ? "}" : "]";
}

}  // namespace

std::string LevelJson::Format(const Json& json) {
    std::string out;
    FormatValue(json, 0, 0, out);
    out += "\n";
    return out;
}

// Only the presence of "stages" counts, not its type. An object whose "stages" is not an array is
// therefore treated as a level and rejected by LevelFromJson, not read as a stage.
bool LevelJson::IsLevelObject(const Json& json) {
    return json.is_object() && json.contains("stages");
}

Json LevelJson::VectorToJson(Vector2Int vector) {
    Json json = Json::object();
    json["x"] = vector.x;
    json["y"] = vector.y;
    return json;
}

Json LevelJson::EntitiesToJson(const std::vector<EntityDescription>& entities) {
    Json array = Json::array();
    for (const EntityDescription& description : entities) {
        Json entity = Json::object();
        std::string_view name = Entities::ToString(description.type);
        if (name.empty())
            entity["type"] = static_cast<int32_t>(description.type);
        else
            entity["type"] = name;
        entity["position"] = VectorToJson(description.position);
        // Zero is left out to keep entity lines short.
        if (description.extraValue != 0)
            entity["extraValue"] = description.extraValue;
        array.push_back(std::move(entity));
    }
    return array;
}

// Only "size" is required; the other members keep LevelGrid's defaults when absent, such as Easy,
// Default and 0. The size is checked here only for being two 32-bit integers, as the board limits
// belong to LevelGrid::Validate. Hash, swipes and the tutorial flag have no setters, so the fields
// are filled directly through friendship.
LevelGrid LevelJson::StageFromJson(const Json& json, const std::string& path) {
    ExpectObject(json, path);
    LevelGrid stage;
    stage._size = ReadVector(Require(json, "size", path), Member(path, "size"));

    if (const Json* entities = Find(json, "entities")) {
        const std::string entitiesPath = Member(path, "entities");
        ReadArray(*entities, entitiesPath);
        for (size_t i = 0; i < entities->size(); ++i)
            stage._entities.push_back(ReadEntity((*entities)[i], Element(entitiesPath, i)));
    }
    if (const Json* tutorial = Find(json, "tutorial")) {
        const std::string tutorialPath = Member(path, "tutorial");
        ReadArray(*tutorial, tutorialPath);
        std::vector<LevelGrid::Direction> directions;
        for (size_t i = 0; i < tutorial->size(); ++i)
            directions.push_back(
                ReadName(kDirectionNames, (*tutorial)[i], Element(tutorialPath, i), "direction"));
        // Assigned even when the array is empty, so "tutorial": [] gives an empty list and a
        // missing member gives no tutorial, a difference that validation depends on.
        stage._tutorial = std::move(directions);
    }
    if (const Json* difficulty = Find(json, "difficulty"))
        stage._difficulty = ReadName(kDifficultyNames, *difficulty, Member(path, "difficulty"), "difficulty");
    if (const Json* solution = Find(json, "solution")) {
        const std::string solutionPath = Member(path, "solution");
        ReadArray(*solution, solutionPath);
        std::vector<LevelGrid::Direction> directions;
        for (size_t i = 0; i < solution->size(); ++i)
            directions.push_back(
                ReadName(kDirectionNames, (*solution)[i], Element(solutionPath, i), "direction"));
        stage._solution = std::move(directions);
    }

    // Derived members, as validation last stored them.
    if (const Json* levelType = Find(json, "levelType"))
        stage._levelType = ReadLevelType(*levelType, Member(path, "levelType"));
    if (const Json* minValue = Find(json, "minValue"))
        stage._minValue = ReadInt32(*minValue, Member(path, "minValue"));
    if (const Json* maxValue = Find(json, "maxValue"))
        stage._maxValue = ReadInt32(*maxValue, Member(path, "maxValue"));
    if (const Json* hashCode = Find(json, "hashCode"))
        stage._hashCode = ReadInt32(*hashCode, Member(path, "hashCode"));
    if (const Json* swipes = Find(json, "swipes")) {
        const std::string swipesPath = Member(path, "swipes");
        ReadArray(*swipes, swipesPath);
        for (size_t i = 0; i < swipes->size(); ++i)
            stage._swipes.push_back(ReadVector((*swipes)[i], Element(swipesPath, i)));
    }
    if (const Json* tutorialNeeded = Find(json, "tutorialNeeded"))
        stage._tutorialNeeded = ReadBool(*tutorialNeeded, Member(path, "tutorialNeeded"));
    return stage;
}

Json LevelJson::StageToJson(const LevelGrid& stage) {
    Json json = Json::object();
    json["size"] = VectorToJson(stage._size);
    json["entities"] = EntitiesToJson(stage._entities);
    // An absent tutorial writes no member at all, so reading the text back gives absent again and
    // not an empty list.
    if (stage._tutorial) {
        Json tutorial = Json::array();
        for (LevelGrid::Direction direction : *stage._tutorial)
            tutorial.push_back(NameOf(kDirectionNames, direction));
        json["tutorial"] = std::move(tutorial);
    }
    json["difficulty"] = NameOf(kDifficultyNames, stage._difficulty);
    if (stage._solution) {
        Json solution = Json::array();
        for (LevelGrid::Direction direction : *stage._solution)
            solution.push_back(NameOf(kDirectionNames, direction));
        json["solution"] = std::move(solution);
    }
    WriteDerived(stage, json);
    return json;
}

// Also used by StageToJson, so both ways of writing agree. Assigning to a key that exists replaces
// its value in place, and a new key goes to the end, so an edited file keeps its member order. The
// swipes array is built anew, so old entries do not linger.
void LevelJson::WriteDerived(const LevelGrid& stage, Json& stageObject) {
    stageObject["levelType"] = LevelTypeName(stage._levelType);
    stageObject["minValue"] = stage._minValue;
    stageObject["maxValue"] = stage._maxValue;
    stageObject["hashCode"] = stage._hashCode;
    Json swipes = Json::array();
    for (Vector2Int swipe : stage._swipes)
        swipes.push_back(VectorToJson(swipe));
    stageObject["swipes"] = std::move(swipes);
    stageObject["tutorialNeeded"] = stage._tutorialNeeded;
}

// The level's own hash, kind and difficulty come from its top-level members and are not worked out
// from the stages. "stages" must be present but may be empty.
Level LevelJson::LevelFromJson(const Json& json, const std::string& name) {
    ExpectObject(json, "");
    Level level;
    level.SetName(name);
    if (const Json* hashCode = Find(json, "hashCode"))
        level._hashCode = ReadInt32(*hashCode, "hashCode");
    if (const Json* levelType = Find(json, "levelType"))
        level._levelType = ReadLevelType(*levelType, "levelType");
    if (const Json* useInRandom = Find(json, "useInRandom"))
        level.SetUseInRandom(ReadBool(*useInRandom, "useInRandom"));
    if (const Json* difficulty = Find(json, "difficulty"))
        level._difficulty = ReadName(kDifficultyNames, *difficulty, "difficulty", "difficulty");
    const Json& stages = ReadArray(Require(json, "stages", ""), "stages");
    for (size_t i = 0; i < stages.size(); ++i) {
        LevelGrid stage = StageFromJson(stages[i], Element("stages", i));
        // With the name "intro" the first stage becomes "intro/0", counting from zero like the
        // index in error paths.
        stage.SetName(name + "/" + std::to_string(i));
        level._grids.push_back(std::move(stage));
    }
    return level;
}

Json LevelJson::LevelToJson(const Level& level) {
    Json json = Json::object();
    json["hashCode"] = level._hashCode;
    json["levelType"] = LevelTypeName(level._levelType);
    json["useInRandom"] = level.UseInRandom();
    json["difficulty"] = NameOf(kDifficultyNames, level._difficulty);
    Json stages = Json::array();
    for (const LevelGrid& stage : level.Grids())
        stages.push_back(StageToJson(stage));
    json["stages"] = std::move(stages);
    return json;
}

}  // namespace CoreMechanic::Map
