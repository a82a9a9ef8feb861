// The content the game ships: it loads with the shipped themes, its configuration hangs together, and
// every stage is won by the designer's reference solution ("solution" in the level files) when the
// real swipe engine plays it under the stage's own rule set (the simulator behind mergeway-tool
// simulate; merge-target stages from a fresh game's generator state). A stage whose solution
// fails gets a breadth-first search over swipe sequences, so the failure can suggest one.

#include <algorithm>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

#include "game/configs/ContentLoader.h"
#include "game/core/board/Block.h"
#include "game/core/board/EntityTypes.h"
#include "game/core/helpers/StageSimulator.h"
#include "game/core/map/LevelFile.h"
#include "game/core/map/LevelGrid.h"
#include "game/core/map/LevelJson.h"
#include "game/core/rules/MergeTargetCallbacks.h"
#include "game/core/rules/PaintCallbacks.h"
#include "game/core/rules/StickyCallbacks.h"
#include "game/core/solver/ContentCheck.h"
#include "game/core/solver/Generator.h"
#include "game/themes/ThemesConfig.h"

namespace fs = std::filesystem;
using Configs::ContentLoader;
using CoreMechanic::Map::Level;
using CoreMechanic::Map::LevelGrid;
using CoreMechanic::Map::LevelType;
using Json = nlohmann::ordered_json;

namespace {

const fs::path kAssets = MERGEWAY_ASSETS_DIR;
const std::string kDirections[] = {"Up", "Right", "Down", "Left"};
constexpr size_t kSearchDepth = 8;
constexpr int kSearchRunLimit = 4000;

struct Shipped {
    Themes::ThemesConfig themes;
    ContentLoader::Content content;
};

// Loaded once; a failure throws again at every use, so each test reports it.
const Shipped& Content() {
    static const Shipped shipped = [] {
        Shipped loaded;
        loaded.themes = Themes::ThemesConfig::Load(kAssets / "themes");
        loaded.content = ContentLoader::Load(kAssets, loaded.themes);
        return loaded;
    }();
    return shipped;
}

// Every shipped level with its file: the catalogue's, then each pack's.
std::vector<std::pair<fs::path, std::shared_ptr<Level>>> AllLevelFiles() {
    std::vector<std::pair<fs::path, std::shared_ptr<Level>>> files;
    for (const auto& level : Content().content.allContent.AllLevels())
        files.emplace_back(kAssets / ContentLoader::LevelsFolder / (level->Name() + ".json"), level);
    for (const auto& pack : Content().content.allContent.AllRewards())
        for (const auto& level : pack->Levels())
            files.emplace_back(kAssets / ContentLoader::PackLevelsFolder / (level->Name() + ".json"), level);
    return files;
}

std::string Joined(const std::vector<std::string>& swipes) {
    std::string list;
    for (const std::string& swipe : swipes)
        list += (list.empty() ? "" : ",") + swipe;
    return list;
}

struct Outcome {
    bool won = false;
    bool lastSwipeMoved = false;
    std::string board;  // the pieces as text, to recognise a board seen before
};

Engine::Vector2Int DirectionVector(const std::string& name) {
    const auto found = std::find(std::begin(kDirections), std::end(kDirections), name);
    if (found == std::end(kDirections))
        throw std::invalid_argument("'" + name + "' is not one of Up, Right, Down, Left");
    return Engine::kDirections[found - std::begin(kDirections)];
}

// Plays the stage with the swipes through the real swipe engine (swipes after a win are ignored).
Outcome Play(const LevelGrid& stage, const std::vector<std::string>& swipes) {
    CoreMechanic::StageSimulator simulator;
    simulator.Start(stage);
    Outcome outcome;
    for (const std::string& swipe : swipes) {
        if (simulator.Won())
            break;
        outcome.lastSwipeMoved = simulator.Swipe(DirectionVector(swipe)).moved;
    }
    outcome.won = simulator.Won();
    for (const CoreMechanic::StageSimulator::Piece& piece : simulator.Pieces()) {
        outcome.board += std::to_string(static_cast<int>(piece.type)) + ":" + piece.position.ToString() +
                         "=" + std::to_string(piece.value) + " ";
    }
    return outcome;
}

// Breadth-first over swipe sequences up to kSearchDepth, one board state visited once; a winning
// sequence, or none when there is none that short (or the run limit was reached first).
std::optional<std::vector<std::string>> SearchSolution(const LevelGrid& stage) {
    std::set<std::string> seen = {Play(stage, {}).board};
    std::deque<std::vector<std::string>> queue = {{}};
    int runs = 0;
    while (!queue.empty() && runs < kSearchRunLimit) {
        const std::vector<std::string> sequence = queue.front();
        queue.pop_front();
        for (const std::string& direction : kDirections) {
            std::vector<std::string> next = sequence;
            next.push_back(direction);
            const Outcome outcome = Play(stage, next);
            ++runs;
            if (outcome.won)
                return next;
            if (!outcome.lastSwipeMoved)
                continue;
            if (next.size() < kSearchDepth && seen.insert(outcome.board).second)
                queue.push_back(next);
        }
    }
    return std::nullopt;
}

LevelGrid StageFromText(const char* text) {
    return CoreMechanic::Map::LevelJson::StageFromJson(Json::parse(text));
}

std::vector<std::string> Directions(const Json& stage, const char* member) {
    std::vector<std::string> swipes;
    for (const Json& swipe : stage[member]) {
        const std::string name = swipe.is_string() ? swipe.get<std::string>() : swipe.dump();
        if (std::find(std::begin(kDirections), std::end(kDirections), name) == std::end(kDirections))
            ADD_FAILURE() << member << " holds '" << name << "', not one of Up, Right, Down, Left";
        swipes.push_back(name);
    }
    return swipes;
}

}  // namespace

