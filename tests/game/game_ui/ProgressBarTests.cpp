// The maze bar: its node generator from the default state, the stored journey, scrolling and the
// icon of the next special or bonus level.

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"

#include "game/core/helpers/StoredValues.h"
#include "game/game_ui/MazeFixture.h"
#include "game/game_ui/panels/progress_bars/PointGenerator.h"
#include "game/game_ui/panels/progress_bars/ProgressBarState.h"
#include "game/tools/RandomStates.h"

namespace {

using CoreMechanic::Map::LevelType;
using Engine::Vector2Int;
using GameUI::Panels::MazePath;
using GameUI::Panels::Point;
using GameUI::Panels::PointGenerator;
using GameUI::Panels::ProgressBar;
using GameUI::Panels::ProgressBarState;
using GameUI::Testing::MazeFixture;

// Checks the maze bar against its own generator: Generate runs PointGenerator alone, and the nodes
// the bar keeps are compared with that list. The bar tests get the store, settings and stepping
// helpers from MazeFixture. A journey to be resumed is written to the store before MakeBar,
// because a bar picks it up when it is made, and steps write it back under this key. Node 0 of a
// fresh bar is the origin, which Generate leaves out, so node i of the bar matches entry i - 1 of
// a generated list until nodes scroll off the left.
constexpr std::string_view kKey = ProgressBarState::ProgressBarStateKey;

// The first nodes from (0, 0) in the default state, worked out by hand from the generator's words:
// right 1, up, right 2, down, right 1, up, right 1, down, right 2, down.
const std::vector<Vector2Int> kDefaultPath = {{1, 0}, {1, 1}, {3, 1}, {3, 0}, {4, 0},
                                              {4, 1}, {5, 1}, {5, 0}, {7, 0}, {7, -1}};

// Gives the count nodes that follow the seed, without the seed itself; a count of 0 gives an empty
// list. The state is copied first and the scope opened on the copy before the generator is made,
// so the caller's seed can be used again for another run.
std::vector<Vector2Int> Generate(Point seed, int count) {
    Engine::RandomState state = seed.State;
    Tools::RandomStateScope scope(state);
    PointGenerator generator(seed);
    std::vector<Vector2Int> nodes;
    for (int i = 0; i < count; ++i)
        nodes.push_back(generator.Next().Position);
    return nodes;
}

// The place and generator state a bar begins with when the store holds nothing usable. Several
// tests compare node 0 with it or generate from it.
Point DefaultStart() {
    return {{0, 0}, CoreMechanic::StoredValues::DefaultRandomState()};
}

TEST(PointGeneratorTest, DefaultStateGivesTheHandWorkedStartAndAlternatesItsSteps) {
    EXPECT_EQ(Generate(DefaultStart(), 10), kDefaultPath);

    // A long run, to check the rules that must hold beyond the ten nodes worked out by hand.
    std::vector<Vector2Int> nodes = Generate(DefaultStart(), 400);
    Vector2Int previous{0, 0};
    for (size_t i = 0; i < nodes.size(); ++i) {
        const Vector2Int step{nodes[i].x - previous.x, nodes[i].y - previous.y};
        // Even entries are horizontal steps and odd ones vertical. Entry 2 of the hand-worked path
        // goes from (1, 1) to (3, 1), a step of (2, 0); entry 3 goes on to (3, 0), a step of (0,
        // -1).
        if (i % 2 == 0) {
            EXPECT_TRUE(step.x == 1 || step.x == 2) << i;
            EXPECT_EQ(step.y, 0) << i;
        } else {
            EXPECT_EQ(step.x, 0) << i;
            // A vertical step may go either way but never stay put, or two horizontal steps would
            // run together.
            EXPECT_NE(step.y, 0) << i;
        }
        EXPECT_GE(nodes[i].y, -1) << i;
        EXPECT_LE(nodes[i].y, 1) << i;
        previous = nodes[i];
    }
}

TEST(ProgressBarStateTest, RoundTripsAndRefusesDamagedTexts) {
    const ProgressBarState state{{1, -2, 3, -4}, {17, -1}};
    EXPECT_EQ(ProgressBarState::FromJson(state.ToJson()), state);
    // The exact text is fixed, key order included, so a change to the stored form shows up here
    // even when reading and writing still agree with each other.
    EXPECT_EQ(state.ToJson(),
              R"({"CurrentPosition":{"x":17,"y":-1},"GeneratorState":{"s0":1,"s1":-2,"s2":3,"s3":-4}})");
    // Each text breaks one thing: no JSON at all, the wrong outer type, a missing part, a missing
    // state word, a fraction, a number too large, or a string in place of an object. 4294967296 is
    // 2 to the power 32, which would become 0 if it were cut down to 32 bits. Each must give an
    // empty result and not a half-filled state.
    for (const char* text :
         {"", "not json", "[]", "{}", R"({"GeneratorState":{"s0":1,"s1":2,"s2":3,"s3":4}})",
          R"({"GeneratorState":{"s0":1,"s1":2,"s2":3},"CurrentPosition":{"x":1,"y":0}})",
          R"({"GeneratorState":{"s0":1,"s1":2,"s2":3,"s3":4},"CurrentPosition":{"x":1.5,"y":0}})",
          R"({"GeneratorState":{"s0":1,"s1":2,"s2":3,"s3":4},"CurrentPosition":{"x":4294967296,"y":0}})",
          R"({"GeneratorState":"x","CurrentPosition":{"x":1,"y":0}})"})
        EXPECT_FALSE(ProgressBarState::FromJson(text)) << text;
}

// Joins the test base with MazeFixture, so the tests can use its members by their plain names.
// GoogleTest makes a new object for each test, so the store and the bars start afresh.
class ProgressBarTest : public ::testing::Test, public MazeFixture {};

TEST_F(ProgressBarTest, FirstRunStartsAtTheOriginAQuarterLeftOfCentre) {
    ProgressBar& bar = MakeBar();
    EXPECT_EQ(bar.Path().Count(), 1);
    EXPECT_EQ(bar.Path().Points()[0], DefaultStart());
    EXPECT_EQ(bar.TargetNode(), 0);
    // The coloured length is one more than the player's node index, so it is 1 at node 0. The same
    // relation is checked after each scrolling step further down.
    EXPECT_FLOAT_EQ(bar.ColoredTill(), 1);
    EXPECT_FLOAT_EQ(bar.playerHolder->Transform().LocalPosition().x, -0.25f * kScreen.x);
    // Two ways to measure one place: local x counts from the centre, StripX from the left end.
    // -0.25 of the width from the centre is 0.5 - 0.25 = 0.25 of it from the left.
    EXPECT_FLOAT_EQ(bar.StripX(bar.GetWorldPosition(0).x), 0.25f * kScreen.x);
    EXPECT_NE(bar.Player(), nullptr);
    // Making a bar writes nothing, so a player who never takes a step leaves no stored journey.
    EXPECT_FALSE(store.HasKey(kKey));
}

TEST_F(ProgressBarTest, NodesAreDrawnInTheBarsOwnScopeAndTheGlobalSequenceIsUntouched) {
    // A known global state is set before the bar exists, so a draw from it while making the bar,
    // growing the path or stepping would show up in the comparison below.
    Engine::Random::Global().SetState({5, 6, 7, 8});
    ProgressBar& bar = MakeBar();
    bar.SetTarget(MakeLevel(LevelType::Lock), 3);
    for (int i = 0; i < 6; ++i)
        Step(bar);
    EXPECT_EQ(Engine::Random::Global().State(), (Engine::RandomState{5, 6, 7, 8}));
    // Zero means that every scope opened along the way has been closed again.
    EXPECT_EQ(Tools::Utils::SavedStates(), 0u);
    // The kept nodes follow the hand-worked path (none has scrolled off yet at this point).
    const auto& points = bar.Path().Points();
    ASSERT_GE(points.size(), 8u);
    // Node 0 is the origin and is not in the hand-worked list, hence the shift by one: node 1 is
    // {1, 0}, the first entry.
    for (size_t i = 1; i < 8; ++i)
        EXPECT_EQ(points[i].Position, kDefaultPath[i - 1]) << i;
}

TEST_F(ProgressBarTest, EveryStepStoresThePlayersNodeWithTheStateBeforeIt) {
    ProgressBar& bar = MakeBar();
    bar.SetTarget(MakeLevel(LevelType::Lock), 4);
    Step(bar);
    Step(bar);
    const auto stored = ProgressBarState::FromJson(store.GetString(kKey));
    ASSERT_TRUE(stored);
    const auto& points = bar.Path().Points();
    // The two halves of the record belong to neighbouring nodes: the position is that of the
    // player's node, the state that of the node before it. Both are found through TargetNode, so
    // the check does not depend on where the kept list starts.
    EXPECT_EQ(stored->CurrentPosition, points[static_cast<size_t>(bar.TargetNode())].Position);
    EXPECT_EQ(stored->GeneratorState, points[static_cast<size_t>(bar.TargetNode() - 1)].State);
    // Two steps from the origin go to {1, 0} and then to {1, 1}, which is entry 1.
    EXPECT_EQ(stored->CurrentPosition, kDefaultPath[1]);
}

TEST_F(ProgressBarTest, AResumedJourneyShowsFourNodesBehindAndGoesOnTheSameWayEveryRun) {
    // Written before MakeBar, since the bar takes up the stored journey when it is made.
    ProgressBarState{DefaultStart().State, {9, -1}}.Write(store);
    ProgressBar& first = MakeBar();
    // Four nodes of history and the start itself make five, so the player stands at index 4 and
    // the colour reaches 5.
    ASSERT_EQ(first.Path().Count(), 5);
    EXPECT_EQ(first.TargetNode(), 4);
    EXPECT_FLOAT_EQ(first.ColoredTill(), 5);
    const auto& history = first.Path().Points();
    EXPECT_EQ(history[4].Position, (Vector2Int{9, -1}));
    // Horizontal, vertical, horizontal, vertical into the start, on rows -1..1.
    EXPECT_EQ(history[0].Position.y, history[1].Position.y);
    EXPECT_EQ(history[1].Position.x, history[2].Position.x);
    EXPECT_EQ(history[2].Position.y, history[3].Position.y);
    EXPECT_EQ(history[3].Position.x, 9);
    // The last step into the start is vertical: it keeps column 9 and must change the row, so node
    // 3 cannot already be on row -1.
    EXPECT_NE(history[3].Position.y, -1);
    EXPECT_LT(history[0].Position.x, history[1].Position.x);
    EXPECT_LT(history[2].Position.x, history[3].Position.x);
    for (const Point& point : history) {
        EXPECT_GE(point.Position.y, -1);
        EXPECT_LE(point.Position.y, 1);
    }
    // The history takes nothing from the bar's stream: the way forward is the plain generator's.
    first.SetRewarded(3);
    // History and start fill indexes 0 to 4, so the first node ahead is index 5. If building the
    // history had drawn from the same stream, these nodes would differ from a generator started
    // directly at the stored point.
    const std::vector<Vector2Int> ahead = Generate({{9, -1}, DefaultStart().State}, 3);
    for (size_t i = 0; i < ahead.size(); ++i)
        EXPECT_EQ(first.Path().Points()[5 + i].Position, ahead[i]);

    // A second bar from the same stored record must match the first node for node, history
    // included, so what lies behind the player does not change from one run to the next.
    ProgressBar& second = MakeBar();
    second.SetRewarded(3);
    ASSERT_EQ(second.Path().Count(), first.Path().Count());
    for (int i = 0; i < first.Path().Count(); ++i)
        EXPECT_EQ(second.Path().Points()[static_cast<size_t>(i)],
                  first.Path().Points()[static_cast<size_t>(i)]);
}

TEST_F(ProgressBarTest, StoredRowsOutsideTheMazeResumeOnTheNearestRowAndOriginShowsNoHistory) {
    struct Case {
        Vector2Int stored;
        Vector2Int start;
        int count;
    };
    // Rows are limited to -1..1, so 2 becomes 1 and -7 becomes -1 while the column is kept. The
    // origin is the beginning of the journey and therefore has a single node and no history.
    for (const Case& c : {Case{{5, 2}, {5, 1}, 5}, Case{{5, -7}, {5, -1}, 5}, Case{{0, 0}, {0, 0}, 1}}) {
        ProgressBarState{{11, 12, 13, 14}, c.stored}.Write(store);
        ProgressBar& bar = MakeBar();
        // No target has been set, so nothing has been drawn ahead and the last node is the one the
        // player stands on.
        EXPECT_EQ(bar.Path().Points().back().Position, c.start) << c.stored.y;
        EXPECT_EQ(bar.Path().Count(), c.count) << c.stored.x;
        // The stored generator state is the one the path goes on from.
        EXPECT_EQ(bar.State(), (Engine::RandomState{11, 12, 13, 14}));
    }
}

TEST_F(ProgressBarTest, ADamagedStoredStateIsAFreshBarLoggedAndNothingIsOverwritten) {
    std::vector<std::string> warnings;
    const Engine::Log::Sink previous =
        Engine::Log::SetSink([&](Engine::LogLevel level, std::string_view text) {
            if (level == Engine::LogLevel::Warning)
                warnings.emplace_back(text);
        });
    store.SetString(kKey, R"({"GeneratorState":{"s0":1},"CurrentPosition":{"x":"far"}})");
    // An unrelated value, checked at the end to show that a broken bar record does not cost the
    // player other progress.
    store.SetInt("LevelsPlayed", 12);
    ProgressBar& bar = MakeBar();
    // The earlier sink goes back as soon as the bar is made, because the temporary one writes into
    // a local list that ends with this test.
    Engine::Log::SetSink(previous);

    EXPECT_EQ(bar.Path().Count(), 1);
    EXPECT_EQ(bar.Path().Points()[0], DefaultStart());
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("ProgressBar_State"), std::string::npos);
    // The damaged text stays exactly as it was: starting afresh does not write over the record.
    EXPECT_EQ(store.GetString(kKey), R"({"GeneratorState":{"s0":1},"CurrentPosition":{"x":"far"}})");
    EXPECT_EQ(store.GetInt("LevelsPlayed"), 12);
}

