// ContentLoader on a small assets folder written per test: what it resolves, and the error it gives
// (file and member) for each kind of broken content.

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/store/TempDirectory.h"

#include "game/configs/ContentLoader.h"
#include "game/themes/Theme.h"
#include "game/themes/ThemesConfig.h"

namespace fs = std::filesystem;
using Configs::ContentLoader;

namespace {

// Sets nothing but the name, which is what packs and the offer list refer to a theme by. The
// fixture makes one object per name and hands the same pointers to its ThemesConfig, so a test can
// tell which theme was resolved by comparing pointers.
std::shared_ptr<Themes::Theme> MakeTheme(const std::string& name) {
    auto theme = std::make_shared<Themes::Theme>();
    theme->name = name;
    return theme;
}

// Text of a level with one 3x3 stage holding two Block entities. The header members stand before
// "stages", the layout the shipped-style cases use; cases that need another order write their JSON
// out by hand. levelType goes into the text without escaping, so it must not contain quotes or
// backslashes. It need not be a known kind: "Sideways" is passed in to provoke an error.
std::string LevelText(int hashCode, bool useInRandom, const std::string& levelType = "Default") {
    return R"({"hashCode":)" + std::to_string(hashCode) + R"(,"levelType":")" + levelType +
           R"(","useInRandom":)" + (useInRandom ? "true" : "false") +
           R"(,"difficulty":"Medium","stages":[{"size":{"x":3,"y":3},"entities":[
             {"type":"Block","position":{"x":0,"y":0},"extraValue":1},
             {"type":"Block","position":{"x":2,"y":0},"extraValue":1}]}]})";
}

// The members are public because the case tables call Write and use _assets through a plain
// ContentLoaderTest or ContentLoaderErrors reference. Protected members could not be reached that
// way, since a test body is a class derived from the fixture and may use them only through its own
// type.
class ContentLoaderTest : public ::testing::Test {
public:
    // Writes a complete content folder that loads without error, so a test that changes one thing
    // meets only that fault. googletest runs this before a test body, and the table-driven tests
    // call it again by hand for each case. The hash codes differ across the catalogue (11, 22, 33)
    // and the pack levels (61, 62, 71), because a code shared between the two is refused.
    void SetUp() override {
        Write("levels/Alpha.json", LevelText(11, false));
        Write("levels/Beta.json", LevelText(22, true));
        Write("levels/Gamma.json", LevelText(33, false, "Lock"));
        // The pack names its levels by file name without extension: "One_1" is
        // packs/levels/One_1.json. Pack_Two leaves allowMaxValueOverride out, so that its default
        // of false is tested as well.
        Write("packs/Pack_One.json", R"({"hashCode":501,"theme":"Neon","allowMaxValueOverride":true,
                                         "levels":["One_1","One_2"]})");
        Write("packs/Pack_Two.json", R"({"hashCode":502,"theme":"Classic","levels":["Two_1"]})");
        Write("packs/levels/One_1.json", LevelText(61, true));
        Write("packs/levels/One_2.json", LevelText(62, true));
        Write("packs/levels/Two_1.json", LevelText(71, true));
        // Alpha (11) stands in two default groups with different useInRandom flags, which lets a
        // test see that the flag belongs to the group. The 0 in the special group is a slot
        // without a level. The four swipe counts all differ, so that two swapped difficulties
        // would show.
        Write("config/levels.json", R"({
            "defaultLevels":[{"useInRandom":true,"hashCodes":[22,11]},{"useInRandom":false,"hashCodes":[11]}],
            "specialLevels":[{"useInRandom":true,"hashCodes":[33,0]}],
            "specialLevelIn":{"x":2,"y":4},
            "easySwipesTillReward":20,"mediumSwipesTillReward":25,"hardSwipesTillReward":30,
            "satisfySwipesTillReward":35,"horizontal":0.6,"vertical":0.5,"platformTemplate":"Platform"})");
        Write("config/rewarded.json",
              R"({"list":[{"hashCode":502,"theme":"Forest"},{"hashCode":501,"theme":""}]})");
    }

    // Creates the parent folders first, so a case may write anywhere below the assets folder, even
    // right after the whole folder was deleted. The temporary stream is closed at the end of the
    // statement, which means the bytes are on file before a following Load() opens it. Binary mode
    // keeps the text as given on every platform.
    void Write(const std::string& name, const std::string& text) {
        fs::create_directories((_assets / name).parent_path());
        std::ofstream(_assets / name, std::ios::binary | std::ios::trunc) << text;
    }

    // Does a full start over the files as they are now. While _indexFile is unset it runs without
    // a level index; after WarmIndex() the same call uses the one written there.
    ContentLoader::Content Load() const { return ContentLoader::Load(_assets, _themes, _indexFile); }

    // Starts once with a level index over the content as it is, its files dated an hour back (the
    // index trusts only files that settled): later starts take every unchanged level from the index.
    void WarmIndex() {
        // The index lies beside the assets folder and not in it, so the walk below does not touch
        // it and the loader does not meet it as content. It is still inside _folder, so deleting
        // that folder between cases deletes the index too.
        _indexFile = _folder.Path() / "cache" / "levels.index";
        // Dating the files back also makes later changes stand out: a file written after this
        // carries a time about an hour newer, even when its length is unchanged. LevelText(23,
        // true) put in place of LevelText(22, true) is such a case.
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(_assets))
            if (entry.is_regular_file())
                fs::last_write_time(entry.path(), fs::file_time_type::clock::now() - std::chrono::hours(1));
        // Called for the index file it leaves behind; the returned content is dropped.
        Load();
        // Without this check a loader that wrote no index would let the warm passes run as cold
        // ones, and they would pass without having tested anything.
        ASSERT_TRUE(fs::exists(_indexFile));
    }

    // Members are initialised in the order they are declared, so _folder has to come before
    // _assets, which is built from its path, and the three themes before _themes. The folder is
    // also destroyed after the members that follow it.
    const TempDirectory _folder{"mergeway-content"};
    const fs::path _assets = _folder.Path() / "assets";
    fs::path _indexFile;  // none unless WarmIndex()
    std::shared_ptr<Themes::Theme> _classic = MakeTheme("Classic");
    std::shared_ptr<Themes::Theme> _neon = MakeTheme("Neon");
    std::shared_ptr<Themes::Theme> _forest = MakeTheme("Forest");
    Themes::ThemesConfig _themes{_classic, {_classic, _neon, _forest}};
};