TEST(ShippedContent, LoadsWithTheShippedThemesAndOffersEveryPack) {
    ASSERT_NO_THROW(Content());
    const auto& content = Content().content;
    const auto& themes = Content().themes.themes;
    EXPECT_FALSE(content.allContent.AllLevels().empty());

    // A pack left out of the offer list would never be played.
    std::set<int32_t> offered;
    for (const auto& pack : content.rewardedConfig.Rewards()) {
        offered.insert(pack->HashCode());
        EXPECT_NE(std::find(themes.begin(), themes.end(), pack->Theme()), themes.end()) << pack->Name();
    }
    for (const auto& pack : content.allContent.AllRewards())
        EXPECT_TRUE(offered.count(pack->HashCode())) << pack->Name() << " is not offered";
}

TEST(ShippedContent, LevelHashCodesAreUniqueAndNonZero) {
    std::map<int32_t, std::string> owners;
    for (const auto& [file, level] : AllLevelFiles()) {
        EXPECT_NE(level->HashCode(), 0) << file;
        const auto [owner, added] = owners.emplace(level->HashCode(), file.string());
        EXPECT_TRUE(added) << file << " shares hash code " << level->HashCode() << " with " << owner->second;
    }
}

TEST(ShippedContent, GroupsHoldLevelsOfTheirSequence) {
    const auto& content = Content().content;
    std::set<const Level*> grouped;
    ASSERT_FALSE(content.levelsConfig.DefaultLevels().empty());
    for (const Configs::LevelGroup& group : content.levelsConfig.DefaultLevels()) {
        EXPECT_GT(group.Count(), 0) << "an ordinary group without levels";
        for (const auto& level : group.Levels()) {
            // Only the special sequence turns an empty slot into a bonus offer; the ordinary sequence
            // would count it as a level played without showing anything.
            ASSERT_TRUE(level) << "a bonus slot in an ordinary group";
            EXPECT_EQ(level->LevelType(), LevelType::Default) << level->Name() << " is special";
            grouped.insert(level.get());
        }
    }
    ASSERT_FALSE(content.levelsConfig.SpecialLevels().empty());
    for (const Configs::LevelGroup& group : content.levelsConfig.SpecialLevels()) {
        EXPECT_GT(group.Count(), 0) << "an empty special group";
        for (const auto& level : group.Levels()) {
            if (!level)
                continue;
            EXPECT_NE(level->LevelType(), LevelType::Default) << level->Name() << " is ordinary";
            grouped.insert(level.get());
        }
    }
    for (const auto& level : content.allContent.AllLevels())
        EXPECT_TRUE(grouped.count(level.get())) << level->Name() << " is in no group, so it is never played";
}

TEST(ShippedContent, TutorialLevelsAreNeverReplayedMutated) {
    // Replays rotate and mirror stages but keep the tutorial swipes, which would then point the wrong way.
    for (const auto& [file, level] : AllLevelFiles()) {
        const bool hasTutorial = std::any_of(level->begin(), level->end(),
                                             [](const LevelGrid& stage) { return stage.TutorialNeeded(); });
        EXPECT_FALSE(hasTutorial && level->UseInRandom()) << file;
    }
}

