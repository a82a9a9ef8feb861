// The bonus prompt, the skip button and the advertisement card, built from the shipped UI data and
// driven by taps through the UI, with a frame loop for their timed entrances.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/store/MemoryStore.h"
#include "engine/tasks/Awaitables.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIParticles.h"

#include "game/configs/Rewarded.h"
#include "game/game_ui/panels/AdCard.h"
#include "game/game_ui/panels/RewardedPrompt.h"
#include "game/game_ui/panels/SkipButton.h"
#include "game/game_ui/panels/ThemePreview.h"
#include "game/services/LocalBrevokSdk.h"
#include "game/sounds/ISoundPlayer.h"
#include "game/themes/Theme.h"

#include "LoopedPanelTest.h"

namespace GameUI {
namespace {

using Panels::RewardedPrompt;
using Services::RewardedType;

// Records the one-shot clips asked for, with their volume and pitch choice.
class RecordingSoundPlayer : public Sounds::ISoundPlayer {
public:
    // The clip stays optional here, so a request made without a clip is still recorded as an
    // entry.
    struct Played {
        std::optional<std::string> clip;
        float volume;
        bool randomizePitch;
    };
    bool Enabled() const override { return true; }
    void SetEnabled(bool) override {}
    void PlayMusic(const std::optional<std::string>&) override {}
    // Both shorter overloads end in the three-argument one, with volume 1 and a fixed pitch unless
    // told otherwise, so each one-shot leaves exactly one entry in played. Music requests leave
    // none.
    void Play(const std::optional<std::string>& clip) override { Play(clip, 1, false); }
    void Play(const std::optional<std::string>& clip, float volume) override { Play(clip, volume, false); }
    void Play(const std::optional<std::string>& clip, float volume, bool randomizePitch) override {
        played.push_back({clip, volume, randomizePitch});
    }
    std::vector<Played> played;
};

class RewardedPanelsTest : public Testing::LoopedPanelTest {
protected:
    // The context has to be complete before BuildFactory, which takes it by move. The callbacks
    // capture this and read the recorders when called, so a test can change their state after the
    // factory is built.
    RewardedPanelsTest() {
        PanelContext context;
        context.soundPlayer = &sounds;
        // The close callback is kept, not called: the video stays open until the test calls
        // pendingVideo with the result. A second request would replace the callback, which is why
        // requests counts them all.
        context.showRewarded = [this](std::function<void(bool)> onClose, RewardedType type) {
            requests.push_back(type);
            pendingVideo = std::move(onClose);
        };
        // The check hangs as long as reachable is empty, which lets a test hold the button in its
        // loading state; once a value is set, the wait ends and that value is the answer.
        context.isInternetReachable = [this](Engine::CancellationToken ct) -> Engine::Task<bool> {
            co_await Engine::WaitUntil([this] { return reachable.has_value(); }, ct);
            co_return *reachable;
        };
        BuildFactory(std::move(context));
    }

    // A prompt for a pack in the second shipped theme, answers recorded.
    std::shared_ptr<IRewardedPrompt> ShowPrompt(std::shared_ptr<Themes::Theme> theme = nullptr) {
        // Without a theme argument the pack takes the last shipped theme. Its level list is empty
        // because these tests look only at the prompt.
        auto pack = std::make_shared<Configs::Rewarded>(
            theme ? theme : f.themes.themes.back(), std::vector<std::shared_ptr<CoreMechanic::Map::Level>>{},
            1, false);
        std::shared_ptr<IRewardedPrompt> prompt = factory->GetRewardedPrompt();
        // Subscribed before Show, so no answer can be missed. Every prompt of a test adds to the
        // same answers list; a test that shows several has to clear it in between.
        prompt->RewardWatched().Subscribe([this](bool watched) { answers.push_back(watched); });
        prompt->Show(pack);
        return prompt;
    }

