/*
 * Checks how levels and stages travel between JSON text, the in-memory types and files on disk.
 * The JSON tests convert literal text with LevelJson and write good results back, so that values
 * derived by validation must survive the trip. Malformed input has to end in a LevelFormatError
 * whose member path leads to the faulty place. The file test sends the same kinds of text through
 * LevelFile in a temporary folder.
 */
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/store/TempDirectory.h"

#include "game/core/map/LevelFile.h"
#include "game/core/map/LevelFormatError.h"
#include "game/core/map/LevelJson.h"

using CoreMechanic::Entities::EntityTypes;
using CoreMechanic::Map::Difficulty;
using CoreMechanic::Map::EntityDescription;
using CoreMechanic::Map::Level;
using CoreMechanic::Map::LevelFile;
using CoreMechanic::Map::LevelFormatError;
using CoreMechanic::Map::LevelGrid;
using CoreMechanic::Map::LevelJson;
using CoreMechanic::Map::LevelType;
using Direction = CoreMechanic::Map::LevelGrid::Direction;
using Json = nlohmann::ordered_json;

namespace {

// Carries no levelType, maxValue or swipes, so whatever the round trip shows of these was derived.
// The wall, lock and key leave out extraValue, and the comment member is one the reader has to
// tolerate.
const char* kStageText = R"({"size":{"x":4,"y":5},
  "entities":[{"type":"Block","position":{"x":0,"y":0},"extraValue":1},
              {"type":"Wall","position":{"x":1,"y":1}},
              {"type":"Lock","position":{"x":2,"y":2}},
              {"type":"Key","position":{"x":3,"y":0}},
              {"type":"Block","position":{"x":3,"y":4},"extraValue":1}],
  "tutorial":["Up","Left"],"difficulty":"Medium","comment":"ignored"})";

void WriteText(const std::filesystem::path& path, const std::string& text) {
    // The temporary stream closes at the end of this statement, so the text is written out before
    // a caller reads the file.
    std::ofstream(path) << text;
}

}  // namespace

TEST(LevelJson, ReadsTheStageFormAndKeepsDerivedValuesThroughARoundTrip) {
    LevelGrid stage = LevelJson::StageFromJson(Json::parse(kStageText));
    EXPECT_EQ(stage.Size(), Engine::Vector2Int(4, 5));
    ASSERT_EQ(stage.Entities().size(), 5u);
    EXPECT_EQ(stage.Entities()[1], (EntityDescription{EntityTypes::Wall, {1, 1}, 0}));
    EXPECT_EQ(stage.Entities()[3].type, EntityTypes::Key);
    EXPECT_EQ(*stage.Tutorial(), (std::vector<Direction>{Direction::Up, Direction::Left}));
    EXPECT_EQ(stage.Difficulty(), Difficulty::Medium);
    EXPECT_FALSE(stage.TutorialNeeded());

    // Has to run before writing, because the members checked next are not in the text. Two blocks
    // of value 1 can merge into a 2, hence maxValue 2, and Up and Left become the swipes (0, 1)
    // and (-1, 0).
    stage.Validate();
    Json written = LevelJson::StageToJson(stage);
    EXPECT_EQ(written["levelType"], "Lock");
    EXPECT_EQ(written["maxValue"], 2);
    EXPECT_EQ(written["swipes"], Json::parse(R"([{"x":0,"y":1},{"x":-1,"y":0}])"));
    EXPECT_FALSE(written["entities"][1].contains("extraValue"));

    // Validate is not called on this copy, so the type, values and swipes compared below must come
    // from the JSON.
    LevelGrid read = LevelJson::StageFromJson(written);
    EXPECT_EQ(read.LevelType(), LevelType::Lock);
    EXPECT_EQ(read.MinValue(), 1);
    EXPECT_EQ(read.MaxValue(), 2);
    EXPECT_EQ(read.HashCode(), stage.HashCode());
    EXPECT_TRUE(read.TutorialNeeded());
    EXPECT_EQ(*read.Swipes(), *stage.Swipes());
    EXPECT_EQ(read.Entities(), stage.Entities());
    // ordered_json compares objects in member order, so this also fails if the second writing
    // orders the members differently.
    EXPECT_EQ(LevelJson::StageToJson(read), written);
}

