// The theme animator and its animations on a real board, headless: what each game event does (theme
// in and out, stage started and ended, a win), theme effects that pause between stages and stop when
// their theme goes, the outline pass's delayed switch-off, the floor's scroll, and the shared materials
// put back when the game quits.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Event.h"
#include "engine/input/Input.h"
#include "engine/input/RestWatch.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/RendererData.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIParticles.h"
#include "engine/ui/UISystem.h"

#include "game/board/BoardHarness.h"
#include "game/configs/LevelAnimationsConfig.h"
#include "game/core/LevelAnimator.h"
#include "game/core/board/Block.h"
#include "game/core/board/Wall.h"
#include "game/core/map/LevelObject.h"
#include "game/effects/EffectLibrary.h"
#include "game/effects/EffectManager.h"
#include "game/effects/Effects.h"
#include "game/effects/ParticlePlayer.h"
#include "game/game_ui/UIFactory.h"
#include "game/themes/Theme.h"
#include "game/themes/ThemeAnimator.h"
#include "game/themes/ThemeLoadError.h"
#include "game/themes/animations/DefaultWinEffect.h"
#include "game/themes/animations/FadeTextureAnimation.h"
#include "game/themes/animations/FullscreenUIImageEffect.h"
#include "game/themes/animations/FullscreenUIParticlesEffect.h"
#include "game/themes/animations/GalaxyThemeBlinkEffect.h"
#include "game/themes/animations/GoldThemeShineEffect.h"
#include "game/themes/animations/GrassWinEffect.h"
#include "game/themes/animations/PaperOutlinesEffect.h"
#include "game/themes/animations/ScrollTiledTexture.h"

namespace {

using nlohmann::json;
using Themes::ThemeAnimator;

// Builds theme animators from JSON records on a headless board, sends them theme switches, stage
// events, wins and the quit event, and runs simulated time to see what changed. Results are read
// from where the effects leave them: material properties, the level animator's offset, the
// renderer's feature switches, sound requests and the canvas's children. Make has to run before
// any event, because it creates the animator and hands it its services. FullscreenTest adds a real
// UI for overlays, and the last test only constructs animators, to check how bad records are
// refused.
constexpr std::string_view kTint = Themes::GalaxyThemeBlinkEffect::TintProperty;
constexpr std::string_view kShine = Themes::GoldThemeShineEffect::ShineCoordProperty;

// The board harness with a theme animator for its theme, built from the given animator record.
class AnimatorTest : public ::testing::Test {
protected:
    // Writes the records into the harness's theme first, then builds the level animator and the
    // theme animator, then injects the services. The order matters: the theme animator is made
    // from the theme's records, and the services point to the level animator. A test can call it
    // again with other records.
    void Make(const json& animator) {
        // Clears what an earlier call or the harness's own theme left, so that only the given
        // records count and the indexes used by EffectAt start at 0.
        h.theme->animator.themeEffects.clear();
        h.theme->animator.themeChangeAnimation.reset();
        h.theme->animator.winEffect = Asset(animator.at("winEffect"));
        if (animator.contains("themeChangeAnimation"))
            h.theme->animator.themeChangeAnimation = Asset(animator.at("themeChangeAnimation"));
        for (const json& effect : animator.value("themeEffects", json::array()))
            h.theme->animator.themeEffects.push_back(Asset(effect));
        // Win effects work on the level object, for example by hanging a burst under its floor,
        // and they reach it through this config.
        h.levelsConfig.SetLevelObject(h.levelObject.get());
        levelAnimator = std::make_unique<CoreMechanic::LevelAnimator>(
            *h.builder, h.levelsConfig, animations, h.settings, h.sounds, *h.camera, lifetime.Token());
        themeAnimator = std::make_unique<ThemeAnimator>(*h.theme);
        // The services are mostly plain pointers to members of the fixture, so those members must
        // live as long as the animator does.
        Themes::ThemeAnimationServices services;
        services.settings = &h.settings;
        services.effectManager = &h.effects;
        services.levelsConfig = &h.levelsConfig;
        services.levelBuilder = h.builder.get();
        services.levelAnimator = levelAnimator.get();
        services.soundPlayer = &h.sounds;
        services.rendererData = &pipeline;
        services.tweens = &h.tweens;
        services.ct = lifetime.Token();
        services.applicationQuit = &quit;
        // These two and the rest watch are null unless a test or FullscreenTest sets them, and
        // they are read here: a value set after Make does not reach the effects.
        services.uiFactory = uiFactory;
        services.templates = uiTemplates;
        services.rest = rest.get();
        themeAnimator->Inject(services);
    }

    // Splits a flat JSON record into its type and the remaining members, which become the
    // parameters. A record without a type makes at() throw.
    static Themes::ThemeAnimatorAssets::Asset Asset(const json& value) {
        Themes::ThemeAnimatorAssets::Asset asset;
        asset.type = value.at("type");
        for (auto it = value.begin(); it != value.end(); ++it)
            if (it.key() != "type")
                asset.parameters[it.key()] = it.value();
        return asset;
    }

    template <typename Effect>
    Effect& EffectAt(size_t index) {
        // The index is the effect's place in the themeEffects list. A wrong index or a wrong type
        // throws and fails the test, so no null check is needed.
        return dynamic_cast<Effect&>(*themeAnimator->ThemeEffects().at(index));
    }

    // Counts the requests made since the harness was created, not since the last call, so the
    // expected numbers add up through a test.
    int PlayedSounds(const std::string& name) const {
        int count = 0;
        for (const auto& request : h.sounds.SoundRequests())
            count += request.clip == name ? 1 : 0;
        return count;
    }

