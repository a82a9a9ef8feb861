// The modal panels built from the shipped UI data: the network prompt, and what every modal panel
// owes the board (its input lock for exactly as long as it exists).

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#ifdef __EMSCRIPTEN__
#include "engine/store/BrowserLocalStorage.h"
#include "engine/store/LocalStorageStore.h"
#else
#include "engine/store/SqliteStore.h"
#endif
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

#include "game/game_input/IInput.h"
#include "game/game_ui/panels/CustomToggle.h"
#include "game/game_ui/panels/GameSettingsWindowUI.h"
#include "game/game_ui/panels/LevelUI.h"
#include "game/game_ui/panels/NetworkPrompt.h"
#include "game/game_ui/panels/PrimaryButton.h"
#include "game/game_ui/panels/RateUsUI.h"
#include "game/game_ui/panels/SettingsSliderDebugUI.h"
#include "game/game_ui/panels/SettingsSliderUI.h"
#include "game/locale/LocalePreference.h"
#include "game/locale/Localization.h"
#include "game/services/Haptics.h"
#include "game/services/LocalBrevokSdk.h"
#include "game/services/MotionPreference.h"
#include "game/services/ThemePreference.h"
#include "game/services/UrlOpener.h"
#include "game/sounds/SoundPlayer.h"

#include "GameUIFixture.h"

namespace GameUI {
namespace {

// An input that only keeps the restrictions, and answers a swipe as the restrictions would.
class RestrictionsOnly : public GameInput::IInput {
public:
    Engine::Camera* MainCamera() const override { return nullptr; }
    void SetMainCamera(Engine::Camera*) override {}
    // Hands out the live list, so an entry erased through this reference stops counting at the
    // next SwipeGoesThrough. The class itself drops nothing: AddRestriction appends whatever it is
    // given, duplicates included.
    RestrictionList& Restrictions() override { return _restrictions; }
    void AddRestriction(std::shared_ptr<GameInput::IInputRestriction> restriction) override {
        _restrictions.push_back(std::move(restriction));
    }
    bool HasInput() const override { return false; }
    Engine::Vector2 ScreenPosition() const override { return {}; }