TEST(ShippedContent, StoredDerivedValuesAreCurrent) {
    for (const auto& [file, level] : AllLevelFiles()) {
        for (const LevelGrid& stored : *level) {
            SCOPED_TRACE(stored.Name());
            LevelGrid derived = stored;
            EXPECT_EQ(derived.Validate(), 0) << "entities beyond the board";
            EXPECT_EQ(stored.HashCode(), derived.HashCode());
            EXPECT_EQ(stored.LevelType(), derived.LevelType());
            EXPECT_EQ(stored.MinValue(), derived.MinValue());
            EXPECT_EQ(stored.MaxValue(), derived.MaxValue());
            EXPECT_EQ(stored.TutorialNeeded(), derived.TutorialNeeded());
            if (stored.Swipes() && derived.Swipes()) {
                EXPECT_EQ(*stored.Swipes(), *derived.Swipes());
            }
        }
    }
}

// In shards that run side by side: several hundred stages through the real engine take a while under
// the sanitizers.
constexpr int kPlayShards = 8;

class ShippedPlayShard : public testing::TestWithParam<int> {};

TEST_P(ShippedPlayShard, EveryStageIsWonByItsReferenceSolution) {
    int stages = 0;
    const auto files = AllLevelFiles();
    for (size_t index = static_cast<size_t>(GetParam()); index < files.size(); index += kPlayShards) {
        const auto& [file, level] = files[index];
        const Json json = CoreMechanic::Map::LevelFile::ReadJson(file);
        const Json& stageObjects = json["stages"];
        for (size_t i = 0; i < stageObjects.size(); ++i) {
            const Json& stage = stageObjects[i];
            const std::string name = level->Name() + "/" + std::to_string(i);
            SCOPED_TRACE(name);
            ++stages;
            const LevelGrid grid = CoreMechanic::Map::LevelJson::StageFromJson(stage);

            ASSERT_TRUE(stage.contains("solution") && stage["solution"].is_array())
                << "no reference solution";
            const std::vector<std::string> solution = Directions(stage, "solution");
            if (!Play(grid, solution).won) {
                const std::optional<std::vector<std::string>> found = SearchSolution(grid);
                ADD_FAILURE() << "the reference solution " << Joined(solution) << " does not win; "
                              << (found ? "this one does: " + Joined(*found)
                                        : "no sequence of up to " + std::to_string(kSearchDepth) +
                                              " swipes wins");
            }
            // The hints of a tutorial stage must lead to a win as well.
            if (stage.contains("tutorial") && !stage["tutorial"].empty()) {
                EXPECT_TRUE(Play(grid, Directions(stage, "tutorial")).won) << "the tutorial does not win";
            }
        }
    }
    EXPECT_GT(stages, 0);
}

INSTANTIATE_TEST_SUITE_P(ShippedContent, ShippedPlayShard, testing::Range(0, kPlayShards));

TEST(ShippedContent, BossStagesAreWonTheWayTheirRulesSay) {
    // The reference solutions of the boss stages, played under the boss rules (merge-target stages from
    // a fresh game's generator state): a merge target built, a floor painted, a sticky board cleared.
    int bosses = 0;
    for (const auto& [file, level] : AllLevelFiles()) {
        const Json json = CoreMechanic::Map::LevelFile::ReadJson(file);
        for (size_t i = 0; i < json["stages"].size(); ++i) {
            const Json& stage = json["stages"][i];
            const LevelGrid grid = CoreMechanic::Map::LevelJson::StageFromJson(stage);
            const LevelType type = grid.LevelType();
            if (type != LevelType::BossMergeTarget && type != LevelType::BossPaint &&
                type != LevelType::BossSticky)
                continue;
            SCOPED_TRACE(level->Name() + "/" + std::to_string(i));
            ++bosses;
            CoreMechanic::StageSimulator simulator;
            simulator.Start(grid);
            for (const std::string& swipe : Directions(stage, "solution")) {
                if (!simulator.Won())
                    simulator.Swipe(DirectionVector(swipe));
            }
            ASSERT_TRUE(simulator.Won()) << "the reference solution does not win under the stage's rules";
            const auto& blocks = simulator.Manager().Blocks();
            if (type == LevelType::BossMergeTarget) {
                const auto& rules =
                    dynamic_cast<const CoreMechanic::MergeTargetCallbacks&>(simulator.Rules());
                EXPECT_GT(rules.Target(), 0) << "a merge-target stage without a target";
                EXPECT_TRUE(std::any_of(blocks.begin(), blocks.end(),
                                        [&](const auto& block) { return block->Value() == rules.Target(); }));
            } else if (type == LevelType::BossPaint) {
                const auto& rules = dynamic_cast<const CoreMechanic::PaintCallbacks&>(simulator.Rules());
                const auto& painted = rules.PaintedAreas();
                EXPECT_EQ(
                    std::count(painted.begin(), painted.end(), CoreMechanic::PaintCallbacks::kUnpainted), 0);
            } else {
                EXPECT_NE(dynamic_cast<const CoreMechanic::StickyCallbacks*>(&simulator.Rules()), nullptr);
                EXPECT_LT(blocks.size(), 2u);
            }
        }
    }
    EXPECT_GE(bosses, 3) << "the shipped boss levels";
}

