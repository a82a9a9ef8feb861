// The level animator: slide directions and end points, the floor texture held in place, the sweep of
// a won board, and its configuration from the remote text.

#include <algorithm>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "engine/scene/PlaneCollider.h"
#include "engine/scene/Transform.h"
#include "engine/tasks/Awaitables.h"

#include "game/configs/ConfigFormatError.h"
#include "game/flow/FlowHarness.h"

namespace FlowTests {
namespace {

using Engine::Vector3;

// Compares component by component with a tolerance of 1e-3, enough for the rounding of slides. The
// label is printed with any component that differs, so one call can report up to three failures.
void ExpectNear(Vector3 actual, Vector3 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-3) << what;
}

// Grid y becomes board z, and board y never changes. Left is also the fallback: (0, 0) and the
// non-unit (5, 0) both give (-1, 0, 0). For the diagonal (1, -1) the vertical part wins and gives
// (0, 0, -1).
TEST(LevelAnimatorMovement, GridDirectionsMapToBoardMoves) {
    struct Case {
        Engine::Vector2Int direction;
        Vector3 movement;
    };
    const std::vector<Case> cases = {{{0, 1}, {0, 0, 1}},   {{1, 0}, {1, 0, 0}},   {{0, 0}, {-1, 0, 0}},
                                     {{-1, 0}, {-1, 0, 0}}, {{0, -1}, {0, 0, -1}}, {{1, -1}, {0, 0, -1}},
                                     {{5, 0}, {-1, 0, 0}}};
    for (const Case& c : cases)
        ExpectNear(
            CoreMechanic::LevelAnimator::MovementOf(c.direction), c.movement,
            "direction (" + std::to_string(c.direction.x) + ", " + std::to_string(c.direction.y) + ")");
}

// Each test gets its own harness with a board already in play: two rows of three columns, holding
// three blocks and one wall. The sweep's count and the width used for the ray's end point both
// depend on this layout.
class LevelAnimatorTest : public ::testing::Test {
protected:
    LevelAnimatorTest() { h.Play("1 . 2 / # . 3"); }

    // The root of the whole board. The slides move this transform rather than the single blocks,
    // so its position is all the movement tests need to read.
    Engine::Transform& Board() { return h.levelObject->Transform(); }