TEST(LevelJson, BadStagesNameTheOffendingMember) {
    struct Case {
        const char* text;
        const char* member;
    };
    // Indices in the paths count from 0, and the first fault wins: a wall without a position
    // followed by an empty entity is reported as entities[0].position. The value 4294967296 is
    // 2^32, one more than 32 bits can hold, and must be refused instead of wrapping to 0.
    const Case cases[] = {
        {R"({"entities":[]})", "size"},
        {R"({"size":{"x":4}})", "size.y"},
        {R"({"size":[4,4]})", "size"},
        {R"({"size":{"x":4,"y":4.5}})", "size.y"},
        {R"({"size":{"x":4,"y":4},"entities":{}})", "entities"},
        {R"({"size":{"x":4,"y":4},"entities":[{"type":"Blok","position":{"x":0,"y":0}}]})",
         "entities[0].type"},
        {R"({"size":{"x":4,"y":4},"entities":[{"type":2,"position":{"x":0,"y":0}}]})", "entities[0].type"},
        {R"({"size":{"x":4,"y":4},"entities":[{"type":"Wall"},{}]})", "entities[0].position"},
        {R"({"size":{"x":4,"y":4},"entities":[{"type":"Block","position":{"x":0,"y":0},"extraValue":"1"}]})",
         "entities[0].extraValue"},
        {R"({"size":{"x":4,"y":4},"entities":[{"type":"Block","position":{"x":0,"y":0},"extraValue":4294967296}]})",
         "entities[0].extraValue"},
        {R"({"size":{"x":4,"y":4},"tutorial":["Up","Sideways"]})", "tutorial[1]"},
        {R"({"size":{"x":4,"y":4},"difficulty":"Brutal"})", "difficulty"},
        {R"({"size":{"x":4,"y":4},"levelType":"Boss"})", "levelType"},
        {R"({"size":{"x":4,"y":4},"tutorialNeeded":1})", "tutorialNeeded"},
        {R"([1,2])", ""},
    };
    for (const Case& c : cases) {
        try {
            LevelJson::StageFromJson(Json::parse(c.text));
            ADD_FAILURE() << "accepted " << c.text;
        } catch (const LevelFormatError& error) {
            EXPECT_EQ(error.Member(), c.member) << c.text;
            EXPECT_NE(std::string(error.what()).find(c.member), std::string::npos) << error.what();
        }
    }
}

TEST(LevelJson, LevelFormNamesStagesAndReportsStagePaths) {
    Json text =
        Json::parse(R"({"hashCode":-12,"levelType":"BossSleepy","useInRandom":true,"difficulty":"Satisfy",
        "stages":[{"size":{"x":3,"y":3}},{"size":{"x":4,"y":5},"entities":[]}]})");
    Level level = LevelJson::LevelFromJson(text, "Level9");
    EXPECT_EQ(level.HashCode(), -12);
    // BossSleepy in the text has to compare equal to BossSticky once read.
    EXPECT_EQ(level.LevelType(), LevelType::BossSticky);
    EXPECT_TRUE(level.UseInRandom());
    EXPECT_EQ(level.Difficulty(), Difficulty::Satisfy);
    EXPECT_TRUE(level.IsStaged());
    ASSERT_EQ(level.Grids().size(), 2u);
    EXPECT_EQ(level.Grids()[1].Name(), "Level9/1");
    EXPECT_EQ(LevelJson::LevelFromJson(LevelJson::LevelToJson(level)).Grids()[1].Size(),
              Engine::Vector2Int(4, 5));

    // The second entity has an unknown type and no position either. The type is the member
    // reported, so it must be checked before the position.
    text["stages"][1]["entities"] =
        Json::parse(R"([{"type":"Wall","position":{"x":0,"y":0}},{"type":"Lava"}])");
    try {
        LevelJson::LevelFromJson(text);
        ADD_FAILURE() << "accepted an unknown kind";
    } catch (const LevelFormatError& error) {
        EXPECT_EQ(error.Member(), "stages[1].entities[1].type");
    }
    EXPECT_THROW(LevelJson::LevelFromJson(Json::parse(R"({"stages":{}})")), LevelFormatError);

    Level single = LevelJson::LevelFromJson(Json::parse(R"({"stages":[{"size":{"x":3,"y":3}}]})"));
    EXPECT_FALSE(single.IsStaged());
}

TEST(LevelFile, WritesAtomicallyAndLoadsLevelAndStageFiles) {
    const TempDirectory dir("mergeway-map");
    const auto stagePath = dir.Path() / "Stage4.json";
    WriteText(stagePath, "old contents");
    LevelFile::WriteAtomically(stagePath, kStageText);
    EXPECT_EQ(LevelFile::ReadJson(stagePath), Json::parse(kStageText));
    // Nothing but the target is left in the folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);

    // A file holding a bare stage becomes a level with one grid. Both are named after the file
    // without its extension, and the grid gets no "/0".
    std::shared_ptr<Level> fromStage = LevelFile::Load(stagePath);
    EXPECT_EQ(fromStage->Name(), "Stage4");
    ASSERT_EQ(fromStage->Grids().size(), 1u);
    EXPECT_EQ(fromStage->Grids()[0].Name(), "Stage4");

    const auto levelPath = dir.Path() / "Level2.json";
    WriteText(levelPath, R"({"hashCode":5,"stages":[{"size":{"x":3,"y":3}}]})");
    EXPECT_EQ(LevelFile::Load(levelPath)->HashCode(), 5);

    // The same text without its closing ] and }. The error has to carry the path, or nobody could
    // tell which file is broken.
    WriteText(levelPath, R"({"hashCode":5,"stages":[{"size":{"x":3,"y":3}})");
    try {
        LevelFile::Load(levelPath);
        ADD_FAILURE() << "accepted truncated JSON";
    } catch (const LevelFormatError& error) {
        EXPECT_NE(std::string(error.what()).find(levelPath.string()), std::string::npos) << error.what();
    }
    // A missing file raises the same error type as bad JSON, while a write into a missing folder
    // surfaces as std::system_error.
    EXPECT_THROW(LevelFile::Load(dir.Path() / "missing.json"), LevelFormatError);
    EXPECT_THROW(LevelFile::WriteAtomically(dir.Path() / "no" / "such" / "dir.json", "{}"),
                 std::system_error);
}