    BoardTests::BoardHarness h;
    Configs::LevelAnimationsConfig animations;
    Engine::RendererData pipeline;
    Engine::Event<> quit;
    Engine::CancellationSource lifetime;
    // Full-screen effects draw on this factory's canvas, made of these templates (none by default).
    GameUI::IUIFactory* uiFactory = nullptr;
    const Engine::TemplateRegistry* uiTemplates = nullptr;
    // When the player has left the game alone (none by default: effects never settle).
    std::shared_ptr<Engine::RestWatch> rest;
    std::unique_ptr<CoreMechanic::LevelAnimator> levelAnimator;
    // Declared last and so destroyed first among these members, while the level animator, the
    // harness and the quit event that its services point to still exist.
    std::unique_ptr<ThemeAnimator> themeAnimator;
};

// Make requires a win effect, so the tests that never play a win pass this one.
const json kDefaultWin = {{"type", "DefaultWinEffect"}, {"effectName", "Burst"}, {"delay", 0.5}};

TEST_F(AnimatorTest, ThemeSwitchesStartAndStopEveryEffectAndFadeTheTiledPlatform) {
    Make({{"winEffect", kDefaultWin},
          {"themeChangeAnimation", {{"type", "FadeTextureAnimation"}, {"maxOpacity", 0.8}}},
          {"themeEffects",
           {{{"type", "GoldThemeShineEffect"}, {"perUnitTime", 0.1}, {"delay", {0.1, 0.1}}},
            {{"type", "ScrollTiledTexture"}, {"scrollSpeed", {0.5, 0.25, 0}}}}}});
    // A cast to a reference, so a change animation of another kind throws at once.
    auto& fade = dynamic_cast<Themes::FadeTextureAnimation&>(*themeAnimator->GetThemeChangeAnimation());
    Engine::Material& platform = *h.theme->platformMaterial;

    themeAnimator->AnimateThemeIn(false);
    EXPECT_FLOAT_EQ(platform.GetFloat(Themes::Theme::TileOpacityProperty), 0.8f) << "at once";
    EXPECT_TRUE(EffectAt<Themes::GoldThemeShineEffect>(0).IsPlaying());
    EXPECT_TRUE(EffectAt<Themes::ScrollTiledTexture>(1).IsPlaying());

    themeAnimator->AnimateThemeOut(false);
    EXPECT_FLOAT_EQ(fade.Opacity(), 0.8f) << "an exit without animation keeps the texture at its maximum";
    // The exit stops the effects in the same call; no frame has been run since.
    EXPECT_FALSE(EffectAt<Themes::GoldThemeShineEffect>(0).IsPlaying());
    EXPECT_FALSE(EffectAt<Themes::ScrollTiledTexture>(1).IsPlaying());

    // Animated, the texture fades in from nothing over 0.5 s.
    themeAnimator->AnimateThemeIn(true);
    EXPECT_FLOAT_EQ(fade.Opacity(), 0.0f);
    // Half of the 0.5 s fade. The bounds are wide so that the check does not depend on the exact
    // shape of the easing.
    h.RunSeconds(0.25f);
    EXPECT_GT(fade.Opacity(), 0.1f);
    EXPECT_LT(fade.Opacity(), 0.7f);
    // Brings the total to 0.6 s, just past the end of the fade.
    h.RunSeconds(0.35f);
    EXPECT_FLOAT_EQ(platform.GetFloat(Themes::Theme::TileOpacityProperty), 0.8f);
}

TEST_F(AnimatorTest, FadeWritesTheCurrentThemesPlatformNotItsOwn) {
    Make({{"winEffect", kDefaultWin},
          {"themeChangeAnimation", {{"type", "FadeTextureAnimation"}, {"maxOpacity", 0.6}}}});
    auto other = BoardTests::BoardHarness::TestTheme();
    other->platformMaterial = std::make_shared<Engine::Material>("platformTiled");
    // The theme is changed after Make, so the check passes only if the animation asks the settings
    // for the current theme when it plays and does not keep the one it was built from.
    h.settings.SetTheme(other);
    themeAnimator->GetThemeChangeAnimation()->AnimateThemeIn(false).Result();
    EXPECT_FLOAT_EQ(other->platformMaterial->GetFloat(Themes::Theme::TileOpacityProperty), 0.6f);
    // The property was never written on the animator's own theme, which shows that the fade did
    // not touch both materials.
    EXPECT_FALSE(h.theme->platformMaterial->HasProperty(Themes::Theme::TileOpacityProperty));
}

TEST_F(AnimatorTest, DefaultWinBurstsOnTheFloorInTheWinnersColourAndWaits) {
    // Uses the real effect files, because the test looks into the particle settings of the burst
    // that is played.
    const Effects::EffectLibrary library =
        Effects::EffectLibrary::LoadFolder(Effects::EffectLibrary::DefaultPath());
    library.RegisterTemplates(h.templates);
    auto pool = h.scene.CreateGameObject("Effects")->AddComponent<Effects::Effects>(h.templates,
                                                                                    library.Properties());
    Effects::EffectManager manager(*pool);
    Make({{"winEffect", {{"type", "DefaultWinEffect"}, {"effectName", "ConfettiBurst"}, {"delay", 0.5}}}});
    // Make has already injected the harness's own effect manager. Constructing the win effect a
    // second time gives it the manager over the real pool; the other services stay unset.
    Themes::ThemeAnimationServices services;
    services.effectManager = &manager;
    services.levelsConfig = &h.levelsConfig;
    themeAnimator->WinEffect().Construct(services);

    h.Play("2 . 3");
    const std::shared_ptr<CoreMechanic::Entities::Block> winner = h.builder->Blocks().front();
    struct Case {
        std::shared_ptr<CoreMechanic::Entities::Block> block;
        Engine::Color expected;
    };
    // Without a winning block there is no colour to take, and the burst is expected to be white.
    for (const Case& c : {Case{winner, winner->BlockColor()}, Case{nullptr, Engine::Color::White()}}) {
        Engine::Task<> win = themeAnimator->AnimateWin(c.block, CoreMechanic::Map::LevelType::Default);
        // Playing, the burst hangs under the board's floor.
        Effects::ParticlePlayer* burst = nullptr;
        // Searches below the floor and takes a player that is playing, since an idle one says
        // nothing about this win.
        for (const auto& player :
             h.levelsConfig.LevelObject()->floorTransform->GetComponentsInChildren<Effects::ParticlePlayer>())
            if (player->IsPlaying())
                burst = player.get();
        ASSERT_NE(burst, nullptr);
        const Engine::Color start = burst->Particles().front()->GetSettings().startColor.min;
        EXPECT_NEAR(start.r, c.expected.r, 1e-5f);
        EXPECT_NEAR(start.g, c.expected.g, 1e-5f);
        EXPECT_NEAR(start.b, c.expected.b, 1e-5f);
        // Runs 0.4 s and then 0.2 s, so the two checks lie on either side of the 0.5 s delay.
        h.RunSeconds(0.4f);
        EXPECT_FALSE(win.IsCompleted()) << "waits its delay";
        h.RunSeconds(0.2f);
        EXPECT_TRUE(win.IsCompletedSuccessfully());
    }
}

// Grass is made of extra walls on the free cells, appended after the walls already there. The
// effect's task ends after its duration, whether or not anything grew.
TEST_F(AnimatorTest, GrassGrowsOnEveryFreeCellAndStillWaitsOnAFullBoard) {
    Make({{"winEffect",
           {{"type", "GrassWinEffect"},
            {"duration", 1.0},
            {"ease", "OutBack"},
            {"spawnDelay", {0.0, 0.2}},
            {"spawnDuration", {0.2, 0.4}}}}});
    h.Play("2 . # / . 3 .");
    // Taken before the win, so that every wall from this index on is a piece of grass.
    const size_t walls = h.builder->Walls().size();
    Engine::Task<> win = themeAnimator->AnimateWin(nullptr, CoreMechanic::Map::LevelType::Default);
    ASSERT_EQ(h.builder->Walls().size(), walls + 3) << "six cells, two blocks and a wall";
    std::vector<Engine::Vector2Int> grown;
    for (size_t i = walls; i < h.builder->Walls().size(); ++i) {
        grown.push_back(h.builder->Walls()[i]->PositionInGrid);
        EXPECT_EQ(h.builder->Walls()[i]->Transform().LocalScale().x, 0.0f) << "starts from nothing";
    }
    // The first row of the board text is the top one, at y = 1. Its free cell is (1, 1), and the
    // lower row has (0, 0) and (2, 0). Index order begins with the lower row.
    EXPECT_EQ(grown, (std::vector<Engine::Vector2Int>{{0, 0}, {2, 0}, {1, 1}})) << "in index order";
    // The slowest piece needs 0.2 s of delay and 0.4 s of growth, 0.6 s in all. At 0.7 s all are
    // grown while the duration of 1 s still runs.
    h.RunSeconds(0.7f);
    EXPECT_NEAR(h.builder->Walls().back()->Transform().LocalScale().y, 1.0f, 1e-4f) << "grown";
    EXPECT_FALSE(win.IsCompleted());
    h.RunSeconds(0.4f);
    EXPECT_TRUE(win.IsCompletedSuccessfully());

    // A full board: nothing grows, the wait stays.
    h.Play("2 #");
    const size_t full = h.builder->Walls().size();
    Engine::Task<> again = themeAnimator->AnimateWin(nullptr, CoreMechanic::Map::LevelType::Default);
    EXPECT_EQ(h.builder->Walls().size(), full);
    // Stops at 0.9 s and then at 1.1 s, around the same duration of 1 s.
    h.RunSeconds(0.9f);
    EXPECT_FALSE(again.IsCompleted());
    h.RunSeconds(0.2f);
    EXPECT_TRUE(again.IsCompletedSuccessfully());
}

// The ranges have equal ends, which takes the chance out of the timing: a blink waits 0.2 s and
// lasts 1 s. The black minimum makes a dimmed material easy to tell from a white one.
const json kBlink = {{"type", "GalaxyThemeBlinkEffect"},
                     {"curves", {"InOutSine"}},
                     {"sounds", {"twinkle"}},
                     {"delay", {0.2, 0.2}},
                     {"duration", {1.0, 1.0}},
                     {"minTint", "#000000"}};

TEST_F(AnimatorTest, BlinksOnlyBetweenStageStartAndWinAndDeactivatingRestoresTheTint) {
    Make({{"winEffect", kDefaultWin}, {"themeEffects", {kBlink}}});
    h.Play("1 . 2 . 3");
    // Counts the materials whose tint is visibly below white. The small margin lets a blink that
    // has practically ended count as over.
    auto dimmed = [&] {
        int count = 0;
        for (const auto& material : h.theme->blockMaterials)
            count += material->GetColor(kTint).r < 0.99f ? 1 : 0;
        return count;
    };
    themeAnimator->AnimateThemeIn(false);
    themeAnimator->OnLevelStarted();
    // The blink starts at 0.2 s, so it is now a quarter of a second in.
    h.RunSeconds(0.45f);
    EXPECT_EQ(dimmed(), 1) << "one block material blinks";
    EXPECT_EQ(PlayedSounds("twinkle"), 1);

    // Now at 1.3 s: the first blink ended at 1.2 s and the next is not due before 1.4 s.
    h.RunSeconds(0.85f);
    EXPECT_EQ(dimmed(), 0) << "a blink lights up again";

    // Mid-blink, the theme goes: every block material of the theme is white again at once.
    h.RunSeconds(0.4f);
    // At 1.7 s the second blink is 0.3 s in. The assertion makes sure that the exit below really
    // interrupts something.
    ASSERT_EQ(dimmed(), 1);
    themeAnimator->AnimateThemeOut(false);
    EXPECT_EQ(dimmed(), 0);
    for (const auto& material : h.theme->blockMaterials)
        EXPECT_EQ(material->GetColor(kTint), Engine::Color::White());

    // Between stages nothing blinks; the next stage's first blink comes without the delay.
    themeAnimator->AnimateThemeIn(false);
    themeAnimator->OnLevelEnded();
    // Ten times the delay, so a blink that still ran between stages would show.
    h.RunSeconds(2.0f);
    EXPECT_EQ(dimmed(), 0);
    themeAnimator->OnLevelStarted();
    // Only 0.1 s, less than the delay of 0.2 s, so a dimmed material proves that the wait was
    // skipped.
    h.RunSeconds(0.1f);
    EXPECT_EQ(dimmed(), 1);
}

TEST_F(AnimatorTest, ABoardWithoutBlocksSkipsTheBlink) {
    Make({{"winEffect", kDefaultWin}, {"themeEffects", {kBlink}}});
    // Two walls and a free cell, so there is no block whose material could blink.
    h.Play("# . #");
    themeAnimator->AnimateThemeIn(false);
    themeAnimator->OnLevelStarted();
    h.RunSeconds(1.0f);
    EXPECT_EQ(PlayedSounds("twinkle"), 0);
    // An empty board skips single blinks but does not end the effect.
    EXPECT_TRUE(EffectAt<Themes::GalaxyThemeBlinkEffect>(0).IsPlaying());
}

TEST_F(AnimatorTest, ShineSweepsTheBoardDuringAStageAndIsOffAtOnceAfterTheWin) {
    Make({{"winEffect", kDefaultWin},
          {"themeEffects",
           {{{"type", "GoldThemeShineEffect"},
             {"perUnitTime", 0.2},
             {"delay", {0.1, 0.1}},
             {"curve", "Linear"},
             {"sounds", {"glint"}}}}}});
    // The reference stays valid for the test, since Make is not called again.
    auto& shine = EffectAt<Themes::GoldThemeShineEffect>(0);
    h.Play("1 . 2 / . 3 .");  // 3 x 2: the sweep runs from -e to e, e = |(1.5, 1)| + 1.5
    themeAnimator->AnimateThemeIn(false);
    themeAnimator->OnLevelStarted();
    // Nothing has moved yet because the delay of 0.1 s comes first.
    EXPECT_EQ(shine.ShineCoord(), Themes::GoldThemeShineEffect::DefaultCoord);
    // For this board the length of (1.5, 1) is about 1.803, so the sweep begins near -3.303 and
    // ends near 3.303, beyond the corners on both sides.
    const float edge = Engine::Vector2{1.5f, 1.0f}.Length() + 1.5f;
    // The delay has passed by only 0.02 s, so the shine must still be within one unit of its
    // start.
    h.RunSeconds(0.12f);
    EXPECT_GE(shine.ShineCoord(), -edge);
    EXPECT_LT(shine.ShineCoord(), -edge + 1.0f) << "starting off the board";
    EXPECT_EQ(PlayedSounds("glint"), 1);
    EXPECT_EQ(h.theme->blockMaterials[1]->GetFloat(kShine), shine.ShineCoord()) << "every block material";

    themeAnimator->OnLevelEnded();
    // Checked without running a frame: the end of a stage has to reset the coordinate itself and
    // not leave it to the next update.
    EXPECT_EQ(shine.ShineCoord(), Themes::GoldThemeShineEffect::DefaultCoord);
    for (const auto& material : h.theme->blockMaterials)
        EXPECT_EQ(material->GetFloat(kShine), Themes::GoldThemeShineEffect::DefaultCoord);
    // Much longer than the delay of 0.1 s, so another sweep would have begun by now if the effect
    // had gone on.
    h.RunSeconds(1.5f);
    EXPECT_EQ(shine.ShineCoord(), Themes::GoldThemeShineEffect::DefaultCoord) << "no sweep between stages";

    quit.Raise();
    EXPECT_EQ(h.theme->blockMaterials[0]->GetFloat(kShine), Themes::GoldThemeShineEffect::DefaultCoord);
}

TEST_F(AnimatorTest, OutlinesGoOffTwoSecondsAfterTheThemeUnlessItComesBack) {
    // Switched on before Make, otherwise the check that injection switches it off would pass
    // without proving anything.
    pipeline.SetActive(pipeline.IndexOf(Engine::RendererData::kOutlineFeature), true);
    Make({{"winEffect", kDefaultWin},
          {"themeEffects", {{{"type", "PaperOutlinesEffect"}, {"rendererData", "Default"}}}}});
    const std::string_view pass = Engine::RendererData::kOutlineFeature;
    EXPECT_FALSE(pipeline.IsActive(pass)) << "switched off when injected";
    EXPECT_EQ(EffectAt<Themes::PaperOutlinesEffect>(0).FeatureIndex(), pipeline.IndexOf(pass));

    themeAnimator->AnimateThemeIn(false);
    EXPECT_TRUE(pipeline.IsActive(pass));
    themeAnimator->AnimateThemeOut(false);
    // The exit only schedules the switch-off, and at 1.5 s the 2 s are not over.
    h.RunSeconds(1.5f);
    EXPECT_TRUE(pipeline.IsActive(pass));
    themeAnimator->AnimateThemeIn(false);  // back within 2 s
    // Now 2.5 s have passed since the exit, so the first switch-off would have happened if the
    // return had not cancelled it.
    h.RunSeconds(1.0f);
    EXPECT_TRUE(pipeline.IsActive(pass)) << "the pending switch-off was called off";

    themeAnimator->AnimateThemeOut(false);
    // This time nobody comes back, and 0.1 s past the limit the feature is off.
    h.RunSeconds(2.1f);
    EXPECT_FALSE(pipeline.IsActive(pass));
}

TEST_F(AnimatorTest, ScrollKeepsAccumulatingAcrossStagesUntilTheThemeGoes) {
    Make({{"winEffect", kDefaultWin},
          {"themeEffects", {{{"type", "ScrollTiledTexture"}, {"scrollSpeed", {0.5, 0.25, 0}}}}}});
    themeAnimator->AnimateThemeIn(false);
    h.RunSeconds(1.0f);
    // One second at a speed of (0.5, 0.25) gives these offsets. The tolerance covers the rounding
    // of time to whole frames.
    EXPECT_NEAR(levelAnimator->TilingOffset().x, 0.5f, 0.02f);
    EXPECT_NEAR(levelAnimator->TilingOffset().y, 0.25f, 0.01f);
    themeAnimator->OnLevelEnded();
    themeAnimator->OnLevelStarted();
    h.RunSeconds(1.0f);
    // Two seconds of running time give 2 * 0.5 = 1.0. A restart at the stage change would have
    // left the offset near 0.5.
    EXPECT_NEAR(levelAnimator->TilingOffset().x, 1.0f, 0.03f) << "stages do not stop it";
    themeAnimator->AnimateThemeOut(false);
    // Sampled right after the exit and compared exactly, so even one more frame of scrolling would
    // fail.
    const float stopped = levelAnimator->TilingOffset().x;
    h.RunSeconds(0.5f);
    EXPECT_EQ(levelAnimator->TilingOffset().x, stopped);
}

// Spoils the materials that effects and the board write to, then raises quit and expects the
// neutral values: no offset, full opacity, a scale of 1 and a white tint. The materials are shared
// objects, so a value left in them would outlast the animator.
TEST_F(AnimatorTest, QuitRestoresTheSharedMaterials) {
    Make({{"winEffect", kDefaultWin}, {"themeEffects", {kBlink}}});
    h.theme->isPlatformMaterialTiled = true;
    h.theme->tileAdditionalFloorTexture = true;
    // This and the values below are all different from the ones expected after quit, so none of
    // the checks can pass by accident.
    h.theme->platformMaterial->SetVector(Themes::Theme::TilingOffsetProperty, {3, 4, 0, 0});
    h.theme->platformMaterial->SetFloat(Themes::Theme::TileOpacityProperty, 0.2f);
    h.theme->floorMaterial->SetMainTextureScale({5, 7});
    h.theme->paintableFloorMaterial->SetTextureScale(Themes::Theme::AddTexProperty, {5, 7});
    h.theme->blockMaterials[2]->SetColor(kTint, Engine::Color(0.1f, 0.1f, 0.1f));

    // The handlers run inside this call; the checks follow without a frame in between.
    quit.Raise();
    EXPECT_EQ(h.theme->platformMaterial->GetVector(Themes::Theme::TilingOffsetProperty),
              (Engine::Vector4{0, 0, 0, 0}));
    EXPECT_FLOAT_EQ(h.theme->platformMaterial->GetFloat(Themes::Theme::TileOpacityProperty), 1.0f);
    EXPECT_EQ(h.theme->floorMaterial->MainTextureScale(), (Engine::Vector2{1, 1}));
    EXPECT_EQ(h.theme->paintableFloorMaterial->GetTextureScale(Themes::Theme::AddTexProperty),
              (Engine::Vector2{1, 1}));
    EXPECT_EQ(h.theme->blockMaterials[2]->GetColor(kTint), Engine::Color::White()) << "the blink's tint too";
}

// The animator over a real UI factory and UI system: a root canvas with a panel button on it, and two
// overlay templates of the test's own (a full-screen image that would take presses if left alone, and
// a particle layer emitting 40 particles a second that live 0.5 s).
class FullscreenTest : public AnimatorTest {
protected:
    // The centre of this screen is (360, 640), the point that CentreClaimed presses.
    static constexpr Engine::Vector2Int kScreen{720, 1280};