TEST_F(ProgressBarTest, ScrollingKeepsThePlayerByTheMiddleDropsTheLeftAndGrowsTheRight) {
    ProgressBar& bar = MakeBar();
    bar.SetRewarded(30);
    // More nodes than the 100 steps need, so both the lookups by step and the lookups of dropped
    // nodes stay inside the list.
    const std::vector<Vector2Int> expected = Generate(DefaultStart(), 120);
    int dropped = 0;
    for (int step = 0; step < 100; ++step) {
        const Vector2Int from = bar.Path().Points()[static_cast<size_t>(bar.TargetNode())].Position;
        const float fromX = bar.playerHolder->Transform().LocalPosition().x;
        Step(bar);
        const auto& points = bar.Path().Points();
        const Vector2Int at = points[static_cast<size_t>(bar.TargetNode())].Position;
        // The player stands on the node the sequence put next, wherever the list starts now.
        EXPECT_EQ(at, expected[static_cast<size_t>(step)]) << step;
        // After this step the player is on node step + 1 of the whole journey, while TargetNode
        // counts from the start of the kept list. The difference is how many nodes have gone from
        // the left: at step 29 with TargetNode 10, it is 20.
        dropped = step + 1 - bar.TargetNode();
        EXPECT_GE(dropped, 0);
        const float x = bar.playerHolder->Transform().LocalPosition().x;
        EXPECT_NEAR(x, bar.GetWorldPosition(bar.TargetNode()).x, 0.01f) << step;
        // A player just short of the scrolling mark may still take the longest horizontal step,
        // which is 2 units, so the limit is the mark plus 2 * kPpu.
        EXPECT_LE(bar.StripX(x), bar.scrollAfter * kScreen.x + 2 * kPpu + 0.01f) << step;
        // A vertical step never scrolls; a horizontal one past the middle keeps the player's screen x.
        if (at.x == from.x || bar.StripX(fromX) > bar.scrollAfter * kScreen.x) {
            EXPECT_NEAR(x, fromX, 0.01f) << step;
        }
        EXPECT_FLOAT_EQ(bar.ColoredTill(), static_cast<float>(bar.TargetNode() + 1)) << step;
        EXPECT_LE(bar.Path().LastPosition(), MazePath::PositionsCount);
        // Segment k ends at node k; the tail repeats the newest segment.
        const auto& segments = bar.Path().Positions();
        // Segment 0 has no earlier node to come from, so the check starts at 1. The upper bound is
        // the smaller of the used positions and the nodes kept, because both lists are indexed by
        // k.
        for (int k = 1; k < std::min(bar.Path().LastPosition(), bar.Path().Count()); ++k) {
            EXPECT_FLOAT_EQ(segments[static_cast<size_t>(k)].z, bar.PointToCoord(k).x) << step << " " << k;
            EXPECT_FLOAT_EQ(segments[static_cast<size_t>(k)].w, bar.PointToCoord(k).y) << step << " " << k;
        }
        for (int k = bar.Path().LastPosition(); k < MazePath::PositionsCount; ++k)
            EXPECT_FLOAT_EQ(segments[static_cast<size_t>(k)].z, bar.PointToCoord(bar.Path().Count() - 1).x);
        // The path reaches past the strip's right end, where the line has faded out.
        EXPECT_GT(bar.StripX(bar.GetWorldPosition(bar.Path().Count() - 1).x),
                  kScreen.x * (1 - bar.FadeArea()))
            << step << " " << bar.Path().Count() << " " << bar.Path().LastPosition();
        // Only nodes out of sight went: every dropped one lies where the line has faded out.
        for (int g = 0; g < dropped; ++g) {
            // Node 0 is the origin, which the expected list leaves out, so its x is given directly
            // and node g is entry g - 1.
            const float x = g == 0 ? 0.0f : static_cast<float>(expected[static_cast<size_t>(g - 1)].x);
            EXPECT_LE(bar.StripX(x * kPpu + bar.Offset()), bar.FadeArea() * kScreen.x) << step << " " << g;
        }
    }
    // Makes sure that the check on dropped nodes really ran: without any scrolling its loop would
    // be empty and would pass for nothing.
    EXPECT_GT(dropped, 20);
}