// Looks a level up by its name, which is its file name without extension, first in the catalogue
// and then in the packs. A pack's entry may be null and is skipped. Returns null when nothing
// matches, so callers check the result before using it.
std::shared_ptr<CoreMechanic::Map::Level> Find(const ContentLoader::Content& content,
                                               const std::string& name) {
    for (const auto& level : content.allContent.AllLevels())
        if (level->Name() == name)
            return level;
    for (const auto& pack : content.allContent.AllRewards())
        for (const auto& level : pack->Levels())
            if (level && level->Name() == name)
                return level;
    return nullptr;
}

// The group's hash codes in order, with 0 for an entry that has no level. That is how the file
// itself writes such a slot, so a group read from [33,0] gives {33, 0} again and can be compared
// with the text directly.
std::vector<int32_t> Hashes(const Configs::LevelGroup& group) {
    std::vector<int32_t> hashes;
    for (const auto& level : group.Levels())
        hashes.push_back(level ? level->HashCode() : 0);
    return hashes;
}

}  // namespace

TEST_F(ContentLoaderTest, ResolvesTheAuthoredContent) {
    const ContentLoader::Content content = Load();

    // Levels and packs come in file-name order and are named after their files.
    ASSERT_EQ(content.allContent.AllLevels().size(), 3u);
    EXPECT_EQ(content.allContent.AllLevels()[0]->Name(), "Alpha");
    // Index 2 is Gamma, the only level written with the Lock kind; Alpha and Beta take LevelText's
    // Default.
    EXPECT_EQ(content.allContent.AllLevels()[2]->LevelType(), CoreMechanic::Map::LevelType::Lock);
    ASSERT_EQ(content.allContent.AllRewards().size(), 2u);
    // A reference into content, used again at the end of the test to see that the offer list
    // returns this very pack object and not a copy of it.
    const auto& one = content.allContent.AllRewards()[0];
    EXPECT_EQ(one->Name(), "Pack_One");
    EXPECT_EQ(one->HashCode(), 501);
    EXPECT_TRUE(one->AllowMaxValueOverride());
    ASSERT_EQ(one->Levels().size(), 2u);
    EXPECT_EQ(one->Levels()[1]->Name(), "One_2");
    // Pack_Two's file has no such member, so this is the default.
    EXPECT_FALSE(content.allContent.AllRewards()[1]->AllowMaxValueOverride());

    // Groups share the catalogue's level objects, keep bonus slots, and leave the levels' own flags.
    const Configs::LevelsConfig& levels = content.levelsConfig;
    ASSERT_EQ(levels.DefaultLevels().size(), 2u);
    EXPECT_EQ(Hashes(levels.DefaultLevels()[0]), (std::vector<int32_t>{22, 11}));
    EXPECT_TRUE(levels.DefaultLevels()[0].UseInRandom());
    EXPECT_FALSE(levels.DefaultLevels()[1].UseInRandom());
    // Compares pointers: the group must hold the catalogue's own object. As a level reads its
    // stages late and keeps them, a copy in the group would have a loaded state of its own.
    EXPECT_EQ(levels.DefaultLevels()[1][0], content.allContent.AllLevels()[0]);
    // Alpha is in the first group, whose flag is true, while its own file says false. A loader
    // that pushed the group's flag down into its levels would fail here.
    EXPECT_FALSE(content.allContent.AllLevels()[0]->UseInRandom());
    ASSERT_EQ(levels.SpecialLevels().size(), 1u);
    EXPECT_EQ(Hashes(levels.SpecialLevels()[0]), (std::vector<int32_t>{33, 0}));
    EXPECT_EQ(levels.SpecialLevelIn(), (Engine::Vector2Int{2, 4}));
    EXPECT_EQ(levels.GetRewardedSwipesCount(CoreMechanic::Map::Difficulty::Easy), 20);
    EXPECT_EQ(levels.GetRewardedSwipesCount(CoreMechanic::Map::Difficulty::Medium), 25);
    EXPECT_EQ(levels.GetRewardedSwipesCount(CoreMechanic::Map::Difficulty::Hard), 30);
    EXPECT_EQ(levels.GetRewardedSwipesCount(CoreMechanic::Map::Difficulty::Satisfy), 35);
    // 0.6 has no exact binary form, so the comparison allows the few units of rounding that
    // EXPECT_FLOAT_EQ accepts.
    EXPECT_FLOAT_EQ(levels.Horizontal(), 0.6f);
    EXPECT_FLOAT_EQ(levels.Vertical(), 0.5f);
    EXPECT_EQ(levels.PlatformTemplate(), "Platform");

    // The offer list orders the packs; its theme replaces the pack's own, an empty one keeps it.
    const auto& rewards = content.rewardedConfig.Rewards();
    ASSERT_EQ(rewards.size(), 2u);
    // By file name Pack_Two comes second, so finding 502 first shows that the order is taken from
    // rewarded.json.
    EXPECT_EQ(rewards[0]->HashCode(), 502);
    EXPECT_EQ(rewards[0]->Theme(), _forest);
    EXPECT_EQ(rewards[1], one);
    EXPECT_EQ(rewards[1]->Theme(), _neon);
}