    // Tries one upward unit swipe, (0, 1), on each restriction and stops at the first refusal. An
    // empty list lets it through, so true after a panel has closed means that its restriction was
    // taken out or no longer refuses this direction.
    bool SwipeGoesThrough() {
        for (const auto& restriction : _restrictions)
            if (!restriction->Validate({0, 1}))
                return false;
        return true;
    }

private:
    RestrictionList _restrictions;
};

// A base of its own, so the panels (destroyed with the fixture's scene) still find it.
struct SwipeInputHolder {
    RestrictionsOnly swipes;
    Services::RecordingUrlOpener opener;
};

// Compared as a whole string with what the opener recorded, so the popup has to pass the
// configured link on unchanged.
constexpr const char* kStorePage = "https://store.test/store/apps/details?id=com.mergeway.game";

// The order of the bases matters. They are built left to right and destroyed right to left, so the
// fixture, with its scene and panels, goes before the holder whose addresses the panel context
// carries. With the last two swapped, a panel releasing its restriction on destruction would reach
// a dead input.
class ModalPanelTest : public ::testing::Test, protected SwipeInputHolder, protected Testing::GameUIFixture {
protected:
    ModalPanelTest() {
        PanelContext context;
        context.settings = settings.get();
        context.input = &swipes;
        context.urlOpener = &opener;
        context.storePageLink = kStorePage;
        context.levelsPlayed = [] { return 0; };
        // Fills the fixture's own factory member, so a later call to Factory() finds it set and
        // returns this one instead of building a factory whose context lacks the input, the opener
        // and the store link.
        factory = std::make_unique<UIFactory>(ui, templates, config, context);
        factory->SpawnRoot();
        // CentreOf reads screen bounds, so the root just spawned is laid out once before a test
        // asks for a position.
        ui.Refresh(kScreen);
    }
};

// Follows PrimaryButton::Current() through the prompt's states: the retry button after the
// entrance, null while a check runs, the retry button again after a failed check, and null once
// the prompt has gone.
TEST_F(ModalPanelTest, TheGamepadsConfirmPressesThePromptsRetryWhileItCanBePressed) {
    std::shared_ptr<INetworkPrompt> shown = factory->GetNetworkPrompt();
    auto* prompt = dynamic_cast<Panels::NetworkPrompt*>(shown.get());
    ASSERT_NE(prompt, nullptr);
    int retries = 0;
    shown->RetryClicked().Subscribe([&] { ++retries; });
    Frames(60);
    ASSERT_EQ(Panels::PrimaryButton::Current(), prompt->retryButton);
    // Clicks through Current() without a pointer, so neither layout nor press routing takes part.
    // The ASSERT above guards the dereference, since Current() may be null.
    Panels::PrimaryButton::Current()->Click();
    EXPECT_EQ(retries, 1);
    EXPECT_EQ(Panels::PrimaryButton::Current(), nullptr) << "checking: the retry cannot be pressed";
    shown->SetStatus(false);
    EXPECT_EQ(Panels::PrimaryButton::Current(), prompt->retryButton);
    shown->Hide();
    Frames(30);
    EXPECT_EQ(Panels::PrimaryButton::Current(), nullptr) << "the prompt is gone";
}

// Runs one prompt through a failed and a successful check. The test calls SetStatus itself, in
// place of whatever would listen to RetryClicked, so the prompt stays in its checking state for
// exactly as long as the test wants.
TEST_F(ModalPanelTest, NetworkPromptRetriesUntilTheConnectionIsBack) {
    std::shared_ptr<INetworkPrompt> shown = factory->GetNetworkPrompt();
    ASSERT_TRUE(shown);
    auto* prompt = dynamic_cast<Panels::NetworkPrompt*>(shown.get());
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(factory->GetNetworkPrompt(), shown) << "the prompt on screen is reused";
    EXPECT_FALSE(swipes.SwipeGoesThrough());

    int retries = 0;
    int closed = 0;
    shown->RetryClicked().Subscribe([&] { ++retries; });
    shown->Closed().Subscribe([&] { ++closed; });
    Frames(60);  // the entrance ends with the retry button
    ASSERT_TRUE(prompt->retryButton->Owner().ActiveInHierarchy());
    ASSERT_TRUE(prompt->statusOff->ActiveInHierarchy());

    Tap(CentreOf("networkPrompt/safeArea/background/retryButton"));
    EXPECT_EQ(retries, 1);
    EXPECT_FALSE(prompt->retryButton->Interactable());
    EXPECT_TRUE(prompt->IsSpinning());
    EXPECT_TRUE(prompt->statusLoading->ActiveInHierarchy());
    EXPECT_FALSE(prompt->statusOff->ActiveInHierarchy());
    // While checking, another press does nothing.
    Tap(CentreOf("networkPrompt/safeArea/background/retryButton"));
    // Still one, because the first press left the button not interactable. The count would reach
    // two if the prompt raised RetryClicked for presses made during a check.
    EXPECT_EQ(retries, 1);

    // Still offline: the button and the no-connection mark come back.
    shown->SetStatus(false);
    EXPECT_TRUE(prompt->retryButton->Interactable());
    EXPECT_FALSE(prompt->IsSpinning());
    EXPECT_TRUE(prompt->statusOff->ActiveInHierarchy());
    EXPECT_FALSE(prompt->statusLoading->ActiveInHierarchy());

    Tap(CentreOf("networkPrompt/safeArea/background/retryButton"));
    EXPECT_EQ(retries, 2);
    shown->SetStatus(true);
    EXPECT_FALSE(prompt->IsSpinning());
    shown->Hide();
    shown->Hide();  // a second retry loop ends with the same Hide
    EXPECT_EQ(closed, 1);
    // Checked before another frame runs: the board is released by Hide itself, not by the later
    // removal of the prompt's objects, which gets 30 frames (half a second) below.
    EXPECT_TRUE(swipes.SwipeGoesThrough());
    Frames(30);
    EXPECT_FALSE(ui.FindVisible("networkPrompt/safeArea/background/retryButton"));
    // The test still holds the old prompt in shown, so its address cannot have been reused and
    // unequal pointers really mean a new object.
    EXPECT_NE(factory->GetNetworkPrompt(), shown) << "a closed prompt is never shown again";
}

// What one rate-us popup reported, and what it opened, when the player chose `stars` (0: none) and
// then pressed rate (or close) with a listener that hides it on Rated, as the SDK wrapper does.
struct RateOutcome {
    // Lists instead of single values, so a report that is missing and one that comes twice both
    // show up as a wrong length.
    std::vector<int> rated;
    std::vector<std::string> opened;
    int closed = 0;
};

class RateUsTest : public ModalPanelTest {
protected:
    // Plays one popup from opening to destruction and returns what was seen. It must leave no
    // popup behind, because the cases of a test share one fixture and the next call expects
    // GetRateUs to hand out a fresh one. The listeners capture locals by reference, so the popup
    // must also be finished with them before this returns.
    RateOutcome Answer(int stars, const char* pressed) {
        opener.opened.clear();
        RateOutcome outcome;
        std::shared_ptr<IRateUsUI> shown = factory->GetRateUs();
        // EXPECT with a hand-written return, because a GoogleTest ASSERT returns without a value
        // and does not compile in a function that returns an outcome.
        EXPECT_TRUE(shown);
        if (!shown)
            return outcome;
        std::shared_ptr<IRateUsUI> held = shown;
        shown->Rated().Subscribe([&outcome, &held](int rate) {
            outcome.rated.push_back(rate);
            // The pointer is moved out before Hide is called. If Closed is raised inside Hide, its
            // listener resets an already empty held, while the temporary keeps the popup alive
            // until Hide returns. The test on held also keeps a second report from hiding the
            // popup again.
            if (held)
                std::exchange(held, nullptr)->Hide();
        });
        shown->Closed().Subscribe([&outcome, &held] {
            ++outcome.closed;
            held.reset();
        });
        Frames(60);
        EXPECT_FALSE(swipes.SwipeGoesThrough());
        // Star objects are numbered from 1, so the rating goes straight into the name: 4 presses
        // star4. With 0 no star is touched and the popup is answered as it opened.
        if (stars > 0)
            Tap(CentreOf("rateUs/safeArea/card/stars/star" + std::to_string(stars)));
        Tap(CentreOf(std::string("rateUs/safeArea/card/") + pressed));
        outcome.opened = opener.opened;
        EXPECT_TRUE(swipes.SwipeGoesThrough());
        Frames(2);
        EXPECT_FALSE(ui.FindVisible("rateUs/safeArea/card"));
        // The interface is no component type, hence the cast across to Component. The reference
        // form throws std::bad_cast if the popup were none, and shown keeps the object alive so
        // that its owner can still be asked after the destruction.
        EXPECT_TRUE(dynamic_cast<Engine::Component&>(*shown).Owner().IsDestroyed());
        return outcome;
    }
};

// Runs each pair of stars and button through Answer on the same fixture. Every case must report
// exactly one rating and one closing, whether the player rated or just closed.
TEST_F(RateUsTest, HighRatingsOpenTheStorePageAndEveryAnswerIsReportedOnce) {
    struct Case {
        int stars;
        const char* pressed;
        int reported;
        bool opensStore;
    };
    // Fields are stars chosen, button pressed, rating reported and whether the store opens. The
    // rows 3 and 4 sit on either side of the threshold: both are reported as chosen, but only 4
    // opens the page. Closing reports 0 even when five stars were lit.
    const Case cases[] = {
        {1, "rateButton", 1, false},  {3, "rateButton", 3, false}, {4, "rateButton", 4, true},
        {5, "rateButton", 5, true},   {0, "rateButton", 0, false}, {0, "closeButton", 0, false},
        {5, "closeButton", 0, false},  // stars chosen but closed: no rating
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.stars) + " then " + c.pressed);
        const RateOutcome outcome = Answer(c.stars, c.pressed);
        // The braces matter: std::vector<int>{3} holds the single value 3, while
        // std::vector<int>(3) would hold three zeros.
        EXPECT_EQ(outcome.rated, std::vector<int>{c.reported});
        EXPECT_EQ(outcome.closed, 1);
        EXPECT_EQ(outcome.opened,
                  c.opensStore ? std::vector<std::string>{kStorePage} : std::vector<std::string>{});
    }
}

