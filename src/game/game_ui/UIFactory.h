#pragma once
// The game's UI factory: builds every panel from its UI template (UITemplatesConfig), under the UI root
// (or, for the network prompt, on a canvas of its own), hands the new panel's components their
// collaborators (IPanelConstruct, with the PanelContext given here and this factory), and keeps one
// instance of each panel that may exist only once until it raises Closed.
//
// The root's canvas scales with the screen: its scale factor is the screen height / 2960 (the
// UI manager's ScaleFactor), so templates are laid out for a 2960-pixel-high screen. A panel whose
// template slot is empty (a panel the game does not ship yet) is answered with null, logged once.
//
// With the developer tools on, GetSettings builds the debugGameSettingsUI template (the settings panel
// with a button that opens the developer window) in place of gameSettingsUI.

#include <memory>
#include <set>
#include <string>

#include "engine/core/Event.h"
#include "engine/scene/GameObject.h"

#include "game/game_ui/IUIFactory.h"
#include "game/game_ui/PanelContext.h"
#include "game/game_ui/UITemplatesConfig.h"

namespace Engine {
class TemplateRegistry;
class Transform;
}  // namespace Engine
namespace Engine::UI {
class UISystem;
}

namespace GameUI {

class UIFactory : public IUIFactory {
public:
    // Canvas units per screen at scale factor 1: the height the templates are laid out for.
    static constexpr float kReferenceHeight = 2960.0f;

    // The UI system, registry and context's collaborators must outlive the factory.
    UIFactory(Engine::UI::UISystem& ui, Engine::TemplateRegistry& templates, UITemplatesConfig config,
              PanelContext context);
    ~UIFactory() override;
    UIFactory(const UIFactory&) = delete;
    UIFactory& operator=(const UIFactory&) = delete;

    // Whether GetSettings builds the developer variant (default off). Takes effect at the next panel.
    void SetDeveloperTools(bool on) { _developerTools = on; }

    Engine::UI::Canvas* Canvas() const override { return _canvas; }
    void SpawnRoot() override;

    std::shared_ptr<ITutorialUI> GetTutorial(Engine::Vector2Int swipe) override;
    std::shared_ptr<ILevelUI> GetLevelUI() override;
    std::shared_ptr<IGameSettingsUI> GetSettings() override;
    std::shared_ptr<IRateUsUI> GetRateUs() override;
    std::shared_ptr<IProgressBar> GetProgressBar() override;
    std::shared_ptr<IBossProgressBar> GetBossProgressBar() override;
    std::shared_ptr<IStageBar> GetStageBar() override;
    void GetDebugWindow() override;
    Engine::UI::UIParticles* GetWinParticles(std::string_view particlesTemplate) override;
    std::shared_ptr<ISkipButton> GetSkipButton() override;
    std::shared_ptr<IRewardedPrompt> GetRewardedPrompt() override;
    std::shared_ptr<IBossUI> GetBossUI() override;
    std::shared_ptr<INetworkPrompt> GetNetworkPrompt() override;

    // The root object (null before SpawnRoot) and the safe-area element under it.
    const std::shared_ptr<Engine::GameObject>& Root() const { return _root; }
    Engine::GameObject* SafeAreaObject() const { return _safeArea; }

private:
    // The panel's object, built under `parent`, named after its slot and constructed; null when the
    // slot is empty.
    std::shared_ptr<Engine::GameObject> Build(const std::string& templateName, const char* slot,
                                              Engine::Transform* parent);
    template <typename T>
    std::shared_ptr<T> BuildPanel(const std::string& templateName, const char* slot,
                                  Engine::Transform* parent);
    template <typename T>
    std::shared_ptr<T> Cached(std::shared_ptr<T>& cache, const std::string& templateName, const char* slot);
    // Clears `cache` when the panel closes (while it still holds that panel).
    template <typename T>
    void ClearOnClose(std::shared_ptr<T>& cache, const std::shared_ptr<T>& panel);
    void Construct(Engine::GameObject& object);
    Engine::Transform* RootTransform();

    Engine::UI::UISystem& _ui;
    Engine::TemplateRegistry& _templates;
    UITemplatesConfig _uiTemplatesConfig;
    PanelContext _context;
    bool _developerTools = false;

    Engine::UI::Canvas* _canvas = nullptr;
    std::shared_ptr<Engine::GameObject> _root;
    Engine::GameObject* _safeArea = nullptr;

    std::shared_ptr<ITutorialUI> _tutorial;
    std::shared_ptr<ILevelUI> _levelUI;
    std::shared_ptr<IGameSettingsUI> _settings;
    std::shared_ptr<ISkipButton> _skipButton;
    std::shared_ptr<IRewardedPrompt> _rewardedPrompt;
    std::shared_ptr<IStageBar> _stageBar;
    std::shared_ptr<IProgressBar> _progressBar;
    std::shared_ptr<IBossProgressBar> _bossProgressBar;
    std::shared_ptr<IBossUI> _bossUI;
    std::shared_ptr<INetworkPrompt> _networkPrompt;
    std::weak_ptr<Engine::GameObject> _winParticlesObject;
    Engine::UI::UIParticles* _winParticles = nullptr;

    // Closed subscriptions, dropped when the factory goes first.
    struct Subscription {
        std::weak_ptr<IPanel> panel;
        Engine::SubscriptionHandle handle;
    };
    std::vector<Subscription> _subscriptions;
    std::set<std::string> _reportedMissing;
};

}  // namespace GameUI