// BrokenContent and ContentLoaderErrors refer to each other: the table's functions take the
// fixture, and the fixture's Check takes a table row. A declaration is enough here because the
// functions take only a reference.
class ContentLoaderErrors;

namespace {

// One row of the error table. The file and the member are compared exactly, while problem only has
// to occur somewhere in the message, so the wording around it can change without touching the
// table.
struct BrokenContent {
    const char* name;
    // Runs after the good content, and in the warm pass the index, has been written. It therefore
    // changes a folder that was in order a moment before.
    std::function<void(ContentLoaderErrors&)> breakIt;
    const char* file;  // relative to the assets folder
    const char* member;
    const char* problem;  // a fragment of the message
    // Faults inside a catalogue level's stages, which start-up does not read: the start goes through and
    // the level named by `file` reports them when it is first played.
    bool atFirstUse = false;
};

}  // namespace

class ContentLoaderErrors : public ContentLoaderTest {
public:
    // Each fault is reported alike at a first start and at one that has a level index from before it.
    void Check(const BrokenContent& broken) {
        // The warm pass guards against an index that hides a fault, for example by serving Beta's
        // old header after its file has been broken.
        for (bool warm : {false, true})
            Check(broken, warm);
    }
    void Check(const BrokenContent& broken, bool warm) {
        SCOPED_TRACE(std::string(broken.name) + (warm ? ", warm index" : ""));
        // The order matters. The old folder goes first, so a file added or removed by the previous
        // case cannot carry over, then the index path is dropped so that SetUp() leaves a cold
        // state, and WarmIndex() runs before breakIt so that the index describes the unbroken
        // files. _folder stays valid throughout, as Write() creates the directories anew.
        fs::remove_all(_folder.Path());
        _indexFile.clear();
        SetUp();
        if (warm)
            WarmIndex();
        broken.breakIt(*this);
        try {
            // A start-up fault throws here and goes straight to the handler. Coming back normally
            // is right only for the rows marked atFirstUse, which then go on to play the level.
            const ContentLoader::Content content = Load();
            if (!broken.atFirstUse) {
                ADD_FAILURE() << "loaded";
                return;
            }
            // The row's path gives the level's name: "packs/levels/One_2.json" becomes "One_2",
            // which Find() then locates inside Pack_One.
            const auto level = Find(content, fs::path(broken.file).stem().string());
            ASSERT_TRUE(level);
            EXPECT_FALSE(level->StagesLoaded());
            // Asking for the grids is what makes the level read its stages, so the error has to
            // come out of this call. The line after it is reached only when nothing was thrown.
            level->Grids();
            ADD_FAILURE() << "played";
        } catch (const ContentLoader::LoadError& error) {
            // The path is checked twice, as the error's own value and as part of the text, because
            // code that handles the error and a person reading a log depend on different ones. An
            // exception of any other type is not caught here, and googletest reports it as a
            // failure.
            EXPECT_EQ(error.File(), _assets / broken.file);
            EXPECT_EQ(error.Member(), broken.member);
            const std::string message = error.what();
            EXPECT_NE(message.find((_assets / broken.file).string()), std::string::npos) << message;
            EXPECT_NE(message.find(broken.problem), std::string::npos) << message;
        }
    }
    void Remove(const std::string& name) { fs::remove(_assets / name); }
};