// Unlike Answer, the listener here does not hide the popup, so it stays up after rating and can be
// pressed again.
TEST_F(RateUsTest, StarsCanBeChangedAndASecondRateIsIgnored) {
    std::shared_ptr<IRateUsUI> shown = factory->GetRateUs();
    auto* panel = dynamic_cast<Panels::RateUsUI*>(shown.get());
    ASSERT_NE(panel, nullptr);
    std::vector<int> rated;
    shown->Rated().Subscribe([&rated](int rate) { rated.push_back(rate); });
    Frames(60);
    Tap(CentreOf("rateUs/safeArea/card/stars/star5"));
    Tap(CentreOf("rateUs/safeArea/card/stars/star2"));
    EXPECT_EQ(panel->Rate(), 2);
    // Takes an index from 0, one less than the number in the star's name. After star2 is pressed,
    // index 1 is the last lit star and index 2, which star5 had lit before, must be dark again.
    auto sprite = [panel](int i) {
        return dynamic_cast<Engine::UI::Image*>(panel->stars[i]->TargetGraphic())->SpriteName();
    };
    EXPECT_EQ(sprite(1), panel->activatedStar);
    EXPECT_EQ(sprite(2), panel->deactivatedStar);
    Tap(CentreOf("rateUs/safeArea/card/rateButton"));
    Tap(CentreOf("rateUs/safeArea/card/rateButton"));
    EXPECT_EQ(rated, std::vector<int>{2});
    // Hidden later (by its listener, or the close button): nothing more is reported.
    Tap(CentreOf("rateUs/safeArea/card/closeButton"));
    // Closing an unrated popup reports 0, as the table test shows. After a rating that report must
    // not follow, so the list stays at the one value 2.
    EXPECT_EQ(rated, std::vector<int>{2});
    EXPECT_TRUE(swipes.SwipeGoesThrough());
}

// The progress store as a run of the game opens it: a file natively, an item of the page's localStorage
// in the web build.
std::unique_ptr<Engine::IKeyValueStore> OpenProgressStore(const std::filesystem::path& folder) {
#ifdef __EMSCRIPTEN__
    // Static, so one storage object serves all stores opened here and is still there after the
    // function has returned a store that was built on it.
    static Engine::BrowserLocalStorage storage;
    // The folder's path is part of the name given to the store, so two folders give two separate
    // stores, while opening the same folder again reaches the same data.
    return std::make_unique<Engine::LocalStorageStore>(storage, (folder / "progress").string());
#else
    return std::make_unique<Engine::SqliteStore>(folder / "progress.db");
#endif
}

// The switches behind the settings panel on a store in a file, so what the panel writes can be read
// back as the next run would. A base of its own: the scene's panels are destroyed before it. Each one
// has a folder of its own, also within one test: the browser's store outlives a removed folder.
struct SettingsServices {
    // Must be constructed while a test is running, since current_test_info() is null otherwise.
    // The folder's name joins the process id, the test's name and a running number, so parallel
    // processes and several objects in one test stay apart. The comma expression then clears the
    // folder, creates it and opens the store in it, in that order.
    explicit SettingsServices(Services::ConsentApplies consent, std::string supportUrl = "")
        : folder(std::filesystem::temp_directory_path() /
                 ("mergeway-settings-panel-" + std::to_string(getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name() + "-" +
                  std::to_string(instances++))),
          store((std::filesystem::remove_all(folder), std::filesystem::create_directories(folder),
                 OpenProgressStore(folder))),
          haptics(*store),
          sdk(LocalSdk(consent, std::move(supportUrl)), {},
              [this] { return Services::OpenAnalyticsSink(folder); }, *store,
              {[] { return 0.0; }, [] { return std::string("t"); }}) {
        // The tests read the volume back under this name with GetFloat. The base's constructor
        // body runs before the sound player, a member of the derived class, is built, so the
        // volume is already exposed by then.
        mixer->ExposeVolume("_MasterVolume", mixer->Master());
    }
    ~SettingsServices() { std::filesystem::remove_all(folder); }

    static inline int instances = 0;

    // Static because it is called from the constructor's initialiser list, before the object is
    // complete, and needs nothing from it.
    static Services::LocalSdkSettings LocalSdk(Services::ConsentApplies consent, std::string supportUrl) {
        Services::LocalSdkSettings settings;
        settings.dataProtection = consent;
        settings.supportUrl = std::move(supportUrl);
        return settings;
    }

    std::filesystem::path folder;
    // Declared after folder and before haptics, motion, themePreference and sdk. Members are
    // initialised in this order whatever the initialiser list says, and those four take *store.
    // Destruction runs backwards, so they also go before the store does.
    std::unique_ptr<Engine::IKeyValueStore> store;
    Services::Haptics haptics;
    Services::MotionPreference motion{*store, false, false};
    Services::ThemePreference themePreference{*store, false};
    Services::LocalBrevokSdk sdk;
    RestrictionsOnly swipes;
    Engine::AudioDevice device;
    std::shared_ptr<Engine::AudioMixer> mixer = std::make_shared<Engine::AudioMixer>("AudioMixer");
    std::shared_ptr<Engine::ClipLibrary> clips = std::make_shared<Engine::ClipLibrary>();
    Engine::Random random{Engine::RandomState{1, 2, 3, 4}};
    // The game's time scale as the settings window set it, in order; here so that a window destroyed
    // with the scene still finds it.
    std::vector<float> timeScales;
    Services::RecordingUrlOpener opener;
    int debugWindows = 0;
};

// Which settings panel the level panel's settings button opens.
enum class SettingsVariant { Slider, Debug, Window };

// The level panel with its settings button, over the game's services.
class SettingsPanelTest : public SettingsServices, public Testing::GameUIFixture {
public:
    // Both bases are complete before the sound player is made, which needs the store, device,
    // mixer, clips and random from the first and the settings and tweens from the second. The
    // services base comes first so that it outlives the scene whose panels point into it.
    explicit SettingsPanelTest(Services::ConsentApplies consent = Services::ConsentApplies::No,
                               SettingsVariant variant = SettingsVariant::Slider, std::string supportUrl = "")
        : SettingsServices(consent, std::move(supportUrl)),
          soundPlayer(std::make_unique<Sounds::SoundPlayer>(*settings, *store, device, mixer, clips, tweens,
                                                            random)) {
        // Set on the config before the factory below is built over it. The window takes the place
        // of the slider by template, whereas the debug variant is chosen later through
        // SetDeveloperTools.
        if (variant == SettingsVariant::Window)
            config.gameSettingsUI = Panels::GameSettingsWindowUI::kTemplate;
        // A stand-in for the developer window, counting the windows made.
        templates.Register("testDebugWindow", [this](Engine::GameObject&) { ++debugWindows; });
        config.debugWindow = "testDebugWindow";
        sdk.SetUrlOpener(&opener);
        PanelContext context;
        // Records the scale and applies nothing. Frames keeps ticking tweens and scene by a fixed
        // 1/60 s, so the window can still be driven after it has asked for scale 0.
        context.setTimeScale = [this](float scale) { timeScales.push_back(scale); };
        context.settings = settings.get();
        context.input = &swipes;
        context.soundPlayer = soundPlayer.get();
        context.vibrator = &haptics;
        context.sdk = &sdk;
        context.levelsPlayed = [] { return 3; };
        context.localization = &localization;
        // Gets both the localization and the store: the tests expect one press to change the
        // current texts and to write the tag that the next run reads.
        context.chooseLocale = [this](const std::string& tag) {
            Locale::StoreChosenLocale(localization, *store, tag);
        };
        context.motion = &motion;
        context.themePreference = &themePreference;
        factory = std::make_unique<UIFactory>(ui, templates, config, context);
        factory->SetDeveloperTools(variant == SettingsVariant::Debug);
        factory->SpawnRoot();
        // The shared pointer returned here is dropped at once, so level relies on the panel being
        // kept alive elsewhere for the whole test. The two frames then run its Start before a test
        // taps its button.
        level = dynamic_cast<Panels::LevelUI*>(factory->GetLevelUI().get());
        Frames(2);
    }

