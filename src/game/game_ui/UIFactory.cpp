/*
 * Builds panels on demand from named templates and shares the open instance of most of them until
 * it closes. SpawnRoot must run first, because panels other than the network prompt hang under the
 * root. A typical request goes through Cached, BuildPanel and Build, which instantiates, names and
 * constructs the object; ClearOnClose then empties the cache slot when the panel raises Closed.
 * Subscriptions are recorded so the destructor can undo those of panels that outlive the factory.
 */
#include "game/game_ui/UIFactory.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/scene/TemplateRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIParticles.h"
#include "engine/ui/UISystem.h"

#include "game/game_ui/SafeArea.h"

namespace GameUI {

// The factory puts itself and the registry into its copy of the context, replacing whatever the
// caller set there, so constructed components can ask it for further panels.
UIFactory::UIFactory(Engine::UI::UISystem& ui, Engine::TemplateRegistry& templates, UITemplatesConfig config,
                     PanelContext context)
    : _ui(ui), _templates(templates), _uiTemplatesConfig(std::move(config)), _context(std::move(context)) {
    _context.uiFactory = this;
    _context.templates = &templates;
}

// The Closed callbacks refer to members of this factory, so they must be gone before those members
// are. A panel that has already died is skipped, as its weak pointer no longer locks.
UIFactory::~UIFactory() {
    for (const Subscription& subscription : _subscriptions) {
        if (const std::shared_ptr<IPanel> panel = subscription.panel.lock())
            panel->Closed().Unsubscribe(subscription.handle);
    }
}

void UIFactory::SpawnRoot() {
    if (_uiTemplatesConfig.Root().empty())
        throw std::logic_error("UIFactory: the UI templates name no root");
    _root = _templates.Instantiate(_uiTemplatesConfig.Root());
    // The raw pointer stays usable because _root holds the object that owns the canvas.
    _canvas = _root->GetComponentInChildren<Engine::UI::Canvas>(true).get();
    if (_canvas == nullptr)
        throw std::logic_error("UIFactory: the root template \"" + _uiTemplatesConfig.Root() +
                               "\" has no Canvas");
    _canvas->SetReferenceHeight(kReferenceHeight);
    _ui.AddCanvas(_root->GetComponentInChildren<Engine::UI::Canvas>(true));
    const std::shared_ptr<SafeArea> safeArea = _root->GetComponentInChildren<SafeArea>(true);
    // Without a SafeArea component the root itself stands in, so _safeArea is non-null after a
    // successful spawn and GetWinParticles can use it as a parent.
    _safeArea = safeArea ? &safeArea->Owner() : _root.get();
    // Construct comes last so that components calling back into the factory already find the
    // canvas, the root and the safe area set.
    Construct(*_root);
}

Engine::Transform* UIFactory::RootTransform() {
    if (!_root)
        throw std::logic_error("UIFactory: SpawnRoot must run before panels are made");
    return &_root->Transform();
}

void UIFactory::Construct(Engine::GameObject& object) {
    for (const std::shared_ptr<IPanelConstruct>& component :
         object.GetComponentsInChildren<IPanelConstruct>(true))
        component->Construct(_context);
}

std::shared_ptr<Engine::GameObject> UIFactory::Build(const std::string& templateName, const char* slot,
                                                     Engine::Transform* parent) {
    if (templateName.empty()) {
        // insert reports true just the first time, so a panel asked for repeatedly logs a single
        // warning.
        if (_reportedMissing.insert(slot).second)
            Engine::Log::Warning(std::string("no UI template for the ") + slot + " panel");
        return nullptr;
    }
    std::shared_ptr<Engine::GameObject> object = _templates.Instantiate(templateName, parent);
    // Scripts and tools find panels by their slot's name.
    object->SetName(slot);
    Construct(*object);
    return object;
}

template <typename T>
std::shared_ptr<T> UIFactory::BuildPanel(const std::string& templateName, const char* slot,
                                         Engine::Transform* parent) {
    const std::shared_ptr<Engine::GameObject> object = Build(templateName, slot, parent);
    if (!object)
        return nullptr;
    std::shared_ptr<T> panel = object->GetComponentInChildren<T>(true);
    if (!panel) {
        // The object is already in the scene by now, so it is destroyed before throwing rather
        // than left behind without an owner.
        object->Destroy();
        throw std::logic_error("UIFactory: the template \"" + templateName + "\" has no " + slot + " panel");
    }
    return panel;
}

// `cache` must be a member of this factory, since the callback keeps a reference to it beyond this
// call. The panel is captured as a raw pointer used for comparison alone, so the subscription does
// not keep it alive.
template <typename T>
void UIFactory::ClearOnClose(std::shared_ptr<T>& cache, const std::shared_ptr<T>& panel) {
    T* raw = panel.get();
    // Entries of panels that have died are dropped here, so the list does not grow with each panel
    // opened and closed.
    std::erase_if(_subscriptions, [](const Subscription& s) { return s.panel.expired(); });
    const Engine::SubscriptionHandle handle = panel->Closed().Subscribe([&cache, raw] {
        // The slot may hold another panel by now, as _progressBar does while the boss bar is up;
        // that one must stay.
        if (cache.get() == raw)
            cache.reset();
    });
    _subscriptions.push_back({panel, handle});
}

template <typename T>
std::shared_ptr<T> UIFactory::Cached(std::shared_ptr<T>& cache, const std::string& templateName,
                                     const char* slot) {
    if (cache)
        return cache;
    std::shared_ptr<T> panel = BuildPanel<T>(templateName, slot, RootTransform());
    if (!panel)
        return nullptr;
    cache = panel;
    ClearOnClose(cache, panel);
    return panel;
}

// Show runs on each call, also for a tutorial already open, so a new swipe replaces the one on
// display. Cached is not used because it would not tell a new panel from an old one.
std::shared_ptr<ITutorialUI> UIFactory::GetTutorial(Engine::Vector2Int swipe) {
    if (_tutorial) {
        _tutorial->Show(swipe);
        return _tutorial;
    }
    std::shared_ptr<ITutorialUI> panel =
        BuildPanel<ITutorialUI>(_uiTemplatesConfig.TutorialUI(), "tutorialUI", RootTransform());
    if (!panel)
        return nullptr;
    _tutorial = panel;
    panel->Show(swipe);
    ClearOnClose(_tutorial, panel);
    return panel;
}

std::shared_ptr<ILevelUI> UIFactory::GetLevelUI() {
    return Cached(_levelUI, _uiTemplatesConfig.LevelUI(), "levelUI");
}

std::shared_ptr<IGameSettingsUI> UIFactory::GetSettings() {
    // Both variants share the _settings slot, so switching the developer tools while a settings
    // panel is open still returns that open panel.
    if (_developerTools)
        return Cached(_settings, _uiTemplatesConfig.debugGameSettingsUI, "debugGameSettingsUI");
    return Cached(_settings, _uiTemplatesConfig.GameSettingsUI(), "gameSettingsUI");
}

std::shared_ptr<IStageBar> UIFactory::GetStageBar() {
    return Cached(_stageBar, _uiTemplatesConfig.StageBar(), "stageBar");
}

std::shared_ptr<ISkipButton> UIFactory::GetSkipButton() {
    return Cached(_skipButton, _uiTemplatesConfig.SkipButton(), "skipButton");
}

std::shared_ptr<IRewardedPrompt> UIFactory::GetRewardedPrompt() {
    return Cached(_rewardedPrompt, _uiTemplatesConfig.RewardedPrompt(), "rewardedPrompt");
}

std::shared_ptr<IBossUI> UIFactory::GetBossUI() {
    return Cached(_bossUI, _uiTemplatesConfig.BossUI(), "bossUI");
}

// Not cached: each call builds a new panel, and the caller gets its own instance.
std::shared_ptr<IRateUsUI> UIFactory::GetRateUs() {
    return BuildPanel<IRateUsUI>(_uiTemplatesConfig.RateUsUI(), "rateUs", RootTransform());
}

void UIFactory::GetDebugWindow() {
    Build(_uiTemplatesConfig.DebugWindowUI(), "debugWindow", RootTransform());
}

// While the boss bar is up it also stands in _progressBar, so callers asking for the ordinary bar
// drive the boss bar. The second check covers an empty _progressBar with the boss bar still open.
std::shared_ptr<IProgressBar> UIFactory::GetProgressBar() {
    if (_progressBar)
        return _progressBar;
    if (_bossProgressBar)
        return _bossProgressBar;
    return Cached(_progressBar, _uiTemplatesConfig.ProgressBar(), "progressBar");
}

// Puts the boss bar in place of the main bar and restores the main bar afterwards. With main bar M
// open, `current` holds M and _progressBar becomes boss bar B. If B closes first, _progressBar
// returns to M; if M closes first, `current` is emptied and closing B leaves _progressBar empty.
std::shared_ptr<IBossProgressBar> UIFactory::GetBossProgressBar() {
    if (_bossProgressBar)
        return _bossProgressBar;
    std::shared_ptr<IBossProgressBar> bar = BuildPanel<IBossProgressBar>(_uiTemplatesConfig.BossProgressBar(),
                                                                         "bossProgressBar", RootTransform());
    if (!bar)
        return nullptr;
    _bossProgressBar = bar;
    // The main bar of this moment comes back when the bonus bar closes, unless it closed meanwhile.
    auto current = std::make_shared<std::shared_ptr<IProgressBar>>(_progressBar);
    // M's own ClearOnClose callback cannot do this job: it looks at _progressBar, which holds the
    // boss bar by then.
    if (*current) {
        IProgressBar* main = current->get();
        const Engine::SubscriptionHandle handle = (*current)->Closed().Subscribe([current, main] {
            if (current->get() == main)
                current->reset();
        });
        _subscriptions.push_back({*current, handle});
    }
    IBossProgressBar* raw = bar.get();
    const Engine::SubscriptionHandle handle = bar->Closed().Subscribe([this, current, raw] {
        if (*current)
            _progressBar = *current;
        else if (_progressBar.get() == raw)
            _progressBar.reset();
        if (_bossProgressBar.get() == raw)
            _bossProgressBar.reset();
    });
    _subscriptions.push_back({bar, handle});
    _progressBar = bar;
    return bar;
}

std::shared_ptr<INetworkPrompt> UIFactory::GetNetworkPrompt() {
    if (_networkPrompt)
        return _networkPrompt;
    std::shared_ptr<INetworkPrompt> prompt =
        BuildPanel<INetworkPrompt>(_uiTemplatesConfig.NetworkPrompt(), "networkPrompt", nullptr);
    if (!prompt)
        return nullptr;
    Engine::GameObject& object = dynamic_cast<Engine::Component&>(*prompt).Owner();
    // The prompt component may sit below the top of its template, while the canvas is searched for
    // from the top, so the parents are climbed first.
    Engine::GameObject* top = &object;
    while (top->Parent() != nullptr)
        top = top->Parent();
    if (const std::shared_ptr<Engine::UI::Canvas> canvas =
            top->GetComponentInChildren<Engine::UI::Canvas>(true)) {
        canvas->SetReferenceHeight(kReferenceHeight);
        // Its elements are named from the panel down, as those of the panels under the root.
        canvas->SetNamedInPaths(true);
        _ui.AddCanvas(canvas);
    }
    _networkPrompt = prompt;
    ClearOnClose(_networkPrompt, prompt);
    return prompt;
}

// An empty name asks for the particles made last, or null if there are none. A non-empty name
// destroys those and builds new ones under the safe area, so one set exists at a time.
Engine::UI::UIParticles* UIFactory::GetWinParticles(std::string_view particlesTemplate) {
    if (particlesTemplate.empty())
        return _winParticles;
    if (const std::shared_ptr<Engine::GameObject> previous = _winParticlesObject.lock())
        previous->Destroy();
    // Cleared before anything below can fail, so a later call with an empty name does not return
    // the destroyed particles.
    _winParticles = nullptr;
    _winParticlesObject.reset();
    if (!_root)
        throw std::logic_error("UIFactory: SpawnRoot must run before panels are made");
    std::shared_ptr<Engine::GameObject> object =
        _templates.TryInstantiate(particlesTemplate, &_safeArea->Transform());
    if (!object) {
        if (_reportedMissing.insert(std::string(particlesTemplate)).second)
            Engine::Log::Warning("no UI particle template named '" + std::string(particlesTemplate) + "'");
        return nullptr;
    }
    Construct(*object);
    // A canvas scale factor of 0.5 gives a particle scale of 50.
    const float particlesScale = _canvas->ScaleFactor() * 100.0f;
    for (const auto& particles : object->GetComponentsInChildren<Engine::UI::UIParticles>(true))
        particles->SetScale(particlesScale);
    _winParticlesObject = object;
    _winParticles = object->GetComponentInChildren<Engine::UI::UIParticles>(true).get();
    return _winParticles;
}

}  // namespace GameUI