TEST_F(ContentLoaderErrors, NameTheFileAndMember) {
    // Has to outlive the table: the first row's lambda holds it by reference and runs only in the
    // loop at the end of the test.
    const std::string config = "config/levels.json";
    // Each row starts from the content of SetUp(). Broken level files mostly keep hash code 22,
    // since levels.json lists it; with another code the start would stop at the configuration's
    // unknown hash instead of reaching the fault under test. In the rows with a duplicate code,
    // the file that sorts later is the one blamed: Gamma when it takes Alpha's 11.
    const BrokenContent cases[] = {
        {"missing levels configuration", [&](auto& t) { t.Remove(config); }, "config/levels.json", "",
         "missing file"},
        {"missing offer list", [](auto& t) { t.Remove("config/rewarded.json"); }, "config/rewarded.json", "",
         "missing file"},
        {"missing levels folder", [](auto& t) { fs::remove_all(t._assets / "levels"); }, "levels", "",
         "missing folder"},
        {"offer list not JSON", [](auto& t) { t.Write("config/rewarded.json", R"({"list":[)"); },
         "config/rewarded.json", "", "not valid JSON"},
        {"level file not JSON", [](auto& t) { t.Write("levels/Beta.json", "{"); }, "levels/Beta.json", "",
         "not valid JSON"},
        {"bad stage member",
         [](auto& t) { t.Write("levels/Beta.json", R"({"hashCode":22,"stages":[{"size":3}]})"); },
         "levels/Beta.json", "stages[0].size", "", true},
        {"level cut off inside its stages",
         [](auto& t) {
             // All header members are complete before the text breaks off, so the start succeeds
             // and the damage shows when the level is played. Beta reduced to a lone "{" has no
             // header to read and fails at the start already.
             t.Write(
                 "levels/Beta.json",
                 R"({"hashCode":22,"levelType":"Default","useInRandom":true,"difficulty":"Easy","stages":[{)");
         },
         "levels/Beta.json", "", "not valid JSON", true},
        {"unknown kind in the header",
         [](auto& t) { t.Write("levels/Beta.json", LevelText(22, true, "Sideways")); }, "levels/Beta.json",
         "levelType", ""},
        {"stages not an array", [](auto& t) { t.Write("levels/Beta.json", R"({"hashCode":22,"stages":3})"); },
         "levels/Beta.json", "stages", ""},
        {"level without stages",
         [](auto& t) { t.Write("levels/Beta.json", R"({"hashCode":22,"stages":[]})"); }, "levels/Beta.json",
         "stages", "at least one stage"},
        {"board beyond the largest",
         [](auto& t) {
             // The height of 65 is what is refused; the message quotes the whole size, 3x65.
             t.Write("levels/Beta.json", R"({"hashCode":22,"stages":[{"size":{"x":3,"y":65}}]})");
         },
         "levels/Beta.json", "stages[0].size", "3x65 is outside", true},
        {"number beyond a double",
         [](auto& t) {
             // 1e400 is well-formed JSON but larger than the greatest double, about 1.8e308. It
             // fails while the number is being read, so the place is given inside the message,
             // where the row above has it as the error's member.
             t.Write("levels/Beta.json", R"({"hashCode":22,"stages":[{"size":{"x":3,"y":1e400}}]})");
         },
         "levels/Beta.json", "", "at member 'stages[0].size.y'", true},
        {"unknown level hash",
         [](auto& t) {
             // 11 is a known level and 44 is not, hence index 1 in the member path. The text also
             // lacks the required numbers, so the row relies on the groups being resolved before
             // those are asked for.
             t.Write("config/levels.json", R"({"defaultLevels":[{"hashCodes":[11,44]}],"specialLevels":[]})");
         },
         "config/levels.json", "defaultLevels[0].hashCodes[1]", "no level has hash code 44"},
        {"group of the wrong type",
         [](auto& t) { t.Write("config/levels.json", R"({"defaultLevels":[{"hashCodes":"11"}]})"); },
         "config/levels.json", "defaultLevels[0].hashCodes", "expected an array"},
        {"missing number",
         [](auto& t) {
             // Everything is present and valid except "horizontal", so no other member can be the
             // first to fail. Empty group lists are accepted.
             t.Write("config/levels.json",
                     R"({"defaultLevels":[],"specialLevels":[],"specialLevelIn":{"x":1,"y":2},
                         "easySwipesTillReward":1,"mediumSwipesTillReward":1,"hardSwipesTillReward":1,
                         "satisfySwipesTillReward":1,"vertical":0.5,"platformTemplate":"Platform"})");
         },
         "config/levels.json", "horizontal", "required member missing"},
        {"framing factor of 0",
         [](auto& t) {
             // 0 is the border value: a framing factor has to be greater than it, not merely
             // non-negative.
             t.Write("config/levels.json",
                     R"({"defaultLevels":[],"specialLevels":[],"specialLevelIn":{"x":1,"y":2},
                         "easySwipesTillReward":1,"mediumSwipesTillReward":1,"hardSwipesTillReward":1,
                         "satisfySwipesTillReward":1,"horizontal":0.7,"vertical":0,"platformTemplate":"P"})");
         },
         "config/levels.json", "vertical", "above 0"},
        {"reversed special range",
         [](auto& t) {
             // Both ends are allowed values on their own; only their order, 4 before 2, is wrong.
             t.Write("config/levels.json",
                     R"({"defaultLevels":[],"specialLevels":[],"specialLevelIn":{"x":4,"y":2},
                         "easySwipesTillReward":1,"mediumSwipesTillReward":1,"hardSwipesTillReward":1,
                         "satisfySwipesTillReward":1,"horizontal":0.7,"vertical":0.4,"platformTemplate":"P"})");
         },
         "config/levels.json", "specialLevelIn", "x <= y"},
        {"special level every level",
         [](auto& t) {
             // 0 <= 2 holds, so this row tests the lower bound of 1 by itself, apart from the
             // order tested above.
             t.Write("config/levels.json",
                     R"({"defaultLevels":[],"specialLevels":[],"specialLevelIn":{"x":0,"y":2},
                         "easySwipesTillReward":1,"mediumSwipesTillReward":1,"hardSwipesTillReward":1,
                         "satisfySwipesTillReward":1,"horizontal":0.7,"vertical":0.4,"platformTemplate":"P"})");
         },
         "config/levels.json", "specialLevelIn", "expected 1 <= x <= y <= 100, not {0, 2}"},
        {"skip offer before the first swipe",
         [](auto& t) {
             // The other three counts are 1, the smallest allowed, so the error can only come from
             // the 0.
             t.Write("config/levels.json",
                     R"({"defaultLevels":[],"specialLevels":[],"specialLevelIn":{"x":1,"y":2},
                         "easySwipesTillReward":1,"mediumSwipesTillReward":1,"hardSwipesTillReward":0,
                         "satisfySwipesTillReward":1,"horizontal":0.7,"vertical":0.4,"platformTemplate":"P"})");
         },
         "config/levels.json", "hardSwipesTillReward", "expected 1 to 10000 swipes, not 0"},
        {"duplicate level hash", [](auto& t) { t.Write("levels/Gamma.json", LevelText(11, true)); },
         "levels/Gamma.json", "hashCode", "already used by"},
        {"bad stage member in a pack level",
         [](auto& t) { t.Write("packs/levels/One_2.json", R"({"hashCode":62,"stages":[{"size":3}]})"); },
         "packs/levels/One_2.json", "stages[0].size", "", true},
        {"pack level not JSON", [](auto& t) { t.Write("packs/levels/Two_1.json", "{"); },
         "packs/levels/Two_1.json", "", "not valid JSON"},
        {"pack level sharing a catalogue hash",
         [](auto& t) { t.Write("packs/levels/Two_1.json", LevelText(22, true)); }, "packs/levels/Two_1.json",
         "hashCode", "already used by"},
        {"level hash 0", [](auto& t) { t.Write("levels/Beta.json", LevelText(0, true)); }, "levels/Beta.json",
         "hashCode", "non-zero"},
        {"duplicate pack hash",
         [](auto& t) {
             // Pack_One already has 501 and is read first, so the error names Pack_Two.
             t.Write("packs/Pack_Two.json", R"({"hashCode":501,"theme":"Neon","levels":["Two_1"]})");
         },
         "packs/Pack_Two.json", "hashCode", "already used by"},
        {"unknown pack theme",
         [](auto& t) {
             // Theme names are matched with case: "neon" is not "Neon".
             t.Write("packs/Pack_Two.json", R"({"hashCode":502,"theme":"neon","levels":["Two_1"]})");
         },
         "packs/Pack_Two.json", "theme", "no theme is named 'neon'"},
        {"missing pack level", [](auto& t) { t.Remove("packs/levels/One_2.json"); }, "packs/Pack_One.json",
         "levels[1]", "no level file"},
        {"pack without levels",
         [](auto& t) { t.Write("packs/Pack_Two.json", R"({"hashCode":502,"theme":"Neon","levels":[]})"); },
         "packs/Pack_Two.json", "levels", "non-empty"},
        {"unknown pack in the offer list",
         [](auto& t) { t.Write("config/rewarded.json", R"({"list":[{"hashCode":501},{"hashCode":9}]})"); },
         "config/rewarded.json", "list[1].hashCode", "no bonus pack has hash code 9"},
        {"unknown theme in the offer list",
         [](auto& t) { t.Write("config/rewarded.json", R"({"list":[{"hashCode":501,"theme":"Jungle"}]})"); },
         "config/rewarded.json", "list[0].theme", "no theme is named 'Jungle'"},
    };
    for (const BrokenContent& broken : cases)
        Check(broken);
}