TEST_F(ProgressBarTest, TheSpecialLevelsIconStandsThatManyNodesAheadAndShrinksWhenReached) {
    ProgressBar& bar = MakeBar();
    bar.SetTarget(MakeLevel(LevelType::Lock), 3);
    Frames(40);
    ASSERT_NE(bar.SpecialIcon(), nullptr);
    EXPECT_EQ(bar.SpecialIcon()->Name(), "iconLock");
    // SpecialNodeIndex is one less than the node's own number: index 2 here, while the icon stands
    // at node 3.
    EXPECT_EQ(bar.SpecialNodeIndex(), 2);
    const Engine::Vector2 iconAt = bar.GetWorldPosition(3);
    EXPECT_NEAR(bar.iconTransform->Transform().LocalPosition().x, iconAt.x, 0.01f);
    EXPECT_NEAR(bar.iconTransform->Transform().LocalScale().x, 1, 0.01f);
    // Held weakly so that the test itself does not keep the icon alive and hide a missing removal.
    std::weak_ptr<Engine::GameObject> icon = bar.SpecialIcon()->weak_from_this();
    Step(bar);
    Step(bar);
    // Two steps reach node 2, one short of the icon, so it must still be there. The third step
    // lands on it.
    EXPECT_FALSE(icon.expired() || icon.lock()->IsDestroyed());
    Step(bar);
    EXPECT_EQ(bar.SpecialIcon(), nullptr);
    EXPECT_TRUE(icon.expired() || icon.lock()->IsDestroyed());
}