    void OpenSettings() {
        Tap(CentreOf("levelUI/settingsButton"));
        Frames(40);  // every button has rolled out
    }
    // Null when nothing of that name is visible. The window variant uses the same object name, so
    // the component type tells the two apart, not the path. Ask again after a close and reopen:
    // the earlier pointer belongs to a destroyed panel.
    Panels::SettingsSliderUI* Slider() {
        auto object = ui.FindVisible("gameSettingsUI");
        return object ? object->FindComponent<Panels::SettingsSliderUI>() : nullptr;
    }
    // The developer variant has an object name of its own, so with it open Slider() returns null,
    // which the debug test checks.
    Panels::SettingsSliderDebugUI* DebugSlider() {
        auto object = ui.FindVisible("debugGameSettingsUI");
        return object ? object->FindComponent<Panels::SettingsSliderDebugUI>() : nullptr;
    }
    Panels::GameSettingsWindowUI* Window() {
        auto object = ui.FindVisible("gameSettingsUI");
        return object ? object->FindComponent<Panels::GameSettingsWindowUI>() : nullptr;
    }

    // Destroyed before the scene: the panels never touch the sound player once they are gone.
    std::unique_ptr<Sounds::SoundPlayer> soundPlayer;
    Panels::LevelUI* level = nullptr;
};

std::string Sprite(const Panels::CustomToggle& toggle) {
    return toggle.graphic->SpriteName();
}

class SettingsPanelSuite : public ::testing::Test {
protected:
    // OpenAL Soft reads this variable to choose its output, and the null driver needs no sound
    // hardware. It has to be set before a device is opened. GoogleTest runs this once before the
    // suite's first test, and the tests build their SettingsPanelTest, with its AudioDevice,
    // inside their bodies. The 1 overwrites a value already in the environment.
    static void SetUpTestSuite() { setenv("ALSOFT_DRIVERS", "null", 1); }
};

// Presses the toggles and checks each switch in three places: the live service, the icon on the
// button and a second store opened on the same folder.
TEST_F(SettingsPanelSuite, TogglesFlipTheSwitchesAndTheNextRunReadsThemBack) {
    SettingsPanelTest f;
    f.OpenSettings();
    Panels::SettingsSliderUI* slider = f.Slider();
    ASSERT_NE(slider, nullptr);
    EXPECT_FALSE(f.swipes.SwipeGoesThrough()) << "the board ignores swipes while the panel is open";
    const Themes::ThemeUI& ui = f.settings->Theme()->ui;
    EXPECT_EQ(Sprite(*slider->soundButton), ui.soundOnIcon);
    EXPECT_EQ(Sprite(*slider->vibrationButton), ui.vibrationOnIcon);

    f.Tap(f.CentreOf("gameSettingsUI/slider/soundButton"));
    EXPECT_FALSE(f.soundPlayer->Enabled());
    EXPECT_EQ(f.mixer->GetFloat("_MasterVolume"), Sounds::SoundPlayer::kOffDecibels) << "silenced at once";
    EXPECT_EQ(Sprite(*slider->soundButton), ui.soundOffIcon);
    f.Tap(f.CentreOf("gameSettingsUI/slider/vibrationButton"));
    EXPECT_FALSE(f.haptics.Enabled());
    EXPECT_EQ(Sprite(*slider->vibrationButton), ui.vibrationOffIcon);
    // Vibration is off at this point, so these two presses turn it on and off again. What the next
    // run reads is then the last of three writes, not the first.
    f.Tap(f.CentreOf("gameSettingsUI/slider/vibrationButton"));
    f.Tap(f.CentreOf("gameSettingsUI/slider/vibrationButton"));
    EXPECT_FALSE(f.haptics.Enabled()) << "on and off again";

    {
        // Opened while the panel's own store is still open, so it sees only what has already been
        // written out, without a closing step to help. The block closes it again before the test
        // goes on.
        std::unique_ptr<Engine::IKeyValueStore> nextRun = OpenProgressStore(f.folder);
        EXPECT_FALSE(Services::Haptics(*nextRun).Enabled());
        EXPECT_EQ(nextRun->GetInt(std::string(Sounds::SoundPlayer::kEnabledKey)), 0);
    }

    // Closed, then opened again: the toggles show the stored switches.
    f.Tap(f.CentreOf("gameSettingsUI/background"));
    // One second, in which the slider rolls in and goes and the settings button finishes its turn.
    // The button takes no presses while turning, so opening again at once would fail.
    f.Frames(60);
    ASSERT_EQ(f.Slider(), nullptr);
    f.OpenSettings();
    ASSERT_NE(f.Slider(), nullptr);
    EXPECT_FALSE(f.Slider()->soundButton->Toggle()->IsOn());
    EXPECT_FALSE(f.Slider()->vibrationButton->Toggle()->IsOn());
    EXPECT_EQ(Sprite(*f.Slider()->soundButton), ui.soundOffIcon);
}

TEST_F(SettingsPanelSuite, OneSliderAtATimeThatClosesOnceAndReleasesTheBoard) {
    SettingsPanelTest f;
    f.Tap(f.CentreOf("levelUI/settingsButton"));
    std::shared_ptr<IGameSettingsUI> open = f.factory->GetSettings();
    ASSERT_TRUE(open);
    int closed = 0;
    open->Closed().Subscribe([&] { ++closed; });
    // Further presses of the settings button while it is open (the panel's background lies over it, so
    // the press is raised on the button itself) open nothing new.
    f.level->settingsButton->Clicked.Raise();
    f.Frames(40);
    f.level->settingsButton->Clicked.Raise();
    EXPECT_EQ(f.factory->GetSettings(), open);
    int sliders = 0;
    // Walks the children of the parent that the level panel and the sliders share and counts by
    // name. FindVisible hands back a single object and could not reveal a second slider.
    const Engine::Transform& root = *f.ui.FindVisible("levelUI")->Transform().Parent();
    for (std::size_t i = 0; i < root.ChildCount(); ++i)
        sliders += root.Child(i).Owner().Name() == "gameSettingsUI";
    EXPECT_EQ(sliders, 1);

    // A tap anywhere else (here on the settings button) dismisses it; taps during the roll-in do
    // nothing more.
    f.Tap(f.CentreOf("levelUI/settingsButton"));
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(f.swipes.SwipeGoesThrough());
    // The slider is still found here: Closed has been raised and the board released, but the
    // object stays until its roll-in ends, and its toggles must be dead in the meantime.
    EXPECT_FALSE(f.Slider()->soundButton->Toggle()->Interactable()) << "no use while rolling in";
    f.Tap(f.CentreOf("gameSettingsUI/background"));
    f.Frames(60);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(f.Slider(), nullptr);
    // The variable open still holds the old panel, so a new one cannot appear at the same address
    // and pass for it.
    EXPECT_NE(f.factory->GetSettings(), open) << "a closed panel is never handed out again";
    f.Frames(60);
    EXPECT_TRUE(f.level->settingsButton->Interactable())
        << "the button spins out and back, off while turning";
    // remainder folds the angle to the nearest full turn: 359.8 becomes -0.2 and passes, though as
    // a plain number it is far from 0.
    EXPECT_NEAR(std::remainder(f.level->settingsButton->Transform().LocalEulerAngles().z, 360.0f), 0.0f,
                0.5f);
}

TEST_F(SettingsPanelSuite, WithdrawButtonOnlyWhereConsentApplies) {
    for (const auto consent : {Services::ConsentApplies::No, Services::ConsentApplies::Yes}) {
        const bool applies = consent == Services::ConsentApplies::Yes;
        SCOPED_TRACE(applies ? "consent applies" : "consent does not apply");
        // A new fixture per pass, with its own folder and store, so a consent withdrawn in one
        // pass cannot leak into another.
        SettingsPanelTest f(consent);
        f.Tap(f.CentreOf("levelUI/settingsButton"));
        // One roll (0.2 s) and a frame: without the withdraw button the sound button is first out.
        f.Frames(13);
        ASSERT_NE(f.Slider(), nullptr);
        // With consent the withdraw button takes the first place, and the sound toggle is not
        // usable yet at this moment. Waiting longer would make both cases look alike.
        EXPECT_EQ(f.Slider()->soundButton->Toggle()->Interactable(), !applies);
        f.Frames(30);
        EXPECT_EQ(static_cast<bool>(f.ui.FindVisible("gameSettingsUI/slider/withdrawConsent")), applies);
        if (!applies)
            continue;
        f.Tap(f.CentreOf("gameSettingsUI/slider/withdrawConsent"));
        EXPECT_EQ(f.store->GetInt(std::string(Services::LocalBrevokSdk::ConsentRevokedKey)), 1);
    }
}

// Checks the sprite rule on a bare toggle. Not inverted, on would show the first icon; inverted,
// on shows "off" and off shows "on". The quiet setter has to update both the sprite and the
// control.
TEST_F(SettingsPanelSuite, CustomToggleShowsItsStateAndRefusesAnUnknownBehaviour) {
    SettingsPanelTest f;
    std::shared_ptr<Engine::GameObject> object = f.scene.CreateGameObject("toggle");
    auto* image = object->AddComponent<Engine::UI::Image>().get();
    auto* control = object->AddComponent<Engine::UI::Toggle>().get();
    auto* toggle = object->AddComponent<Panels::CustomToggle>().get();
    toggle->graphic = image;
    toggle->inverted = true;
    toggle->SetIcons("on", "off", Engine::Color::White());
    EXPECT_EQ(image->SpriteName(), "off") << "an inverted toggle shows its off sprite while on";
    control->SetIsOn(false);
    EXPECT_EQ(image->SpriteName(), "on");
    toggle->SetIsOnWithoutNotify(true);
    EXPECT_EQ(image->SpriteName(), "off");
    EXPECT_TRUE(control->IsOn());

    std::shared_ptr<Engine::GameObject> other = f.scene.CreateGameObject("bad");
    other->AddComponent<Engine::UI::Toggle>();
    auto* bad = other->AddComponent<Panels::CustomToggle>().get();
    bad->behaviour = static_cast<Panels::CustomToggle::ToggleBehaviour>(3);
    // Init is called directly, not left to a frame, so the exception surfaces inside EXPECT_THROW
    // and not out of the scene's update.
    EXPECT_THROW(bad->Init(), std::out_of_range);
}

TEST_F(SettingsPanelSuite, DebugVariantRollsItsDebugButtonFirstAndOpensADeveloperWindowPerPress) {
    // Consent applies, yet the developer variant shows no withdraw button: its lead is the debug one.
    SettingsPanelTest f(Services::ConsentApplies::Yes, SettingsVariant::Debug);
    f.Tap(f.CentreOf("levelUI/settingsButton"));
    f.Frames(13);  // one roll and a frame: the debug button is out, the toggles are still rolling
    Panels::SettingsSliderDebugUI* panel = f.DebugSlider();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(f.Slider(), nullptr);
    EXPECT_TRUE(panel->debugButton->Interactable());
    EXPECT_FALSE(panel->soundButton->Toggle()->Interactable());
    EXPECT_FALSE(f.swipes.SwipeGoesThrough());
    const Themes::ThemeUI& ui = f.settings->Theme()->ui;
    auto* icon = dynamic_cast<Engine::UI::Image*>(panel->debugButton->TargetGraphic());
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->SpriteName(), ui.debugIcon);
    EXPECT_EQ(icon->Color(), ui.uiButtonsColor);
    f.Frames(30);
    EXPECT_TRUE(panel->vibrationButton->Toggle()->Interactable());