// The catalogue is read at start from each file's header; a level's stages only when it is first played.
TEST_F(ContentLoaderTest, ReadsStagesOnlyWhenALevelIsFirstPlayed) {
    const ContentLoader::Content content = Load();
    const auto& all = content.allContent.AllLevels();
    for (const auto& level : all)
        EXPECT_FALSE(level->StagesLoaded()) << level->Name();
    // The header alone answers what choosing a level needs.
    EXPECT_EQ(all[1]->HashCode(), 22);
    EXPECT_TRUE(all[1]->UseInRandom());
    EXPECT_EQ(all[1]->Difficulty(), CoreMechanic::Map::Difficulty::Medium);

    // Reads Beta's stages from its file. The size is asserted first, as the next lines index the
    // result.
    ASSERT_EQ(all[1]->Grids().size(), 1u);
    EXPECT_EQ(all[1]->Grids()[0].Size(), (Engine::Vector2Int{3, 3}));
    // A stage is named after its level and its position in the level, counted from 0.
    EXPECT_EQ(all[1]->Grids()[0].Name(), "Beta/0");
    EXPECT_TRUE(all[1]->StagesLoaded());
    // Playing Beta must not bring in its neighbours: the loaded state belongs to a single level.
    EXPECT_FALSE(all[0]->StagesLoaded());
    EXPECT_FALSE(all[2]->StagesLoaded());
    // Pack levels alike, when their pack is first played.
    const auto& pack = content.allContent.AllRewards()[0]->Levels();
    EXPECT_FALSE(pack[0]->StagesLoaded());
    EXPECT_EQ(pack[0]->HashCode(), 61);
    ASSERT_EQ(pack[0]->Grids().size(), 1u);
    EXPECT_TRUE(pack[0]->StagesLoaded());
    EXPECT_FALSE(pack[1]->StagesLoaded());
}