    RecordingSoundPlayer sounds;
    std::vector<RewardedType> requests;
    std::function<void(bool)> pendingVideo;
    // Empty means that the check has not answered yet, which differs from an answer of false.
    std::optional<bool> reachable;
    std::vector<bool> answers;
};

TEST_F(RewardedPanelsTest, PromptOffersAVideoThenACloseButton) {
    // Both switches are set before the prompt is shown: the first gives it a close button, the
    // second puts a video and the ad icon on the reward button.
    f.settings->allowThemeSkip = true;
    f.settings->watchRewardedForBonusTheme = true;
    auto prompt = ShowPrompt();
    auto& panel = dynamic_cast<RewardedPrompt&>(*prompt);
    EXPECT_EQ(panel.Theme(), f.themes.themes.back());
    EXPECT_TRUE(panel.HasPreview());
    Frames(45);  // 0.75 s: the reward button is up, the close button not yet
    EXPECT_TRUE(Visible("rewardedPrompt/rewardButton"));
    EXPECT_TRUE(Visible("rewardedPrompt/rewardButton/adIcon"));
    EXPECT_FALSE(Visible("rewardedPrompt/closeButton"));
    EXPECT_FALSE(Visible("rewardedPrompt/tapToPlay"));
    // Now 135 frames have run, 2.25 s at 60 frames a second, and the delayed close button has
    // appeared.
    Frames(90);
    ASSERT_TRUE(Visible("rewardedPrompt/closeButton"));

    // The video answers for the button, whatever it says.
    Tap(f.CentreOf("rewardedPrompt/rewardButton"));
    // pendingVideo has not been called yet, so the first video still counts as open and this tap
    // must add no second request.
    Tap(f.CentreOf("rewardedPrompt/rewardButton"));  // one video at a time
    EXPECT_EQ(requests, std::vector<RewardedType>{RewardedType::BonusLevel});
    EXPECT_TRUE(answers.empty());
    // The failed video gives the first false and the close button the second. The prompt stays on
    // screen after an answer, since hiding it is left to its owner, so the later taps still reach
    // it.
    pendingVideo(false);
    Tap(f.CentreOf("rewardedPrompt/closeButton"));
    Tap(f.CentreOf("rewardedPrompt/dimmer"));  // taps elsewhere mean nothing here
    EXPECT_EQ(answers, (std::vector<bool>{false, false}));

    // A video that closes after the prompt went answers nobody.
    Tap(f.CentreOf("rewardedPrompt/rewardButton"));
    // The tap before this opened a new video, possible because the earlier one had closed. Its
    // callback outlives the hidden prompt and must then do nothing, so the count stays at 2.
    prompt->Hide();
    pendingVideo(true);
    EXPECT_EQ(answers.size(), 2u);
}

TEST_F(RewardedPanelsTest, PromptWithoutVideoAnswersTrueAtOnce) {
    f.settings->allowThemeSkip = true;
    f.settings->watchRewardedForBonusTheme = false;
    ShowPrompt();
    // 50 frames are about 0.83 s, past the 0.75 s at which the test above finds the reward button
    // up.
    Frames(50);
    EXPECT_FALSE(Visible("rewardedPrompt/rewardButton/adIcon"));
    Tap(f.CentreOf("rewardedPrompt/rewardButton"));
    EXPECT_TRUE(requests.empty());
    EXPECT_EQ(answers, std::vector<bool>{true});
}

TEST_F(RewardedPanelsTest, PromptThatMayNotBeDeclinedTakesATapAnywhereOnceItHasEntered) {
    // With this off the prompt has neither button, and the dimmer, ignored in the other variant,
    // becomes the way to answer.
    f.settings->allowThemeSkip = false;
    auto prompt = ShowPrompt();
    // 20 frames are a third of a second, still within the entrance. The 60 further ones below
    // bring it to 80 frames, about 1.33 s, when the animation reports completion.
    Frames(20);
    Tap(f.CentreOf("rewardedPrompt/dimmer"));
    EXPECT_TRUE(answers.empty()) << "a tap during the entrance does nothing";
    Frames(60);
    EXPECT_TRUE(dynamic_cast<RewardedPrompt&>(*prompt).AnimationCompleted());
    EXPECT_FALSE(Visible("rewardedPrompt/rewardButton"));
    EXPECT_FALSE(Visible("rewardedPrompt/closeButton"));
    EXPECT_TRUE(Visible("rewardedPrompt/tapToPlay"));
    Tap(f.CentreOf("rewardedPrompt/dimmer"));
    EXPECT_EQ(answers, std::vector<bool>{true});
}

// The preview of every shipped theme bursts now and then; each burst plays the theme's win sound at a
// random pitch, until the prompt has been answered.
TEST_F(RewardedPanelsTest, PreviewBurstsPlayTheWinSoundUntilThePromptIsAnswered) {
    f.settings->allowThemeSkip = true;
    // Without a video a single tap on the reward button answers the prompt, which the second half
    // of each pass relies on.
    f.settings->watchRewardedForBonusTheme = false;
    for (const std::shared_ptr<Themes::Theme>& theme : f.themes.themes) {
        SCOPED_TRACE(theme->Name());
        if (theme->preview.empty())
            continue;  // a theme may have none (below)
        // The recorders belong to the fixture and would otherwise carry the sounds and answers of
        // the previous theme into this pass.
        sounds.played.clear();
        answers.clear();
        std::shared_ptr<IRewardedPrompt> prompt = ShowPrompt(theme);
        Panels::ThemePreview* preview = dynamic_cast<RewardedPrompt&>(*prompt)
                                            .Owner()
                                            .GetComponentInChildren<Panels::ThemePreview>(true)
                                            .get();
        ASSERT_NE(preview, nullptr) << "the preview template " << theme->preview << " has no ThemePreview";
        int emitted = 0;
        // The handler holds emitted by reference, and emitted lives only for this pass of the
        // loop; the prompt is therefore hidden, and one more frame run, before the pass ends.
        preview->ParticleEmitted.Subscribe([&] { ++emitted; });
        // Four seconds at 60 frames a second, long enough for at least two bursts, so a preview
        // that bursts only once fails.
        Frames(60 * 4);
        EXPECT_GE(emitted, 2);
        ASSERT_EQ(sounds.played.size(), static_cast<size_t>(emitted)) << "one sound per burst";
        for (const RecordingSoundPlayer::Played& played : sounds.played) {
            EXPECT_EQ(played.clip, theme->WinSound());
            EXPECT_EQ(played.volume, 1.0f);
            EXPECT_TRUE(played.randomizePitch);
        }

        Tap(f.CentreOf("rewardedPrompt/rewardButton"));
        ASSERT_EQ(answers, std::vector<bool>{true});
        // With one sound per burst so far, before also stands for the bursts up to the answer. If
        // emitted then passes it while the number of sounds stays put, the preview is muted and
        // not merely stopped.
        const size_t before = sounds.played.size();
        Frames(60 * 4);
        EXPECT_GT(emitted, static_cast<int>(before)) << "the preview still bursts";
        EXPECT_EQ(sounds.played.size(), before) << "but silently";
        prompt->Hide();
        Frames(1);
    }

    // A theme without a preview shows none and plays nothing.
    auto plain = std::make_shared<Themes::Theme>(*f.themes.themes.front());
    // plain is a copy, so clearing its preview leaves the shipped theme in the fixture unchanged.
    plain->preview.clear();
    sounds.played.clear();
    std::shared_ptr<IRewardedPrompt> prompt = ShowPrompt(plain);
    EXPECT_FALSE(dynamic_cast<RewardedPrompt&>(*prompt).HasPreview());
    // The same four seconds in which each preview above burst at least twice, so silence here
    // means something.
    Frames(60 * 4);
    EXPECT_TRUE(sounds.played.empty());
}

TEST_F(RewardedPanelsTest, SkipButtonWaitsForTheNetworkAndFollowsTheTheme) {
    f.settings->SetTheme(f.themes.themes.front());
    std::shared_ptr<ISkipButton> skip = factory->GetSkipButton();
    auto& button = dynamic_cast<Panels::SkipButton&>(*skip);
    skip->RewardWatched().Subscribe([this](bool watched) { answers.push_back(watched); });
    // reachable is still empty, so after these frames the check is open and the icon is the
    // loading one.
    Frames(20);
    EXPECT_FALSE(button.IsInternetReachable().has_value());
    EXPECT_EQ(button.icon->SpriteName(), f.themes.themes.front()->ui.skipStatusLoading);

    // Clickable while it checks.
    Tap(f.CentreOf("skipButton/background"));
    EXPECT_EQ(requests, std::vector<RewardedType>{RewardedType::Skip});
    pendingVideo(false);
    reachable = true;
    // The waiting check needs frames to notice the new value before the icon can change.
    Frames(2);
    EXPECT_EQ(button.icon->SpriteName(), f.themes.themes.front()->ui.skipStatusReady);

    // A theme change re-skins it and keeps the ready state.
    f.settings->SetTheme(f.themes.themes.back());
    // No frame runs between the theme change and this check: the button re-skins itself within
    // SetTheme.
    EXPECT_EQ(button.icon->SpriteName(), f.themes.themes.back()->ui.skipStatusReady);
    EXPECT_EQ(button.background->Color(), f.themes.themes.back()->ui.uiButtonsColor);
    Tap(f.CentreOf("skipButton/background"));
    pendingVideo(true);
    // The false comes from the video opened while the check was still running, the true from the
    // one after the theme change, so the button accepts a new video once the last has closed.
    EXPECT_EQ(answers, (std::vector<bool>{false, true}));

    int closed = 0;
    skip->Closed().Subscribe([&] { ++closed; });
    skip->Hide();
    // Hiding twice must raise Closed only once.
    skip->Hide();
    EXPECT_EQ(closed, 1);
    f.settings->SetTheme(f.themes.themes.front());  // no longer heard
}

TEST_F(RewardedPanelsTest, AdCardShowsTheSdkAdvertisementAndClosesIt) {
    Engine::MemoryStore store;
    // A clock moved by hand: the SDK reads it through a reference. Like the store, it is declared
    // before the SDK and so outlives it.
    double now = 0;
    Services::LocalSdkSettings settings;
    settings.adCountdownSeconds = 5;
    // Analytics that cannot be opened: the advertisements go on without them.
    auto noAnalytics = []() -> std::unique_ptr<Services::IAnalyticsSink> {
        throw Services::AnalyticsError("no analytics in this test");
    };
    Services::LocalBrevokSdk sdk(settings, {}, noAnalytics, store,
                                 {[&now] { return now; }, [] { return std::string("t"); }});
    sdk.Start({"abcdefg"});
    std::shared_ptr<Engine::GameObject> object = f.templates.Instantiate("adCard");
    // The card is made straight from its template and not by the factory, so its canvas has to be
    // added to the UI here for it to be found and tapped.
    f.ui.AddCanvas(object->GetComponentInChildren<Engine::UI::Canvas>(true));
    auto card = object->GetComponent<Panels::AdCard>();
    card->Construct(sdk, nullptr, &f.localization);
    Frames(2);
    EXPECT_FALSE(Visible("adCard"));

    std::vector<bool> watched;
    sdk.ShowRewarded("ad_rewarded_skip", [&watched](bool w) { watched.push_back(w); });
    // Of the 5 seconds 3.8 are left, which the card shows as 4.
    now = 1.2;
    Frames(2);
    ASSERT_TRUE(Visible("adCard/closeButton"));
    EXPECT_EQ(card->countdownText->GetText(), "4");
    EXPECT_EQ(card->kindText->GetText(), "Rewarded video");
    // The countdown has run out, so closing the card from here on counts as watched.
    now = 5;
    Frames(2);
    EXPECT_EQ(card->countdownText->GetText(), "Reward earned");
    Tap(f.CentreOf("adCard/closeButton"));
    EXPECT_EQ(watched, std::vector<bool>{true});
    Frames(1);
    EXPECT_FALSE(Visible("adCard"));
}

// The bonus series ends with its bar hidden and then the previous theme coming back.
TEST_F(RewardedPanelsTest, AHiddenBonusBarHearsNoLaterThemeChange) {
    std::shared_ptr<IBossProgressBar> bar = factory->GetBossProgressBar();
    ASSERT_TRUE(bar);
    bar->SetTarget(3, 0, nullptr);
    Frames(2);
    bar->Hide();
    Frames(1);
    // Drops the test's own reference, so a theme subscription left behind by the bar would now act
    // on a panel that is gone. The test has no expectation after this; it passes by getting
    // through both theme changes.
    bar.reset();
    f.settings->SetTheme(f.themes.themes.back());
    f.settings->SetTheme(f.themes.themes.front());
    Frames(1);
}

// ParticleEmitted comes once per frame in which the particle count grows, however many particles the
// frame brought, and never for a frame in which particles only died; the particles take the canvas's
// particle scale.
TEST(ThemePreviewTest, RaisesOncePerFrameInWhichTheParticlesGrow) {
    Engine::TweenRunner tweens;
    // Makes this runner the current one for the whole test. Being declared before the scene, both
    // are destroyed after it.
    Engine::TweenRunner::ScopedCurrent current(tweens);
    Engine::Scene scene;
    std::shared_ptr<Engine::GameObject> root = scene.CreateGameObject("canvas");
    root->AddComponent<Engine::UI::Canvas>()->SetScaleFactor(0.5f);
    std::shared_ptr<Engine::GameObject> object = scene.CreateGameObject("preview", &root->Transform());
    auto preview = object->AddComponent<Panels::ThemePreview>();
    std::shared_ptr<Engine::GameObject> sparkles = scene.CreateGameObject("sparkles", &object->Transform());
    Engine::ParticleSystem::Settings settings;
    // With no start on awake and a rate of 0, Emit is the only source of particles, and the fixed
    // half-second lifetime makes their end predictable.
    settings.playOnAwake = false;
    settings.rateOverTime = 0;
    settings.startLifetime = {0.5f, 0.5f};
    auto* system = sparkles->AddComponent<Engine::ParticleSystem>(settings).get();
    preview->particles = sparkles->AddComponent<Engine::UI::UIParticles>().get();
    int emitted = 0;
    preview->ParticleEmitted.Subscribe([&] { ++emitted; });
    auto frame = [&](int newParticles) {
        // Particles are added before the scene updates, so the growth belongs to this frame's
        // update.
        system->Emit(newParticles);
        scene.Update(0.1f);
        tweens.Tick(0.1f, 0.1f);
    };

    frame(0);
    // The canvas factor of 0.5 comes out as a particle scale of 50.
    EXPECT_FLOAT_EQ(preview->particles->Scale(), 50.0f);
    EXPECT_EQ(emitted, 0);
    frame(7);
    EXPECT_EQ(emitted, 1) << "seven particles, one event";
    frame(0);
    frame(0);
    EXPECT_EQ(emitted, 1);
    frame(1);
    frame(2);
    EXPECT_EQ(emitted, 3);
    for (int i = 0; i < 6; ++i)
        frame(0);  // every particle dies
    // The six empty frames take 0.6 s, longer than the 0.5 s lifetime, so the count has fallen to
    // 0 without raising an event.
    EXPECT_EQ(preview->ParticlesCount(), 0);
    EXPECT_EQ(emitted, 3);
    // One particle after the fall to 0 is growth again: the comparison is with the previous
    // frame's count, not with the highest count seen.
    frame(1);
    EXPECT_EQ(emitted, 4);
}

}  // namespace
}  // namespace GameUI
