// The factory's caching of panels, with panels of the test's own built from C++ templates.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/RenderAssets.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TemplateRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIParticles.h"
#include "engine/ui/UISystem.h"

#include "game/game_ui/SafeArea.h"
#include "game/game_ui/UIFactory.h"

namespace GameUI {
namespace {

// A panel that implements every interface the factory hands out, and records what it was told.
class FakePanel : public Engine::Component,
                  public ILevelUI,
                  public IStageBar,
                  public ITutorialUI,
                  public IBossProgressBar,
                  public IRateUsUI,
                  public IGameSettingsUI,
                  public IPanelConstruct {
public:
    Engine::Event<>& Closed() override { return _closed; }
    // Closed is raised before the object is destroyed, so the factory's handler runs while the
    // panel still exists.
    void Hide() override {
        ++hides;
        _closed.Raise();
        Owner().Destroy();
    }
    // The click events share one event that nothing here raises; they exist only to satisfy the
    // interfaces.
    Engine::Event<>& RestartClicked() override { return _event; }
    void UpdateText() override {}
    void HideText() override {}
    void SetRestartInteractable(bool) override {}
    Engine::Event<>& UndoClicked() override { return _event; }
    Engine::Event<>& HintClicked() override { return _event; }
    void SetUndoInteractable(bool) override {}
    void ShowNoHint() override {}
    void SetDeadEnd(bool) override {}
    void SetTarget(int, int) override {}
    void Next() override {}
    void Show(Engine::Vector2Int direction) override { shown.push_back(direction); }
    void SetTarget(std::shared_ptr<const CoreMechanic::Map::Level>, int) override {}
    void SetRewarded(int) override {}
    void SetActive(bool) override {}
    void SetSecondary(bool) override {}
    void SetTarget(int, int, IProgressBar*) override {}
    Engine::Event<int>& Rated() override { return _rated; }
    // Keeps the factory found in the context, so a test can check that the panel was constructed
    // and by which factory.
    void Construct(const PanelContext& context) override { factory = context.uiFactory; }

    std::vector<Engine::Vector2Int> shown;
    IUIFactory* factory = nullptr;
    int hides = 0;

private:
    Engine::Event<> _closed, _event;
    Engine::Event<int> _rated;
};

class UIFactoryTest : public ::testing::Test {
protected:
    UIFactoryTest() {
        // The root carries the canvas and a safe area child, the object that win particles are
        // later expected to hang under.
        templates.Register("root", [](Engine::GameObject& object) {
            object.AddComponent<Engine::UI::Canvas>();
            object.CreateChild("safe")->AddComponent<SafeArea>();
        });
        // Each name gets the same FakePanel, so whatever slot a panel comes from, it can be cast
        // back and its records read.
        for (const char* name : {"level", "bar", "boss", "tutorial", "rate", "settings", "debugSettings"})
            templates.Register(name, [](Engine::GameObject& object) { object.AddComponent<FakePanel>(); });
        templates.Register("sparks", [](Engine::GameObject& object) {
            object.AddComponent<Engine::UI::RectTransform>();
            object.AddComponent<Engine::UI::UIParticles>();
        });
        UITemplatesConfig config;
        config.root = "root";
        config.levelUI = "level";
        // The same template as the level UI on purpose, to show that caching goes by slot and not
        // by template. Slots left unset, such as the settings, answer null.
        config.stageBar = "level";
        config.progressBar = "bar";
        config.bossProgressBar = "boss";
        config.tutorialUI = "tutorial";
        config.rateUs = "rate";
        // The context is handed over empty, so the factory pointer that panels receive must have
        // been filled in by the factory itself.
        factory = std::make_unique<UIFactory>(ui, templates, config, PanelContext{});
        factory->SpawnRoot();
    }

    // Casting to a reference makes a panel of another type throw std::bad_cast instead of giving a
    // null pointer.
    static FakePanel& Fake(const std::shared_ptr<IPanel>& panel) { return dynamic_cast<FakePanel&>(*panel); }