// What the catalogue shows after its files change, before start-up and between start-up and first play.
TEST_F(ContentLoaderTest, FollowsTheLevelFiles) {
    // One change to the files and what must come of it. Either beforeStart or afterStart is set,
    // or neither; the split decides whether the start or the first play is the one to meet the
    // change.
    struct Case {
        const char* name;
        std::function<void(ContentLoaderTest&)> beforeStart;
        std::function<void(ContentLoaderTest&)> afterStart;
        std::vector<int32_t> hashes;  // the catalogue, in file-name order
        int32_t played;               // the level then played
        int stageWidth;               // its first stage's width, 0 when playing it is refused
        // Before a level is played its file has to agree with the header read at the start. When
        // Beta's code goes from 22 to 23 the play is refused at "hashCode", and when its kind
        // becomes Lock at "levelType", while a change to the stages alone is accepted.
        const char* refusedMember;
    };
    const auto none = [](ContentLoaderTest&) {};
    // Added levels show where the order comes from: Delta (44) falls between Beta and Gamma,
    // giving 11, 22, 44, 33. In the row "a stage file" the JSON has no "stages" member; the file
    // as a whole is then the level's only stage, 5 wide.
    const Case cases[] = {
        {"unchanged", none, none, {11, 22, 33}, 22, 3, ""},
        {"a level added",
         [](auto& t) { t.Write("levels/Delta.json", LevelText(44, true)); },
         none,
         {11, 22, 44, 33},
         44,
         3,
         ""},
        {"a level removed",
         [](auto& t) {
             // One file is added and one removed, so the folder still holds three levels and their
             // number alone would not give the change away.
             t.Write("levels/Delta.json", LevelText(44, true));
             fs::remove(t._assets / "levels/Gamma.json");
             // The standard configuration lists 33 in its special group. With Gamma gone that
             // would be an unknown hash code and the start would fail, so the groups are cut down
             // to Alpha.
             t.Write("config/levels.json", R"({"defaultLevels":[{"hashCodes":[11]}],"specialLevels":[],
                 "specialLevelIn":{"x":2,"y":4},"easySwipesTillReward":20,"mediumSwipesTillReward":25,
                 "hardSwipesTillReward":30,"satisfySwipesTillReward":35,"horizontal":0.6,"vertical":0.5,
                 "platformTemplate":"Platform"})");
         },
         none,
         {11, 22, 44},
         22,
         3,
         ""},
        {"a level changed",
         [](auto& t) {
             t.Write("levels/Beta.json", R"({"hashCode":22,"levelType":"Default","useInRandom":true,
                                             "difficulty":"Medium","stages":[{"size":{"x":4,"y":4}}]})");
         },
         none,
         {11, 22, 33},
         22,
         4,
         ""},
        {"members after the stages",
         [](auto& t) {
             // The header members follow the stages here, so reading the header cannot stop at
             // "stages". The stage is 4 wide and 3 high, which keeps a mixed-up width and height
             // from passing.
             t.Write("levels/Beta.json",
                     R"({"stages":[{"size":{"x":4,"y":3}}],"hashCode":22,"difficulty":"Hard"})");
         },
         none,
         {11, 22, 33},
         22,
         4,
         ""},
        {"a stage file",
         [](auto& t) { t.Write("levels/Beta.json", R"({"size":{"x":5,"y":5},"hashCode":22})"); },
         none,
         {11, 22, 33},
         22,
         5,
         ""},
        {"stages changed after start",
         none,
         [](auto& t) {
             // The header members equal those in the file read at the start, so the play goes
             // through and uses the new stages: width 4, not the 3 the file held at the start.
             t.Write("levels/Beta.json", R"({"hashCode":22,"levelType":"Default","useInRandom":true,
                                             "difficulty":"Medium","stages":[{"size":{"x":4,"y":4}}]})");
         },
         {11, 22, 33},
         22,
         4,
         ""},
        {"hash code changed after start",
         none,
         [](auto& t) { t.Write("levels/Beta.json", LevelText(23, true)); },
         {11, 22, 33},
         22,
         0,
         "hashCode"},
        {"kind changed after start",
         none,
         [](auto& t) { t.Write("levels/Beta.json", LevelText(22, true, "Lock")); },
         {11, 22, 33},
         22,
         0,
         "levelType"},
        {"removed after start",
         none,
         [](auto& t) { fs::remove(t._assets / "levels/Beta.json"); },
         {11, 22, 33},
         22,
         0,
         ""},
    };
    for (const Case& test : cases)
        for (bool warm : {false, true}) {
            SCOPED_TRACE(std::string(test.name) + (warm ? ", warm index" : ""));
            fs::remove_all(_folder.Path());
            _indexFile.clear();
            SetUp();
            if (warm)
                WarmIndex();
            // Comes after WarmIndex(), so in the warm pass the index describes files that have
            // since changed.
            test.beforeStart(*this);
            const ContentLoader::Content content = Load();
            std::vector<int32_t> hashes;
            std::shared_ptr<CoreMechanic::Map::Level> played;
            for (const auto& level : content.allContent.AllLevels()) {
                hashes.push_back(level->HashCode());
                if (level->HashCode() == test.played)
                    played = level;
            }
            EXPECT_EQ(hashes, test.hashes);
            // Fatal, because the pointer is used below.
            ASSERT_TRUE(played);
            test.afterStart(*this);
            try {
                const int width = played->Grids().at(0).Size().x;
                // Rows that expect a refusal have a width of 0, which none of the stages written
                // here has, so a play that goes through by mistake fails at this comparison.
                EXPECT_EQ(width, test.stageWidth);
            } catch (const ContentLoader::LoadError& error) {
                EXPECT_EQ(test.stageWidth, 0) << error.what();
                EXPECT_EQ(error.Member(), test.refusedMember);
                EXPECT_EQ(error.File(), _assets / "levels" / (played->Name() + ".json"));
            }
        }
}