    f.Tap(f.CentreOf("debugGameSettingsUI/slider/debugButton"));
    f.Tap(f.CentreOf("debugGameSettingsUI/slider/debugButton"));
    EXPECT_EQ(f.debugWindows, 2) << "a new developer window per press";
    f.Tap(f.CentreOf("debugGameSettingsUI/slider/soundButton"));
    EXPECT_FALSE(f.soundPlayer->Enabled());

    // Dismissed: the more button rolls in first, then vibration and sound, the debug button last, then
    // the panel goes.
    f.Tap(f.CentreOf("debugGameSettingsUI/background"));
    f.Frames(13);
    const auto scale = [](Engine::Component* control) { return control->Owner().Transform().LocalScale().x; };
    // These comparisons hold only while the roll-in is under way, so the 13 frames before them are
    // part of the check. The order expected is more = 0 < vibration < sound < debug; once the
    // roll-in is over the panel itself is gone and the pointer with it.
    EXPECT_FLOAT_EQ(scale(panel->moreButton), 0.0f);
    EXPECT_GT(scale(panel->vibrationButton), 0.0f);
    EXPECT_GT(scale(panel->soundButton), scale(panel->vibrationButton));
    EXPECT_GT(scale(panel->debugButton), scale(panel->soundButton));
    EXPECT_FALSE(panel->debugButton->Interactable()) << "no use while rolling in";
    f.Frames(30);
    EXPECT_EQ(f.DebugSlider(), nullptr);
    EXPECT_TRUE(f.swipes.SwipeGoesThrough());
    EXPECT_EQ(f.debugWindows, 2);
}