    // The templates must be registered before SpawnRoot looks up the root by name, and the button
    // needs that root as its parent. Setting the factory and the templates here means that Make,
    // called later in each test, passes them to the effects.
    FullscreenTest() {
        h.templates.Register("uiRoot", [](Engine::GameObject& object) {
            object.AddComponent<Engine::UI::Canvas>();
            object.AddComponent<Engine::UI::RectTransform>();
        });
        h.templates.Register("glow", [](Engine::GameObject& object) {
            auto rect = object.AddComponent<Engine::UI::RectTransform>();
            // Anchors at opposite corners with no extra size stretch the image over the whole
            // canvas, so it covers every point a player may press.
            rect->SetAnchors({0, 0}, {1, 1});
            rect->SetSizeDelta({0, 0});
            object.AddComponent<Engine::UI::Image>("rect");
        });
        h.templates.Register("dust", [](Engine::GameObject& object) {
            auto rect = object.AddComponent<Engine::UI::RectTransform>();
            rect->SetAnchors({0, 0}, {1, 1});
            rect->SetSizeDelta({0, 0});
            Engine::ParticleSystem::Settings settings;
            // At 40 a second with a life of 0.5 s, about 20 particles are alive once the layer has
            // run for a while.
            settings.rateOverTime = 40;
            settings.startLifetime = {0.5f, 0.5f};
            // The particles are drawn by the UIParticles component below, so the system must not
            // draw them in the world as well.
            object.AddComponent<Engine::ParticleSystem>(settings)->SetDrawnInWorld(false);
            object.AddComponent<Engine::UI::UIParticles>();
        });
        GameUI::UITemplatesConfig config;
        config.root = "uiRoot";
        factory = std::make_unique<GameUI::UIFactory>(ui, h.templates, config, GameUI::PanelContext{});
        factory->SpawnRoot();
        // A panel made before any overlay: overlays must still draw under it.
        auto button = factory->Root()->CreateChild("button");
        auto rect = button->AddComponent<Engine::UI::RectTransform>();
        // Puts the button's centre at 0.5 * 720 = 360 and 0.9 * 1280 = 1152, well away from the
        // screen's centre, so that the two presses tested later meet different things.
        rect->SetAnchors({0.5f, 0.9f}, {0.5f, 0.9f});
        rect->SetSizeDelta({400, 200});
        button->AddComponent<Engine::UI::Image>("rect");
        ui.Refresh(kScreen);
        uiFactory = factory.get();
        uiTemplates = &h.templates;
    }