TEST(ShippedContent, SolutionSearchFindsAWinOrReportsNone) {
    // No single swipe wins: one block has to be brought into line with the other first.
    const LevelGrid solvable = StageFromText(R"({"size":{"x":3,"y":3},"entities":[
        {"type":"Block","position":{"x":0,"y":0},"extraValue":1},
        {"type":"Block","position":{"x":2,"y":1},"extraValue":1},
        {"type":"Wall","position":{"x":1,"y":1}},{"type":"Wall","position":{"x":2,"y":2}}]})");
    const std::optional<std::vector<std::string>> found = SearchSolution(solvable);
    ASSERT_TRUE(found);
    EXPECT_TRUE(Play(solvable, *found).won);
    EXPECT_EQ(found->size(), 2u);

    // Values that can never pair up.
    const LevelGrid unsolvable = StageFromText(R"({"size":{"x":3,"y":2},"entities":[
        {"type":"Block","position":{"x":0,"y":0},"extraValue":1},
        {"type":"Block","position":{"x":2,"y":1},"extraValue":2}]})");
    EXPECT_FALSE(SearchSolution(unsolvable));
}

// The solver over every shipped file, in shards that run side by side: each stage it covers is
// winnable, and its reference solution (which the real engine plays above) wins on the solver's board
// and is a shortest one (merge-target stages under a fresh game's generator state).
constexpr int kSolverShards = 8;

class ShippedSolverShard : public testing::TestWithParam<int> {};

TEST_P(ShippedSolverShard, WinsEveryStageWithTheShortestReferenceSolution) {
    Engine::Log::SetEnabled(false);
    const auto files = CoreMechanic::Solver::ContentCheck::LevelFilesUnder(kAssets);
    ASSERT_FALSE(files.empty());
    for (size_t i = static_cast<size_t>(GetParam()); i < files.size(); i += kSolverShards) {
        for (const auto& check : CoreMechanic::Solver::ContentCheck::CheckFile(files[i], {})) {
            SCOPED_TRACE(files[i].string() + " stage " + std::to_string(check.stage));
            if (check.skipped) {
                EXPECT_NE(check.skipped->find("merge-target"), std::string::npos) << *check.skipped;
                continue;
            }
            ASSERT_TRUE(check.result.solvable);
            ASSERT_TRUE(check.stored);
            EXPECT_TRUE(check.storedWins);
            EXPECT_EQ(check.stored->size(), check.result.swipes.size()) << "a shorter solution exists";
        }
    }
    Engine::Log::SetEnabled(true);
}

INSTANTIATE_TEST_SUITE_P(ShippedContent, ShippedSolverShard, testing::Range(0, kSolverShards));

// The fewest swipes of a level: its hardest stage's reference solution, which the solver shards above
// hold to the minimum.
size_t LevelMinimum(const Level& level) {
    const Json json = CoreMechanic::Map::LevelFile::ReadJson(kAssets / ContentLoader::LevelsFolder /
                                                             (level.Name() + ".json"));
    size_t minimum = 0;
    for (const Json& stage : json["stages"])
        minimum = std::max(minimum, stage["solution"].size());
    return minimum;
}