    // Order matters: the registry is built on the scene and the UI on the assets. The factory
    // comes last, so it is destroyed before everything it was built from.
    Engine::Scene scene;
    Engine::TemplateRegistry templates{scene};
    Engine::RenderAssets assets;
    Engine::UI::UISystem ui{assets};
    std::unique_ptr<UIFactory> factory;
};

TEST_F(UIFactoryTest, CachedPanelsLiveUntilTheyCloseAndAreConstructedOnce) {
    const std::shared_ptr<ILevelUI> first = factory->GetLevelUI();
    ASSERT_TRUE(first);
    EXPECT_EQ(factory->GetLevelUI(), first);
    EXPECT_EQ(Fake(first).factory, factory.get());
    // The object is named after the slot, not after its template, which is called "level".
    EXPECT_EQ(dynamic_cast<FakePanel&>(*first).Owner().Name(), "levelUI");
    // A panel of another slot made from the same template is a panel of its own.
    EXPECT_NE(std::dynamic_pointer_cast<FakePanel>(factory->GetStageBar()),
              std::dynamic_pointer_cast<FakePanel>(first));
    // Closing empties the slot. The test still holds first, so its address cannot be reused and
    // the comparison with second is reliable.
    first->Hide();
    const std::shared_ptr<ILevelUI> second = factory->GetLevelUI();
    EXPECT_NE(second, first);
    EXPECT_EQ(factory->GetLevelUI(), second);
    // Uncached: a new popup per call; unshipped slots answer null.
    EXPECT_NE(factory->GetRateUs(), factory->GetRateUs());
    EXPECT_EQ(factory->GetBossUI(), nullptr);
    EXPECT_EQ(factory->GetSettings(), nullptr);
}

TEST_F(UIFactoryTest, TheBonusBarIsCurrentUntilItClosesThenTheMainBarIsBack) {
    const std::shared_ptr<IProgressBar> main = factory->GetProgressBar();
    const std::shared_ptr<IBossProgressBar> bonus = factory->GetBossProgressBar();
    EXPECT_NE(std::shared_ptr<IProgressBar>(bonus), main);
    // While a bonus bar is open, a request for the ordinary progress bar gets the bonus bar.
    EXPECT_EQ(factory->GetProgressBar(), std::shared_ptr<IProgressBar>(bonus));
    EXPECT_EQ(factory->GetBossProgressBar(), bonus);
    bonus->Hide();
    // The main bar was only covered: the very same panel comes back, not a new one.
    EXPECT_EQ(factory->GetProgressBar(), main);

    // The main bar closes while a bonus bar is current: afterwards a new main bar is made.
    const std::shared_ptr<IBossProgressBar> again = factory->GetBossProgressBar();
    // Closing the covered main bar must not disturb the bonus bar, which stays current until it
    // closes itself.
    main->Hide();
    EXPECT_EQ(factory->GetProgressBar(), std::shared_ptr<IProgressBar>(again));
    again->Hide();
    const std::shared_ptr<IProgressBar> fresh = factory->GetProgressBar();
    ASSERT_TRUE(fresh);
    EXPECT_NE(fresh, main);
    EXPECT_NE(fresh, std::shared_ptr<IProgressBar>(again));
}

TEST_F(UIFactoryTest, OneTutorialPanelShowsEveryHintUntilItCloses) {
    const std::shared_ptr<ITutorialUI> panel = factory->GetTutorial({0, 1});
    // A second request while the panel is open passes the new direction to it, so one panel
    // records both hints in order.
    EXPECT_EQ(factory->GetTutorial({-1, 0}), panel);
    EXPECT_EQ(Fake(panel).shown, (std::vector<Engine::Vector2Int>{{0, 1}, {-1, 0}}));
    panel->Hide();
    const std::shared_ptr<ITutorialUI> next = factory->GetTutorial({1, 0});
    EXPECT_NE(next, panel);
    // The new panel has only its own direction; nothing carries over from the closed one.
    EXPECT_EQ(Fake(next).shown, (std::vector<Engine::Vector2Int>{{1, 0}}));
}

TEST_F(UIFactoryTest, WinParticlesAreReplacedPerTemplateAndKeptWithoutOne) {
    Engine::UI::UIParticles* first = factory->GetWinParticles("sparks");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Owner().Parent(), factory->SafeAreaObject());
    // An empty template name asks for no change and returns the particles already there.
    EXPECT_EQ(factory->GetWinParticles(""), first);
    // Holding the object keeps it in memory after its replacement, so IsDestroyed can still be
    // asked.
    std::shared_ptr<Engine::GameObject> firstObject = first->Owner().shared_from_this();
    // Asking for the same template again still builds new particles and destroys the old ones.
    Engine::UI::UIParticles* second = factory->GetWinParticles("sparks");
    EXPECT_NE(second, first);
    EXPECT_TRUE(firstObject->IsDestroyed());
    EXPECT_EQ(factory->GetWinParticles("no such template"), nullptr);
}

TEST_F(UIFactoryTest, TheDeveloperToolsSwitchChoosesTheSettingsVariant) {
    UITemplatesConfig config;
    config.root = "root";
    config.gameSettingsUI = "settings";
    config.debugGameSettingsUI = "debugSettings";
    // A second factory on the same UI and templates, with its own root and with only the two
    // settings variants configured.
    UIFactory variants(ui, templates, config, PanelContext{});
    variants.SpawnRoot();
    const std::shared_ptr<IGameSettingsUI> plain = variants.GetSettings();
    ASSERT_TRUE(plain);
    EXPECT_EQ(Fake(plain).Owner().Name(), "gameSettingsUI");
    // The open panel stays the one handed out; the switch counts from the next panel on.
    variants.SetDeveloperTools(true);
    // The slot still holds the plain panel, so the switch has no effect until that panel closes.
    EXPECT_EQ(variants.GetSettings(), plain);
    plain->Hide();
    const std::shared_ptr<IGameSettingsUI> debug = variants.GetSettings();
    ASSERT_TRUE(debug);
    EXPECT_EQ(Fake(debug).Owner().Name(), "debugGameSettingsUI");
    EXPECT_EQ(variants.GetSettings(), debug);
    debug->Hide();
    // Without a developer window template the request is logged and builds nothing.
    std::vector<std::string> warnings;
    // The sink collects warnings and anything more severe in a local vector; the previous sink is
    // kept so that it can be put back.
    Engine::Log::Sink previous = Engine::Log::SetSink([&](Engine::LogLevel level, std::string_view message) {
        if (level >= Engine::LogLevel::Warning)
            warnings.emplace_back(message);
    });
    const size_t children = variants.Root()->Transform().ChildCount();
    variants.GetDebugWindow();
    // Restored before the checks, because a failing ASSERT leaves the test at once and the sink
    // would then refer to a vector that no longer exists.
    Engine::Log::SetSink(std::move(previous));
    EXPECT_EQ(variants.Root()->Transform().ChildCount(), children);
    // Has to be an ASSERT, as the next line reads the first element.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("debugWindow"), std::string::npos) << warnings[0];
}

}  // namespace
}  // namespace GameUI