// Uses the recorded time scales as a log of the window's life: 0 is added when it opens and 1 when
// it goes. Comparing the whole list each time catches a missing pause as well as a doubled resume.
TEST_F(SettingsPanelSuite, WindowPausesTheGameWhileItExistsAndFlipsTheSwitches) {
    SettingsPanelTest f(Services::ConsentApplies::No, SettingsVariant::Window);
    f.Tap(f.CentreOf("levelUI/settingsButton"));
    Panels::GameSettingsWindowUI* window = f.Window();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(f.timeScales, std::vector<float>{0});
    EXPECT_FALSE(f.swipes.SwipeGoesThrough());
    int soundClicks = 0;
    int closed = 0;
    window->SoundClicked.Subscribe([&] { ++soundClicks; });
    window->Closed().Subscribe([&] { ++closed; });
    const Themes::ThemeUI& ui = f.settings->Theme()->ui;
    const auto icon = [](Engine::UI::Button* button) {
        return dynamic_cast<Engine::UI::Image*>(button->TargetGraphic())->SpriteName();
    };
    EXPECT_EQ(icon(window->soundButton), ui.soundOnIcon);

    f.Tap(f.CentreOf("gameSettingsUI/safeArea/card/sound"));
    EXPECT_EQ(soundClicks, 1);
    EXPECT_FALSE(f.soundPlayer->Enabled());
    EXPECT_EQ(f.mixer->GetFloat("_MasterVolume"), Sounds::SoundPlayer::kOffDecibels);
    EXPECT_EQ(icon(window->soundButton), ui.soundOffIcon);
    f.Tap(f.CentreOf("gameSettingsUI/safeArea/card/vibration"));
    EXPECT_FALSE(f.haptics.Enabled());
    EXPECT_EQ(icon(window->vibrationButton), ui.vibrationOffIcon);
    {
        std::unique_ptr<Engine::IKeyValueStore> nextRun = OpenProgressStore(f.folder);
        EXPECT_FALSE(Services::Haptics(*nextRun).Enabled());
        EXPECT_EQ(nextRun->GetInt(std::string(Sounds::SoundPlayer::kEnabledKey)), 0);
    }
    // A tap on the card itself is no dismissal; one on the dimmed background is.
    f.Tap(f.CentreOf("gameSettingsUI/safeArea/card/title"));
    EXPECT_EQ(closed, 0);
    // Twenty pixels in from the bottom left corner of the 1440 x 2960 screen, which is outside the
    // card and therefore on the backdrop.
    f.Tap({20, 20});
    EXPECT_EQ(closed, 1);
    // The outer parentheses are needed: without them the preprocessor would split the macro's
    // arguments at the comma between the braces.
    EXPECT_EQ(f.timeScales, (std::vector<float>{0, 1}));
    EXPECT_TRUE(f.swipes.SwipeGoesThrough());
    f.Frames(2);
    EXPECT_EQ(f.Window(), nullptr);

    // Opened again: paused again, showing the stored switches; the close button resumes.
    f.Frames(60);
    f.Tap(f.CentreOf("levelUI/settingsButton"));
    ASSERT_NE(f.Window(), nullptr);
    EXPECT_EQ(icon(f.Window()->soundButton), ui.soundOffIcon);
    f.level->settingsButton->Clicked.Raise();  // a second press while open opens nothing more
    EXPECT_EQ(f.timeScales, (std::vector<float>{0, 1, 0}));
    f.Tap(f.CentreOf("gameSettingsUI/safeArea/card/closeButton"));
    EXPECT_EQ(f.timeScales, (std::vector<float>{0, 1, 0, 1}));

    // A window that goes without Hide (its parent destroyed) resumes the game all the same, once.
    f.Frames(60);
    f.Tap(f.CentreOf("levelUI/settingsButton"));
    ASSERT_NE(f.Window(), nullptr);
    // Destroys the object without calling Hide, and the following frame lets the destruction take
    // effect. The final 1 must then come from the window's own teardown, and just once.
    f.Window()->Owner().Destroy();
    f.Frames(1);
    EXPECT_EQ(f.timeScales, (std::vector<float>{0, 1, 0, 1, 0, 1}));
}