// What the sequence promises a player: a thousand levels and more in thirty or more groups whose fewest
// swipes climb from group to group, with easier levels between the hard ones of a long group; every
// obstacle kind introduced; ten special levels of each kind and six bosses of each kind; six bonus packs
// of nine levels or more, each in a theme other than the main one.
TEST(ShippedContent, OffersALongSequenceThatGetsHarder) {
    const auto& content = Content().content;
    EXPECT_GE(content.allContent.AllLevels().size(), 1000u);
    const auto& groups = content.levelsConfig.DefaultLevels();
    ASSERT_GE(groups.size(), 30u);
    std::vector<double> averages;
    for (const Configs::LevelGroup& group : groups) {
        std::vector<size_t> minima;
        for (const auto& level : group.Levels())
            minima.push_back(LevelMinimum(*level));
        double total = 0;
        for (size_t minimum : minima)
            total += static_cast<double>(minimum);
        averages.push_back(total / static_cast<double>(minima.size()));
        // A breather: a long group has levels well below its hardest.
        if (minima.size() >= 20) {
            EXPECT_LE(*std::min_element(minima.begin(), minima.end()) + 3,
                      *std::max_element(minima.begin(), minima.end()));
        }
    }
    for (size_t i = 1; i < averages.size(); ++i)
        EXPECT_GE(averages[i] + 0.5, averages[i - 1]) << "group " << i << " is easier than the one before";
    EXPECT_GE(averages.back(), averages.front() + 5);

    std::map<LevelType, int> specials;
    for (const Configs::LevelGroup& group : content.levelsConfig.SpecialLevels()) {
        for (const auto& level : group.Levels()) {
            if (level)
                ++specials[level->LevelType()];
        }
    }
    for (LevelType kind :
         {LevelType::Magnet, LevelType::MovingWall, LevelType::Lock, LevelType::MathGate, LevelType::Super})
        EXPECT_GE(specials[kind], 10) << static_cast<int>(kind);
    EXPECT_GE(specials[LevelType::BossPaint], 6);
    EXPECT_GE(specials[LevelType::BossSticky], 6);
    EXPECT_GE(specials[LevelType::BossMergeTarget], 6);
    EXPECT_GE(content.allContent.AllRewards().size(), 6u);
    for (const auto& pack : content.allContent.AllRewards()) {
        EXPECT_GE(pack->Levels().size(), 9u) << pack->Name();
        EXPECT_NE(pack->Theme(), Content().themes.defaultTheme) << pack->Name() << " is in the main theme";
    }
}

// A player meets each obstacle first in a level of its own kind whose tutorial shows the way, before
// any other level holds it (the ordinary sequence, which the player starts with, holds none).
TEST(ShippedContent, EveryObstacleKindOpensWithATutorialLevelOfItsOwn) {
    using CoreMechanic::Entities::EntityTypes;
    const auto& config = Content().content.levelsConfig;
    const std::pair<EntityTypes, LevelType> kinds[] = {{EntityTypes::Magnet, LevelType::Magnet},
                                                       {EntityTypes::MovingWall, LevelType::MovingWall},
                                                       {EntityTypes::Lock, LevelType::Lock},
                                                       {EntityTypes::MathGate, LevelType::MathGate}};
    auto holds = [](const Level& level, EntityTypes type) {
        return std::any_of(level.begin(), level.end(), [type](const LevelGrid& stage) {
            return std::any_of(stage.Entities().begin(), stage.Entities().end(),
                               [type](const auto& entity) { return entity.type == type; });
        });
    };
    for (const auto& [type, kind] : kinds) {
        SCOPED_TRACE(static_cast<int>(kind));
        for (const Configs::LevelGroup& group : config.DefaultLevels()) {
            for (const auto& level : group.Levels())
                EXPECT_FALSE(holds(*level, type)) << level->Name() << " holds the obstacle in ordinary play";
        }
        const Level* first = nullptr;
        for (const Configs::LevelGroup& group : config.SpecialLevels()) {
            for (const auto& level : group.Levels()) {
                if (!first && level && holds(*level, type))
                    first = level.get();
            }
        }
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->LevelType(), kind) << first->Name();
        EXPECT_TRUE(first->begin()->TutorialNeeded()) << first->Name() << " shows no tutorial";
        EXPECT_FALSE(first->UseInRandom()) << first->Name();
    }
}

// The catalogue and the packs hold no level twice, not even turned or mirrored (the generator's
// canonical hash of each stage, in order). The first lessons teach one swipe direction each on one
// board turned, so levels with a tutorial stage are left out.
TEST(ShippedContent, NoTwoLevelsAreTheSameUpToRotationAndMirroring) {
    std::map<std::vector<int32_t>, std::string> owners;
    for (const auto& [file, level] : AllLevelFiles()) {
        if (std::any_of(level->begin(), level->end(),
                        [](const LevelGrid& stage) { return stage.TutorialNeeded(); }))
            continue;
        std::vector<int32_t> key;
        for (const LevelGrid& stage : *level)
            key.push_back(CoreMechanic::Solver::Generator::CanonicalHash(stage));
        const auto [owner, added] = owners.emplace(key, file.filename().string());
        EXPECT_TRUE(added) << file.filename() << " is " << owner->second << " turned or mirrored";
    }
}