    Engine::GameObject& Canvas() const { return factory->Canvas()->Owner(); }
    // How many objects of the template are on the canvas.
    int OnCanvas(const std::string& name) const {
        int count = 0;
        Canvas().ForEachChild([&](Engine::GameObject& child) {
            // An object that has been destroyed may still be listed as a child, so it is not
            // counted.
            count += child.Name() == name && !child.IsDestroyed() ? 1 : 0;
        });
        return count;
    }
    float OverlayAlpha(const std::string& name) const {
        // Returns the alpha of the first match in child order, and -1 when there is none, so that
        // a missing overlay is not mistaken for one at alpha 0.
        for (size_t i = 0; i < Canvas().ChildCount(); ++i)
            if (Canvas().Child(i).Name() == name)
                return Canvas().Child(i).GetComponent<Engine::UI::CanvasGroup>()->Alpha();
        return -1;
    }
    // A frame, then whether the UI would keep a press at the screen's centre from becoming a swipe.
    bool CentreClaimed() {
        // The frame lets the effects move on and the refresh takes the canvas's new state over
        // into the UI system, so the press meets the overlay as it now is.
        h.RunFrames(1);
        ui.Refresh(kScreen);
        return ui.ClaimPress({360, 640});
    }

    Engine::RenderAssets assets;
    // Takes the assets by reference, so they are declared before it. The factory comes after both
    // because it is built on this system.
    Engine::UI::UISystem ui{assets};
    std::unique_ptr<GameUI::UIFactory> factory;
};

// The target alpha of 0.5 is what the fade tests wait for, so a fade that ended at full opacity
// would be noticed.
const json kGlow = {{"type", "FullscreenUIImageEffect"},
                    {"imageTemplate", "glow"},
                    {"material", {{"texture", "checker"}, {"color", "#FFE0A0"}}},
                    {"alpha", 0.5},
                    {"clearInside", 0.7}};
const json kDust = {{"type", "FullscreenUIParticlesEffect"}, {"uiParticle", "dust"}};

TEST_F(FullscreenTest, TheImageFadesInUnderThePanelsWithItsMaterialAndNeverTakesAPress) {
    Make({{"winEffect", kDefaultWin}, {"themeEffects", {kGlow}}});
    auto& effect = EffectAt<Themes::FullscreenUIImageEffect>(0);
    themeAnimator->AnimateThemeIn(true);
    // The image exists as soon as the call returns, even though it is still invisible.
    ASSERT_NE(effect.Instance(), nullptr);
    EXPECT_EQ(&Canvas().Child(0), effect.Instance()) << "the canvas's first child, under the panel";
    const auto image = effect.Instance()->GetComponent<Engine::UI::Image>();
    EXPECT_EQ(image->Texture(), "checker");
    EXPECT_EQ(image->Color(), *Engine::Color::FromHex("#FFE0A0"));
    EXPECT_FLOAT_EQ(image->ClearInside(), 0.7f);
    EXPECT_FLOAT_EQ(OverlayAlpha("glow"), 0.0f);
    // Part of the way through the fade, and the limits only require a value clearly between 0 and
    // 0.5.
    h.RunSeconds(0.05f);
    EXPECT_GT(OverlayAlpha("glow"), 0.1f);
    EXPECT_LT(OverlayAlpha("glow"), 0.4f);
    // At 0.15 s in all the fade is over and the alpha is exactly the one from the record.
    h.RunSeconds(0.1f);
    EXPECT_FLOAT_EQ(OverlayAlpha("glow"), 0.5f);
    EXPECT_FALSE(CentreClaimed()) << "a press on the image is a swipe";
    // The centre of the button. The overlay covers this point too, so the press reaches the button
    // only because the overlay lets it pass.
    EXPECT_TRUE(ui.ClaimPress({360, 1152})) << "the panel's button still takes its press";

    // Activated again (a quick switch back): replaced, never doubled; not animated: at its alpha at once.
    themeAnimator->AnimateThemeIn(false);
    EXPECT_EQ(OnCanvas("glow"), 1);
    EXPECT_FLOAT_EQ(OverlayAlpha("glow"), 0.5f);
}

TEST_F(FullscreenTest, TheImageFadesOutWhenItsThemeGoesAndAnUnanimatedExitRemovesItAtOnce) {
    Make({{"winEffect", kDefaultWin}, {"themeEffects", {kGlow}}});
    auto& effect = EffectAt<Themes::FullscreenUIImageEffect>(0);
    themeAnimator->AnimateThemeIn(false);
    // Called on the effect itself, since the returned task shows when the fade has ended.
    Engine::Task<> out = effect.Deactivate(true);
    // Instance() names only the image being shown, so a new activation cannot pick up one that is
    // fading out.
    EXPECT_EQ(effect.Instance(), nullptr) << "forgotten at once";
    h.RunSeconds(0.05f);
    EXPECT_EQ(OnCanvas("glow"), 1);
    EXPECT_LT(OverlayAlpha("glow"), 0.4f) << "fading out, not in";
    EXPECT_GT(OverlayAlpha("glow"), 0.1f);
    // The task is bound to the fade: it is still open here and completes once the object has left
    // the canvas.
    EXPECT_FALSE(out.IsCompleted());
    h.RunSeconds(0.1f);
    EXPECT_TRUE(out.IsCompletedSuccessfully());
    EXPECT_EQ(OnCanvas("glow"), 0);

    // The game's switches: out without animation, then in again; back and forth leaves one image.
    themeAnimator->AnimateThemeIn(true);
    themeAnimator->AnimateThemeOut(false);
    EXPECT_EQ(OnCanvas("glow"), 0) << "at once";
    themeAnimator->AnimateThemeIn(true);
    themeAnimator->AnimateThemeOut(true);
    themeAnimator->AnimateThemeIn(true);
    // Long enough for the fade-out and the fade-in that overlapped above to finish, so only the
    // image of the last activation remains.
    h.RunSeconds(0.3f);
    EXPECT_EQ(OnCanvas("glow"), 1);
    EXPECT_FLOAT_EQ(OverlayAlpha("glow"), 0.5f);
}

TEST_F(FullscreenTest, TheParticleLayerStopsEmittingAndGoesWhenItsLastParticleHasDied) {
    Make({{"winEffect", kDefaultWin}, {"themeEffects", {kDust}}});
    auto& effect = EffectAt<Themes::FullscreenUIParticlesEffect>(0);
    themeAnimator->AnimateThemeIn(false);
    ASSERT_NE(effect.Instance(), nullptr);
    EXPECT_EQ(&Canvas().Child(0), effect.Instance());
    // With a screen height of 1280 this is about 43.24.
    EXPECT_FLOAT_EQ(effect.Instance()->GetComponent<Engine::UI::UIParticles>()->Scale(),
                    1280.0f / 2960.0f * 100.0f)
        << "the UI's particle scale";
    h.RunSeconds(1.0f);
    // Kept now because Instance() is null after the exit, while the old system still has to be
    // checked.
    const auto system = effect.Instance()->GetComponent<Engine::ParticleSystem>();
    EXPECT_FALSE(system->Particles().empty());
    EXPECT_FALSE(CentreClaimed());

    // Unlike the image, the layer does not vanish on an unanimated exit: emission stops and the
    // particles already there live out their time.
    themeAnimator->AnimateThemeOut(false);
    EXPECT_EQ(effect.Instance(), nullptr);
    EXPECT_FALSE(system->IsEmitting());
    // Shorter than the life of 0.5 s, so the last particles are still alive.
    h.RunSeconds(0.2f);
    EXPECT_EQ(OnCanvas("dust"), 1) << "its particles live on";
    EXPECT_EQ(effect.Leaving(), 1u);
    // Back within their lifetime: a new layer, while the old one dies out beside it.
    themeAnimator->AnimateThemeIn(false);
    EXPECT_EQ(OnCanvas("dust"), 2);
    // The old layer left 0.7 s ago, past the life of its last particle, so it is gone and the one
    // remaining is the new layer.
    h.RunSeconds(0.5f);
    EXPECT_EQ(OnCanvas("dust"), 1);
    EXPECT_EQ(effect.Leaving(), 0u);
    EXPECT_TRUE(effect.Instance()->GetComponent<Engine::ParticleSystem>()->IsEmitting());
}

TEST_F(FullscreenTest, EffectsThatNeverEndSettleWhileTheGameIsAtRestAndResumeOnTheFirstInput) {
    Engine::Input input;
    // Set before Make, which is the moment the watch is handed to the effects.
    rest = h.scene.CreateGameObject("rest")->AddComponent<Engine::RestWatch>();
    // The game counts as at rest after one second without input.
    rest->Construct(input, 1.0f);
    Make({{"winEffect", kDefaultWin},
          {"themeEffects",
           {kDust, kBlink, {{"type", "ScrollTiledTexture"}, {"scrollSpeed", {0.5, 0.25, 0}}}}}});
    h.Play("1 . 2 . 3");
    themeAnimator->AnimateThemeIn(false);
    themeAnimator->OnLevelStarted();
    const auto system =
        EffectAt<Themes::FullscreenUIParticlesEffect>(0).Instance()->GetComponent<Engine::ParticleSystem>();
    auto positions = [&] {
        std::vector<Engine::Vector3> all;
        for (const auto& particle : system->Particles())
            all.push_back(particle.position);
        return all;
    };
    // The blink of 0.2 s to 1.2 s plays out; the next, due at 1.4 s, waits: at rest since 1 s.
    h.RunSeconds(1.5f);
    ASSERT_TRUE(rest->AtRest());
    EXPECT_EQ(PlayedSounds("twinkle"), 1);
    // Kept to compare with later; the check that it is not empty stops two empty lists from
    // passing as dust holding still.
    const std::vector<Engine::Vector3> dust = positions();
    ASSERT_FALSE(dust.empty());
    const Engine::Vector3 offset = levelAnimator->TilingOffset();
    // Four particle lifetimes and more than one blink period, so any effect that still ran would
    // have changed something.
    h.RunSeconds(2.0f);
    EXPECT_EQ(positions(), dust) << "the dust holds still";
    EXPECT_EQ(levelAnimator->TilingOffset(), offset) << "the floor stands";
    EXPECT_EQ(PlayedSounds("twinkle"), 1) << "no blink";
    for (const auto& material : h.theme->blockMaterials)
        EXPECT_EQ(material->GetColor(kTint), Engine::Color::White());

    // A press wakes everything in its frame.
    input.FeedPointer({100, 100}, true);
    h.RunSeconds(0.1f);
    EXPECT_NE(positions(), dust);
    // A speed of 0.5 for 0.1 s moves the floor by about 0.05. The limit is a little lower to allow
    // for frame rounding.
    EXPECT_GT(levelAnimator->TilingOffset().x, offset.x + 0.04f);
    EXPECT_EQ(PlayedSounds("twinkle"), 2) << "the blink that waited";

    // A layer leaving while the game is at rest still dies out.
    input.FeedPointer({100, 100}, false);
    input.BeginFrame();
    // Past the one second of the rest watch, counted from the last input.
    h.RunSeconds(1.1f);
    ASSERT_TRUE(rest->AtRest());
    themeAnimator->AnimateThemeOut(false);
    // Longer than the particles' life of 0.5 s. Particles that stood still during rest would never
    // die and the layer would stay, so a leaving layer has to keep running.
    h.RunSeconds(0.6f);
    EXPECT_EQ(OnCanvas("dust"), 0);
}

TEST_F(FullscreenTest, QuitLeavesNoOverlayBehindAndMissingTemplatesShowNothing) {
    Make({{"winEffect", kDefaultWin}, {"themeEffects", {kGlow, kDust}}});
    // One image and one layer leaving, one of each shown.
    themeAnimator->AnimateThemeIn(false);
    h.RunSeconds(0.3f);
    themeAnimator->AnimateThemeOut(true);
    // Comes while the old image is fading and the old particles are alive, which gives two of each
    // on the canvas.
    themeAnimator->AnimateThemeIn(false);
    h.RunSeconds(0.02f);
    // Makes sure that quit meets both the shown overlays and the leaving ones, which the effects
    // keep track of separately.
    ASSERT_EQ(OnCanvas("glow"), 2);
    ASSERT_EQ(OnCanvas("dust"), 2);
    quit.Raise();
    EXPECT_EQ(OnCanvas("glow"), 0);
    EXPECT_EQ(OnCanvas("dust"), 0);
    EXPECT_EQ(Canvas().ChildCount(), 1u) << "only the panel is left";
    // Gives fades and waits that were under way at quit time to run on; they must not bring an
    // object back.
    h.RunSeconds(0.5f);
    EXPECT_EQ(Canvas().ChildCount(), 1u);

    // Templates nobody registered: the effects stay idle.
    Make({{"winEffect", kDefaultWin},
          {"themeEffects",
           {{{"type", "FullscreenUIImageEffect"}, {"imageTemplate", "none"}, {"material", json::object()}},
            {{"type", "FullscreenUIParticlesEffect"}, {"uiParticle", "none"}}}}});
    // An unknown template must not throw or leave an empty object, and the exit has to cope with
    // nothing being shown.
    themeAnimator->AnimateThemeIn(true);
    themeAnimator->AnimateThemeOut(true);
    h.RunSeconds(0.2f);
    EXPECT_EQ(Canvas().ChildCount(), 1u);
}

TEST_F(FullscreenTest, TheAnimatorsEndTakesItsOverlaysWithIt) {
    Make({{"winEffect", kDefaultWin}, {"themeEffects", {kGlow, kDust}}});
    themeAnimator->AnimateThemeIn(true);
    h.RunSeconds(0.3f);
    // Destroys the animator without an exit or a quit, so the effects have to remove their
    // overlays themselves.
    themeAnimator.reset();
    EXPECT_EQ(Canvas().ChildCount(), 1u);
    // Runs on after the animator is gone, so that a tween or a wait still pointing to it would
    // come to light.
    h.RunSeconds(0.2f);
}

// Each case holds one mistake, and the constructor must throw an error that names the file and the
// exact path of the member, with the index for list entries, as in
// animator.themeEffects[0].curves[0].
TEST(ThemeAnimatorAssets, BadAssetsNameTheFileAndMember) {
    struct Case {
        json animator;
        std::string member;
    };
    // The mistakes are of several kinds: unknown types, types used in the wrong place, missing
    // members, values of the wrong form and numbers out of range. ScrollTiledTexture, for example,
    // is a real theme effect but not a win effect, so its type is reported; the spawnDelay from
    // 0.5 to 0.1 is refused because its ends are the wrong way round.
    const std::vector<Case> cases = {
        {{{"winEffect", {{"type", "NoSuchEffect"}}}}, "animator.winEffect.type"},
        {{{"winEffect", {{"type", "ScrollTiledTexture"}, {"scrollSpeed", {1, 0, 0}}}}},
         "animator.winEffect.type"},
        {{{"winEffect", {{"type", "DefaultWinEffect"}}}}, "animator.winEffect.effectName"},
        {{{"winEffect",
           {{"type", "GrassWinEffect"},
            {"duration", 1},
            {"spawnDelay", {0.5, 0.1}},
            {"spawnDuration", {0, 1}}}}},
         "animator.winEffect.spawnDelay"},
        {{{"winEffect", kDefaultWin},
          {"themeChangeAnimation", {{"type", "FadeTextureAnimation"}, {"maxOpacity", 2}}}},
         "animator.themeChangeAnimation.maxOpacity"},
        {{{"winEffect", kDefaultWin},
          {"themeEffects", {{{"type", "GalaxyThemeBlinkEffect"}, {"curves", {"Wobbly"}}}}}},
         "animator.themeEffects[0].curves[0]"},
        {{{"winEffect", kDefaultWin},
          {"levelChangeAnimation", {{"type", "FadeTextureAnimation"}, {"maxOpacity", 1}}}},
         "animator.levelChangeAnimation.type"},
        {{{"winEffect", kDefaultWin},
          {"themeEffects", {{{"type", "FullscreenUIImageEffect"}, {"material", {}}}}}},
         "animator.themeEffects[0].imageTemplate"},
        {{{"winEffect", kDefaultWin},
          {"themeEffects",
           {{{"type", "FullscreenUIImageEffect"}, {"imageTemplate", "glow"}, {"material", 3}}}}},
         "animator.themeEffects[0].material"},
        {{{"winEffect", kDefaultWin},
          {"themeEffects",
           {{{"type", "FullscreenUIImageEffect"},
             {"imageTemplate", "glow"},
             {"material", {{"color", "orange"}}}}}}},
         "animator.themeEffects[0].material.color"},
        {{{"winEffect", kDefaultWin},
          {"themeEffects",
           {{{"type", "FullscreenUIImageEffect"},
             {"imageTemplate", "glow"},
             {"material", json::object()},
             {"alpha", 1.5}}}}},
         "animator.themeEffects[0].alpha"},
        {{{"winEffect", kDefaultWin},
          {"themeEffects",
           {{{"type", "FullscreenUIImageEffect"},
             {"imageTemplate", "glow"},
             {"material", json::object()},
             {"clearInside", -0.1}}}}},
         "animator.themeEffects[0].clearInside"},
        {{{"winEffect", kDefaultWin}, {"themeEffects", {{{"type", "FullscreenUIParticlesEffect"}}}}},
         "animator.themeEffects[0].uiParticle"},
    };
    for (const Case& c : cases) {
        // A new theme for each case, so that a record from the case before cannot cause the error.
        auto theme = BoardTests::BoardHarness::TestTheme();
        theme->animator = {};
        // Does the same split as AnimatorTest::Asset, which is out of reach here because this test
        // has no fixture.
        auto asset = [](const json& value) {
            Themes::ThemeAnimatorAssets::Asset a;
            a.type = value.at("type");
            for (auto it = value.begin(); it != value.end(); ++it)
                if (it.key() != "type")
                    a.parameters[it.key()] = it.value();
            return a;
        };
        theme->animator.winEffect = asset(c.animator.at("winEffect"));
        if (c.animator.contains("themeChangeAnimation"))
            theme->animator.themeChangeAnimation = asset(c.animator.at("themeChangeAnimation"));
        // Only this test fills the level change record; Make does not read it.
        if (c.animator.contains("levelChangeAnimation"))
            theme->animator.levelChangeAnimation = asset(c.animator.at("levelChangeAnimation"));
        for (const json& effect : c.animator.value("themeEffects", json::array()))
            theme->animator.themeEffects.push_back(asset(effect));
        try {
            ThemeAnimator animator(*theme, "test.json");
            // Reached only if the constructor accepted the record. The failure is noted with the
            // JSON, and the loop goes on to the remaining cases.
            ADD_FAILURE() << "accepted " << c.animator.dump();
        } catch (const Themes::ThemeLoadError& error) {
            EXPECT_EQ(error.File(), "test.json");
            EXPECT_EQ(error.Member(), c.member) << error.what();
        }
    }
}

}  // namespace