TEST_F(SettingsPanelSuite, WindowWithdrawRowOnlyWhereConsentApplies) {
    // Kept outside the loop because each pass destroys its fixture. The flag itself is the index:
    // heights[0] is the card without the withdraw row, heights[1] the card with it.
    float heights[2] = {};
    float rowHeight = 0;
    for (const auto consent : {Services::ConsentApplies::No, Services::ConsentApplies::Yes}) {
        const bool applies = consent == Services::ConsentApplies::Yes;
        SCOPED_TRACE(applies ? "consent applies" : "consent does not apply");
        SettingsPanelTest f(consent, SettingsVariant::Window);
        f.Tap(f.CentreOf("levelUI/settingsButton"));
        f.Frames(1);
        ASSERT_NE(f.Window(), nullptr);
        EXPECT_EQ(static_cast<bool>(f.ui.FindVisible("gameSettingsUI/safeArea/card/withdrawConsent")),
                  applies);
        heights[applies] =
            f.Window()->card->Owner().FindComponent<Engine::UI::RectTransform>()->SizeDelta().y;
        rowHeight = f.Window()->withdrawRowHeight;
        if (!applies)
            continue;
        f.Tap(f.CentreOf("gameSettingsUI/safeArea/card/withdrawConsent"));
        EXPECT_EQ(f.store->GetInt(std::string(Services::LocalBrevokSdk::ConsentRevokedKey)), 1);
    }
    // Without this, a row height of 0 and two equal cards would satisfy the comparison below.
    EXPECT_GT(rowHeight, 0);
    EXPECT_FLOAT_EQ(heights[1] - heights[0], rowHeight) << "the card is one row shorter without it";
}

TEST_F(SettingsPanelSuite, WindowSupportRowOpensTheConfiguredSupportPage) {
    for (const std::string url : {"", "https://help.test/mergeway"}) {
        SCOPED_TRACE(url.empty() ? "no support address" : url);
        SettingsPanelTest f(Services::ConsentApplies::No, SettingsVariant::Window, url);
        std::vector<std::string> lines;
        // Swapped in after the fixture is built, so start-up messages stay out of lines. The
        // lambda refers to that local vector, so the old sink has to be back before the pass ends;
        // restoring it ahead of the checks covers the early return of a failed ASSERT too.
        Engine::Log::Sink previous = Engine::Log::SetSink(
            [&](Engine::LogLevel, std::string_view message) { lines.emplace_back(message); });
        f.Tap(f.CentreOf("levelUI/settingsButton"));
        f.Tap(f.CentreOf("gameSettingsUI/safeArea/card/support"));
        Engine::Log::SetSink(std::move(previous));
        EXPECT_EQ(f.opener.opened, url.empty() ? std::vector<std::string>{} : std::vector<std::string>{url});
        if (url.empty()) {
            ASSERT_FALSE(lines.empty());
            EXPECT_NE(lines.back().find("no support address"), std::string::npos) << lines.back();
        }
        EXPECT_NE(f.Window(), nullptr) << "the window stays open";
    }
}

// Steps through the languages with one row. Texts are read straight after each tap, whose own two
// frames are all the time the relabelling gets.
TEST_F(SettingsPanelSuite, WindowLanguageRowSwitchesTheLocaleAtOnceAndKeepsTheChoice) {
    SettingsPanelTest f(Services::ConsentApplies::No, SettingsVariant::Window);
    f.Tap(f.CentreOf("levelUI/settingsButton"));
    f.Frames(1);
    ASSERT_NE(f.Window(), nullptr);
    auto label = [&](const std::string& path) {
        const std::shared_ptr<Engine::GameObject> element =
            f.ui.FindVisible("gameSettingsUI/safeArea/card/" + path);
        EXPECT_TRUE(element) << path;
        return element ? element->FindComponent<Engine::UI::Text>()->GetText() : std::string();
    };
    EXPECT_EQ(label("title"), "Settings");
    EXPECT_EQ(label("language/value"), "English");

    f.Tap(f.CentreOf("gameSettingsUI/safeArea/card/language"));
    EXPECT_EQ(f.store->GetString(Locale::kLocaleStoreKey), "de");
    EXPECT_EQ(label("title"), "Einstellungen");
    EXPECT_EQ(label("sound/label"), "Ton");
    EXPECT_EQ(label("language/label"), "Sprache");
    EXPECT_EQ(label("language/value"), "Deutsch");
    f.level->UpdateText();
    EXPECT_EQ(f.level->levelText->GetText(), "Level 3");

    // On to the last table (zh-Hans), then round to English again.
    for (std::size_t i = 2; i < f.localization.Tags().size(); ++i)
        f.Tap(f.CentreOf("gameSettingsUI/safeArea/card/language"));
    // The first press went from English to de, the second tag, so Tags().size() - 2 more reach the
    // last one. With five tables that would be three presses, for i = 2, 3 and 4.
    EXPECT_EQ(f.store->GetString(Locale::kLocaleStoreKey), "zh-Hans");
    EXPECT_EQ(label("title"), "设置");
    // UpdateText is not called this time: the level panel behind the window has to follow the
    // change of locale by itself. The 3 is what the context's levelsPlayed returns.
    EXPECT_EQ(f.level->levelText->GetText(), "关卡 3");
    f.Tap(f.CentreOf("gameSettingsUI/safeArea/card/language"));
    EXPECT_EQ(label("title"), "Settings");
}