TEST_F(ProgressBarTest, TargetsChooseTheIconAndHowFarThePathIsDrawn) {
    struct Case {
        LevelType type;
        int target;
        const char* icon;  // null: none
    };
    CoreMechanic::Stats::SetMergeBossesCompleted(5);
    // Lock gives an icon at 2 but not at -1, and Magnet gives none at 0, so the level has to lie
    // at least one node ahead. Default and BossSticky give none even at 2, so the type decides as
    // well.
    for (const Case& c :
         {Case{LevelType::Lock, 2, "iconLock"}, Case{LevelType::Magnet, 0, nullptr},
          Case{LevelType::Lock, -1, nullptr}, Case{LevelType::Default, 2, nullptr},
          Case{LevelType::BossSticky, 2, nullptr}, Case{LevelType::BossMergeTarget, 2, "iconMergeBoss1"},
          Case{LevelType::BossPaint, 1, "iconPaintBoss0"}}) {
        ProgressBar& bar = MakeBar();
        bar.SetTarget(MakeLevel(c.type), c.target);
        if (c.icon == nullptr) {
            EXPECT_EQ(bar.SpecialIcon(), nullptr) << c.target;
        } else {
            ASSERT_NE(bar.SpecialIcon(), nullptr) << c.icon;
            EXPECT_EQ(bar.SpecialIcon()->Name(), c.icon);
        }
        // Always drawn to the strip's right end, also with no counted nodes.
        EXPECT_GT(bar.Path().Count(), c.target + 1);
        // Each case makes another bar in the same fixture, so the old one is hidden before the
        // next one appears.
        bar.Hide();
    }
    // A bonus level next: the icon of the current theme (no bonus-pack provider here).
    ProgressBar& bar = MakeBar();
    bar.SetRewarded(2);
    ASSERT_NE(bar.SpecialIcon(), nullptr);
    EXPECT_EQ(bar.SpecialIcon()->Name(), settings->Theme()->ui.mazeThemeIcon);
}

