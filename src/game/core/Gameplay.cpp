/*
 * Runs the turn loop: each turn plays one game mode, whose result names the mode of the next,
 * until the outer token is cancelled. InterruptTurn stores a callback and cancels the running
 * turn; the loop then waits for the board, runs the callback and goes on in the default mode.
 * Where a connection is required, hiding a level also starts a connection check that can lead to a
 * retry prompt.
 */
#include "game/core/Gameplay.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/tasks/Awaitables.h"

#include "game/core/helpers/RewardedLevelProvider.h"
#include "game/game_ui/INetworkPrompt.h"

namespace CoreMechanic {

Engine::Event<>& Gameplay::OnApplicationQuit() {
    static Engine::Event<> event;
    return event;
}

Gameplay::Gameplay(GameModes::GameModeProvider& gameModeProvider, LevelManager& levelManager,
                   UIManager& uiManager, Services::Settings& settings, Engine::CancellationToken ct,
                   Platform platform)
    : _gameModeProvider(gameModeProvider),
      _levelManager(levelManager),
      _uiManager(uiManager),
      _settings(settings),
      _ct(std::move(ct)),
      _platform(std::move(platform)) {}

Gameplay::~Gameplay() {
    // The LevelHidden handler captures this, so it has to be removed before the object goes away.
    _levelManager.LevelHidden.Unsubscribe(_hiddenSubscription);
}

Engine::Task<> Gameplay::GameLoop(Engine::CancellationToken ct) {
    _quitRegistration = ct.Register([] { OnApplicationQuit().Raise(); });
    if (_platform.setTargetFrameRate)
        _platform.setTargetFrameRate(kFrameRate);
    _gameModeType = GameModes::GameModeType::Default;
    _gameMode = &_gameModeProvider[_gameModeType];
    if (_settings.requireInternetConnection) {
        // GetConnection and Retry call isInternetReachable without testing it and rely on this
        // check.
        if (_platform.isInternetReachable)
            _hiddenSubscription = _levelManager.LevelHidden.Subscribe([this] { GetConnection().Forget(); });
        else
            Engine::Log::Warning("a network connection is required, but this build cannot check for one");
    }
    // A bonus offer comes first: the board goes off screen at once, so the next level slides in.
    if (_gameModeProvider.Default().IsCurrentRewarded() && !RewardedLevelProvider::IsActive())
        _levelManager.Hide(true, false).Forget();
    _uiManager.Init();
    _gameModeProvider.Default().SetTheme(_settings.Theme(), true, false);

    // Linked to the outer token, so one turn can be cancelled alone while cancelling ct stops the
    // turn as well.
    auto cts = std::make_unique<Engine::CancellationSource>(Engine::CancellationSource::CreateLinked(ct));
    _loopRunning = true;
    GameModes::GameModeType played = _gameModeType;
    while (!ct.IsCancellationRequested()) {
        if (_betweenTurns) {
            // The stage start of the ended turn runs on by itself; it finishes before anything changes.
            LevelManager* levelManager = &_levelManager;
            co_await Engine::WaitUntil([levelManager] { return !levelManager->IsChangingBoard(); }, ct);
            const BetweenTurns run = std::move(_betweenTurns);
            // Cleared before the call, so that if the callback itself leads to InterruptTurn, the
            // newly stored one is not wiped.
            _betweenTurns = {};
            // The callback gets the mode of the turn that just ended, not the next mode held in
            // _gameModeType.
            run(played);
            _gameModeType = GameModes::GameModeType::Default;
        }
        // A cancelled source stays cancelled, so the turn after an interruption needs a new one;
        // otherwise the source is reused.
        if (cts->IsCancellationRequested())
            cts = std::make_unique<Engine::CancellationSource>(Engine::CancellationSource::CreateLinked(ct));
        _gameMode = &_gameModeProvider[_gameModeType];
        played = _gameModeType;
        _turnCts = cts.get();
        try {
            _gameModeType = co_await _gameMode->Play(cts->Token());
        } catch (const Engine::OperationCanceledError&) {
            // Only the outer token ends the loop. If the turn alone was cancelled, the loop
            // carries on and picks up the stored callback on its next pass.
            if (ct.IsCancellationRequested()) {
                _turnCts = nullptr;
                break;
            }
        }
        _turnCts = nullptr;
        // Turns that end without playing (a hand-over between modes) never hold the frame.
        co_await Engine::NextFrame(ct);
    }
}

bool Gameplay::InterruptTurn(BetweenTurns betweenTurns) {
    if (!_loopRunning || _ct.IsCancellationRequested())
        return false;
    // A second call before the loop takes the callback replaces the first one.
    _betweenTurns = std::move(betweenTurns);
    if (_turnCts != nullptr)
        _turnCts->Cancel();
    return true;
}

Engine::Task<> Gameplay::GetConnection() {
    const double now = _platform.gameTime ? _platform.gameTime() : 0;
    // The interval counts from the end of the last check, since _lastInternetRequest is written
    // after the await.
    if (now < _lastInternetRequest + kCheckInterval)
        co_return;
    _hasInternetConnection = co_await _platform.isInternetReachable();
    _lastInternetRequest = _platform.gameTime ? _platform.gameTime() : 0;
    if (_hasInternetConnection)
        co_return;
    const std::shared_ptr<GameUI::INetworkPrompt> prompt = _uiManager.GetNetworkPrompt();
    if (!prompt)
        co_return;
    // The handler holds the prompt weakly, because a strong reference kept in the prompt's own
    // event would keep it alive.
    prompt->RetryClicked().Subscribe([this, prompt = std::weak_ptr<GameUI::INetworkPrompt>(prompt)] {
        if (auto shown = prompt.lock())
            Retry(shown).Forget();
    });
}

Engine::Task<> Gameplay::Retry(std::shared_ptr<GameUI::INetworkPrompt> prompt) {
    do {
        _hasInternetConnection = co_await _platform.isInternetReachable();
        // The delay follows every check, so it spaces out failed tries and also holds the prompt
        // briefly after a success.
        co_await Engine::Delay(1.0, _ct);
    } while (!_hasInternetConnection);
    prompt->SetStatus(true);
    prompt->Hide();
    _lastInternetRequest = _platform.gameTime ? _platform.gameTime() : 0;
}

}  // namespace CoreMechanic