TEST_F(SettingsPanelSuite, SlidersMoreButtonOpensAPageWhoseRowsApplyAtOnceAndAreKept) {
    for (const SettingsVariant variant : {SettingsVariant::Slider, SettingsVariant::Debug}) {
        const std::string root =
            variant == SettingsVariant::Slider ? "gameSettingsUI" : "debugGameSettingsUI";
        SCOPED_TRACE(root);
        SettingsPanelTest f(Services::ConsentApplies::No, variant);
        f.OpenSettings();
        // Taken as the base type that both variants share, so the same steps run on the plain and
        // on the developer slider.
        auto* panel = f.ui.FindVisible(root)->FindComponent<Panels::SettingsSliderBase>();
        ASSERT_NE(panel, nullptr);
        EXPECT_FALSE(f.ui.FindVisible(root + "/morePage")) << "the page waits for its button";
        EXPECT_TRUE(panel->moreButton->Interactable());
        int closed = 0;
        panel->Closed().Subscribe([&] { ++closed; });

        f.Tap(f.CentreOf(root + "/slider/moreButton"));
        EXPECT_TRUE(panel->MorePageOpen());
        EXPECT_EQ(closed, 0);
        EXPECT_FALSE(panel->soundButton->Toggle()->Interactable()) << "the icons roll in behind the page";
        f.Frames(40);
        EXPECT_FLOAT_EQ(panel->soundButton->Owner().Transform().LocalScale().x, 0.0f);
        // The icons have rolled away, yet the panel is not closed: the page belongs to it, so the
        // board stays locked and Closed has not been raised.
        EXPECT_FALSE(f.swipes.SwipeGoesThrough());
        const std::string card = root + "/morePage/card/";
        auto label = [&](const std::string& path) {
            const std::shared_ptr<Engine::GameObject> element = f.ui.FindVisible(card + path);
            EXPECT_TRUE(element) << path;
            return element ? element->FindComponent<Engine::UI::Text>()->GetText() : std::string();
        };
        EXPECT_EQ(label("language/value"), "English");
        EXPECT_EQ(label("motion/value"), "Off");
        EXPECT_EQ(label("theme/value"), "System");

        // Each row's press applies at once; the language's relabels the page, the other rows too.
        f.Tap(f.CentreOf(card + "language"));
        EXPECT_EQ(f.localization.Current(), "de");
        EXPECT_EQ(label("title"), "Einstellungen");
        EXPECT_EQ(label("language/value"), "Deutsch");
        EXPECT_EQ(label("motion/value"), "Aus");
        f.Tap(f.CentreOf(card + "motion"));
        EXPECT_TRUE(f.motion.Reduced());
        EXPECT_EQ(label("motion/value"), "An");
        f.Tap(f.CentreOf(card + "theme"));
        EXPECT_EQ(f.themePreference.Current(), Services::ThemePreference::Choice::Light);
        EXPECT_EQ(label("theme/value"), "Hell");
        // A change made elsewhere shows on the page as well.
        f.motion.SetReduced(false);
        // No frame runs between the change and this read, so the label has to be rewritten during
        // SetReduced itself.
        EXPECT_EQ(label("motion/value"), "Aus");
        // Puts the choice back to on, so that the next run below has a stored value to find that
        // differs from the one it would start with.
        f.motion.SetReduced(true);
        {
            // The next run starts with every choice.
            std::unique_ptr<Engine::IKeyValueStore> nextRun = OpenProgressStore(f.folder);
            EXPECT_TRUE(Services::MotionPreference(*nextRun, false, false).Reduced());
            EXPECT_EQ(Services::ThemePreference(*nextRun, true).Current(),
                      Services::ThemePreference::Choice::Light);
            Locale::Localization next =
                Locale::Localization::LoadDirectory(Testing::GameUIFixture::Assets() / "locales");
            // The tables are freshly loaded and "C", the POSIX default locale, names no language,
            // so the only source left for "de" is the store.
            EXPECT_EQ(Locale::ApplyStartLocale(next, *nextRun, std::nullopt, {"C"}), "de");
        }

        // A press on the card is no dismissal; the close button is, once, and the panel goes.
        f.Tap(f.CentreOf(card + "title"));
        EXPECT_EQ(closed, 0);
        f.Tap(f.CentreOf(card + "closeButton"));
        EXPECT_EQ(closed, 1);
        EXPECT_TRUE(f.swipes.SwipeGoesThrough());
        f.Frames(20);
        EXPECT_FALSE(f.ui.FindVisible(root));

        // Opened again, a tap on the dimmed backdrop closes it as well.
        f.Frames(60);
        f.OpenSettings();
        f.Tap(f.CentreOf(root + "/slider/moreButton"));
        f.Frames(20);  // faded in
        ASSERT_TRUE(f.ui.FindVisible(root + "/morePage"));
        // Uses a fixed point because the backdrop is hit anywhere outside the card. One tap must
        // take away the whole panel, not just lead from the page back to the icons.
        f.Tap({20, 20});
        f.Frames(20);
        EXPECT_FALSE(f.ui.FindVisible(root));
    }
}

}  // namespace
}  // namespace GameUI