TEST_F(ProgressBarTest, ATargetBeyondTheRingIsDrawnAsFarAsItReaches) {
    ProgressBar& bar = MakeBar();
    // 200 nodes ahead are more than the segment list can hold, so LastPosition stops at
    // PositionsCount and the call does not fail.
    bar.SetTarget(MakeLevel(LevelType::Lock), 200);
    EXPECT_EQ(bar.Path().LastPosition(), MazePath::PositionsCount);
    // Its node is not drawn yet, so its icon waits unseen.
    EXPECT_FLOAT_EQ(bar.iconTransform->Transform().LocalScale().x, 0);
}

TEST_F(ProgressBarTest, NextWithoutANodeAheadFailsAndChangesNothing) {
    ProgressBar& bar = MakeBar();
    // A new bar has only node 0. The throw has to come before the index moves or the record is
    // written, as the two checks below confirm.
    EXPECT_THROW(bar.Next(), std::out_of_range);
    EXPECT_EQ(bar.TargetNode(), 0);
    EXPECT_FALSE(store.HasKey(kKey));
}

TEST_F(ProgressBarTest, SecondaryBarsFadeOutAndIgnoreThemes) {
    ProgressBar& bar = MakeBar();
    const auto material = bar.MazeMaterial();
    bar.SetSecondary(true);
    Frames(20);
    EXPECT_FALSE(bar.Owner().ActiveSelf());
    // The player's holder is a separate object from the bar's owner, so both must be switched off
    // when the fade ends.
    EXPECT_FALSE(bar.playerHolder->Owner().ActiveSelf());
    // Changed while the bar is secondary: the material must stay the very same object, not merely
    // look alike.
    settings->SetTheme(themes.themes.back());
    EXPECT_EQ(bar.MazeMaterial(), material);
    bar.SetSecondary(false);
    Frames(20);
    EXPECT_TRUE(bar.Owner().ActiveSelf());
    EXPECT_NEAR(bar.main->Color().a, 1, 0.01f);
}

}  // namespace