// A start with a level index opens no level file it indexed: the catalogue comes out as a start without
// it reads it, each level's stages still read from its file when first played.
TEST_F(ContentLoaderTest, TakesUnchangedLevelsFromTheIndex) {
    // Adds a level whose stages come first and which leaves out levelType and useInRandom, so that
    // the defaults too have to come out of the index as they do from the file.
    Write("levels/Delta.json", R"({"stages":[{"size":{"x":4,"y":3}}],"hashCode":44,"difficulty":"Hard"})");
    // Must come before WarmIndex(): the index path is still unset, so this content is read from
    // the files themselves and can serve as the reference.
    const ContentLoader::Content direct = Load();
    WarmIndex();
    const ContentLoader::Content indexed = Load();
    const auto& expected = direct.allContent.AllLevels();
    const auto& got = indexed.allContent.AllLevels();
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(expected[i]->Name());
        EXPECT_EQ(got[i]->Name(), expected[i]->Name());
        EXPECT_EQ(got[i]->HashCode(), expected[i]->HashCode());
        EXPECT_EQ(got[i]->LevelType(), expected[i]->LevelType());
        EXPECT_EQ(got[i]->Difficulty(), expected[i]->Difficulty());
        EXPECT_EQ(got[i]->UseInRandom(), expected[i]->UseInRandom());
        // Has to stand before the size comparison below, as that calls Grids() and so loads the
        // stages.
        EXPECT_FALSE(got[i]->StagesLoaded());
        EXPECT_EQ(got[i]->Grids().at(0).Size(), expected[i]->Grids().at(0).Size());
    }
    // Shows that groups resolve hash codes to levels taken from the index as well.
    EXPECT_EQ(Hashes(indexed.levelsConfig.DefaultLevels()[0]), (std::vector<int32_t>{22, 11}));
}