    FlowHarness h;
};

// The direction (0, -1) maps to -z. The scene has no collider for a ray to hit, so the fallback
// distance of 25 applies and the board ends at z = -25. No frame is run between the call and the
// checks, so the jump has to happen inside AnimateHide itself.
TEST_F(LevelAnimatorTest, HideWithoutAnimationJumpsAtOnceInSilence) {
    Engine::Task<> hide = h.animator->AnimateHide(false, {0, -1});
    EXPECT_TRUE(hide.IsCompleted()) << "in the same frame";
    ExpectNear(Board().Position(), {0, 0, -25}, "no collider: 25 units along the move");
    EXPECT_TRUE(h.sounds.SoundRequests().empty());
}

TEST_F(LevelAnimatorTest, AnimatedHidePausesPlaysTheChangeSoundAndSlidesToTheRayHit) {
    // A floor at y = -0.5 gives the ray something to hit, so the distance comes from the camera's
    // view and not from the fallback of 25. The camera looks straight down from a height of 10.
    auto ground = h.scene.CreateGameObject("Ground");
    ground->AddComponent<Engine::PlaneCollider>();
    ground->Transform().SetPosition({0, -0.5f, 0});
    h.camera->Transform().SetPosition({0, 10, 0});
    h.camera->Transform().SetRotation(Engine::Quaternion::Euler(90, 0, 0));
    h.camera->SetAspect(0.5f);
    // The direction (0, 0) used below means a move to the left, so the expected ray leaves through
    // viewport x = -0.1, just outside the left edge, at half height.
    const Engine::Ray ray = h.camera->ViewportPointToRay({-0.1f, 0.5f, 0});
    // Solves origin.y + along * direction.y = -0.5 for the point where the ray meets the floor.
    // From the camera's height the ray drops 10.5 units.
    const float along = (-0.5f - ray.origin.y) / ray.direction.y;
    const Vector3 hit = ray.origin + ray.direction * along;

    Engine::Task<> hide = h.animator->AnimateHide(true, {0, 0});
    // Two frames fall inside the pause before the slide. Running more here could reach the sound
    // or the first movement and break both checks.
    h.RunFrames(2);
    EXPECT_TRUE(h.sounds.SoundRequests().empty()) << "the pause comes first";
    ExpectNear(Board().Position(), {0, 0, 0}, "not moved during the pause");
    ASSERT_TRUE(h.RunUntil([&] { return hide.IsCompleted(); }, 2));
    hide.Result();
    EXPECT_EQ(h.sounds.SoundRequests().size(), 1u);
    // The board is 3 columns wide: the end point lies half of that beyond the hit point, and the board
    // travels the distance to it along the move.
    const Vector3 end = hit + Vector3(-1, 0, 0) * 1.5f;
    // Half of three columns is 1.5. The distance is the length of the whole end vector, with its
    // height of -0.5 included, so it is slightly more than the end point's x alone. The sign comes
    // from the move to the left.
    EXPECT_NEAR(Board().Position().x, -end.Length(), 1e-3);
}

// A coroutine takes its parameter by value into its own frame, so the delay can go on after the
// lambda that started it has returned.
Engine::Task<> Wait(float seconds) {
    co_await Engine::Delay(seconds);
}

// Reduced motion: the board never travels across the screen; it jumps while a veil hides it, the veil
// never stays up between two boards, and the change sound still plays.
TEST_F(LevelAnimatorTest, UnderReducedMotionTheBoardJumpsBehindAFadeInsteadOfSliding) {
    // The animator gets this flag through a lambda that captures it by reference, so changing it
    // later in the test takes effect on the next slide without another SetReducedMotion call.
    bool reduced = true;
    struct Fade {
        float opacity, seconds, boardX;  // the board's x when the fade starts
        // Lets the recorded fades be compared as a whole list. The comparison is exact, so the
        // board has to stand precisely at 0, -25 or 25 when a fade starts.
        bool operator==(const Fade&) const = default;
    };
    std::vector<Fade> fades;
    h.animator->SetReducedMotion([&] { return reduced; },
                                 [&](float opacity, float seconds) -> Engine::Task<> {
                                     // The lambda is a plain function that returns a task, so the
                                     // board's x is noted at the moment the fade is asked for,
                                     // before any of its time has passed.
                                     fades.push_back({opacity, seconds, Board().Position().x});
                                     return Wait(seconds);
                                 });
    constexpr float kFade = CoreMechanic::LevelAnimator::kFadeSeconds;
    std::vector<float> xs;
    Engine::Task<> hide = h.animator->AnimateHide(true, {-1, 0});
    ASSERT_TRUE(h.RunUntil(
        [&] {
            // The condition doubles as a sampler: each time it is checked it stores where the
            // board is, which gives the whole path of the hide and not just its end.
            xs.push_back(Board().Position().x);
            return hide.IsCompleted();
        },
        3));
    hide.Result();
    EXPECT_EQ(h.sounds.SoundRequests().size(), 1u);
    ExpectNear(Board().Position(), {-25, 0, 0}, "jumped out");
    for (float x : xs)
        EXPECT_TRUE(x == 0 || x == -25) << "caught between: " << x;

    // Showing with the same direction continues the move: the old board left at x = -25, so the
    // new one waits at x = 25 before it appears at 0.
    Engine::Task<> show = h.animator->AnimateShow({-1, 0});
    ASSERT_TRUE(h.RunUntil([&] { return show.IsCompleted(); }, 2));
    show.Result();
    // Out: hidden before it moves, the veil lifted once it is gone; in: the veil up at once while the
    // board waits off screen on the far side, lifted once it is in place.
    const std::vector<Fade> expected = {{1, kFade, 0}, {0, 0, -25}, {1, 0, 25}, {0, kFade, 0}};
    // Order matters as much as the values. A veil lifted before the jump, or raised while the new
    // board was already at 0, would change a boardX in this list.
    EXPECT_EQ(fades, expected);

    // Switched off, the board slides again.
    reduced = false;
    // The samples of the jump have to go first, or the search below would also look through
    // positions from the first hide.
    xs.clear();
    Engine::Task<> slide = h.animator->AnimateHide(true, {-1, 0});
    ASSERT_TRUE(h.RunUntil(
        [&] {
            xs.push_back(Board().Position().x);
            return slide.IsCompleted();
        },
        3));
    // A jump leaves only samples of 0 and -25. One sample between -24 and -1 is therefore enough
    // to prove that the board travelled.
    EXPECT_TRUE(std::any_of(xs.begin(), xs.end(), [](float x) { return x < -1 && x > -24; }));
    // Still the four fades from before: an ordinary slide does not use the veil.
    EXPECT_EQ(fades.size(), 4u);
}

TEST_F(LevelAnimatorTest, TiledFloorStaysInPlaceWhileTheBoardTravels) {
    auto tiled = BoardTests::BoardHarness::TestTheme();
    tiled->isPlatformMaterialTiled = true;
    h.animations.tiledTimeOut = 0.2f;
    h.animations.tiledTimeIn = 0.3f;
    h.animations.timeOut = 5;  // would time the tests out if taken
    h.settings.SetTheme(tiled);
    // Checks the setup before the slides: the tiled theme has to select tiledTimeOut. With the
    // ordinary 5 seconds the hide could not end within its limit of 1 second.
    ASSERT_EQ(h.animator->TimeOut(), 0.2f);

    Engine::Task<> hide = h.animator->AnimateHide(true, {1, 0});
    h.RunFrames(8);
    // The offset cancels the board's movement at each moment. With the board at x = 10 it has to
    // be -10, or the floor pattern would appear to move along with the board.
    EXPECT_NEAR(h.animator->TilingOffset().x, -Board().Position().x, 1e-4) << "mid-slide";
    ASSERT_TRUE(h.RunUntil([&] { return hide.IsCompleted(); }, 1));
    const float hidden = Board().Position().x;
    EXPECT_NEAR(hidden, 25, 1e-3);
    // No frame is run before the next check, so AnimateShow has to place the board on the far side
    // as soon as it is called.
    Engine::Task<> show = h.animator->AnimateShow({1, 0});
    ExpectNear(Board().Position(), {-25, 0, 0}, "the new board starts on the far side");
    ASSERT_TRUE(h.RunUntil([&] { return show.IsCompleted(); }, 1));
    ExpectNear(Board().Position(), {0, 0, 0}, "and ends at the origin");
    // The hide from 0 to 25 adds -25 and the show from -25 to 0 adds another -25. The jump from 25
    // to -25 in between is not counted; if it were, the sum would be 0.
    ExpectNear(h.animator->TilingOffset(), {-50, 0, 0}, "the offset moved against both slides");
    // Reads the value back from the material, since a correct offset inside the animator has no
    // effect on the floor until it is written there.
    const Engine::Vector4 written = tiled->platformMaterial->GetVector(Themes::Theme::TilingOffsetProperty);
    EXPECT_NEAR(written.x, -50, 1e-3);

    h.settings.SetTheme(tiled);
    EXPECT_NEAR(h.animator->TilingOffset().x, -50, 1e-3) << "the same theme again keeps the offset";
    h.settings.SetTheme(BoardTests::BoardHarness::TestTheme());
    ExpectNear(h.animator->TilingOffset(), {0, 0, 0}, "a new theme starts from zero");
}

TEST_F(LevelAnimatorTest, SweepHidesAllButWallsAndTheSpared) {
    const std::shared_ptr<CoreMechanic::Entities::Block> spared = h.builder->Blocks().front();
    // Of the three blocks one is spared, and the wall is left out by its type, which leaves the
    // two that the sweep reports.
    Engine::Task<int> sweep = h.animator->AnimateDisappear({spared});
    ASSERT_TRUE(h.RunUntil([&] { return sweep.IsCompleted(); }, 2));
    EXPECT_EQ(sweep.Result(), 2);
    // The scales are read only after another 1.5 seconds, so that shrinking still under way can
    // finish. The limit of 0.5 then separates full-size entities from shrunken ones.
    h.RunSeconds(1.5f);
    for (const auto& entity : h.builder->Entities()) {
        const bool kept = entity == spared || entity->Type() == CoreMechanic::Entities::EntityTypes::Wall;
        EXPECT_EQ(entity->Transform().LocalScale().x > 0.5f, kept) << BoardTests::Describe(*entity);
    }
}

TEST_F(LevelAnimatorTest, SweepOfNothingEndsOnItsFirstUpdate) {
    // Passing every entity as spared leaves nothing to hide. The task still has to end, with a
    // count of 0, and may not wait for an animation that never starts.
    Engine::Task<int> sweep = h.animator->AnimateDisappear(h.builder->Entities());
    h.RunFrames(3);
    ASSERT_TRUE(sweep.IsCompleted());
    EXPECT_EQ(sweep.Result(), 0);
}

TEST(LevelAnimationsConfigParse, RemoteTextOverwritesTheAssetWithItsCurvesCrossed) {
    Configs::LevelAnimationsConfig config;
    // Set to a value of its own before parsing, so the check below can tell an untouched member
    // from one reset to 0.
    config.fillDelay = 0.7f;
    // Copied before Parse, because the comparison at the end needs the curve as it was before the
    // text was applied.
    const Engine::AnimationCurve authoredTiledIn = config.tiledCurveIn;
    // Each curve in the text ends at a different value, so Evaluate(1) tells which one arrived
    // where: 2 marks easeOut, 3 easeIn and 4 tiledEaseOut. The tiled in-curve is left out on
    // purpose to test the rule for absent curves, which differs from the one for absent numbers.
    config.Parse(Configs::LevelAnimationsJson::FromText(R"({
        "timeOut": 0.3, "timeIn": 0.4, "animateDelay": 0.2, "disappearTime": 0.9,
        "easeOut": {"keys": [{"time": 0, "value": 0}, {"time": 1, "value": 2, "inWeight": 0.3}],
                    "preWrapMode": 8, "postWrapMode": 8},
        "easeIn": {"keys": [{"time": 0, "value": 0}, {"time": 1, "value": 3}]},
        "tiledEaseOut": {"keys": [{"time": 0, "value": 0}, {"time": 1, "value": 4}]}})"));
    EXPECT_FLOAT_EQ(config.TimeOut(), 0.3f);
    EXPECT_FLOAT_EQ(config.TimeIn(), 0.4f);
    EXPECT_FLOAT_EQ(config.DisappearTime(), 0.9f);
    EXPECT_FLOAT_EQ(config.BuildTime(), 0) << "an absent number reads as 0";
    EXPECT_FLOAT_EQ(config.FillDelay(), 0.7f) << "not part of the text";
    EXPECT_FLOAT_EQ(config.EaseIn().Evaluate(1), 2) << "the text's out-curve shows the board";
    EXPECT_FLOAT_EQ(config.EaseOut().Evaluate(1), 3) << "its in-curve hides it";
    EXPECT_FLOAT_EQ(config.TiledEaseOut().Evaluate(1), 4) << "the tiled pair is not crossed";
    EXPECT_EQ(config.TiledEaseIn(), authoredTiledIn) << "an absent curve keeps the asset's";
}

// The error carries the path to the bad value, with array positions counted from 0, as in
// easeIn.keys[0].value. When the root itself has the wrong type there is no member to name and the
// path is empty.
TEST(LevelAnimationsConfigParse, WrongTypesNameTheMember) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"({"timeOut": "fast"})", "timeOut"},
        {R"({"easeIn": {"keys": [{"time": 0, "value": "x"}]}})", "easeIn.keys[0].value"},
        {R"({"easeIn": {"keys": 3}})", "easeIn.keys"},
        {R"([1])", ""},
    };
    for (const auto& [text, member] : cases) {
        try {
            Configs::LevelAnimationsJson::FromText(text);
            // Reached only if nothing was thrown. It records a failure without ending the test, so
            // the remaining cases still run. An exception of another type is not caught here and
            // fails the test as well.
            ADD_FAILURE() << text << " was accepted";
        } catch (const Configs::ConfigFormatError& error) {
            EXPECT_EQ(error.Member(), member) << text;
        }
    }
}

TEST(LevelAnimationsConfigLoad, ShippedFileGivesUsableSlides) {
    const auto config = Configs::LevelAnimationsConfig::Load(std::filesystem::path(MERGEWAY_ASSETS_DIR) /
                                                             "config/level-animations.json");
    EXPECT_GT(config.TimeOut(), 0);
    EXPECT_GT(config.TimeIn(), 0);
    for (const Engine::AnimationCurve* curve :
         {&config.EaseOut(), &config.EaseIn(), &config.TiledEaseOut(), &config.TiledEaseIn()}) {
        // Each curve has to start at 0 and end at 1, within 1e-5. The values in between are free,
        // so a curve may overshoot without failing here.
        EXPECT_NEAR(curve->Evaluate(0), 0, 1e-5);
        EXPECT_NEAR(curve->Evaluate(1), 1, 1e-5);
    }
}

}  // namespace
}  // namespace FlowTests
