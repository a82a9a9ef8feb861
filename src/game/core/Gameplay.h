#pragma once
// The endless game loop: asks for 60 frames per second, sets the first theme with force (every theme
// listener hears it), then turn after turn plays the game mode of the current type, which answers with
// the type of the next turn, until the game's token fires. A cancelled turn is played again; any other
// error ends the loop with that error. When the settings demand a network connection, each hidden
// board starts a reachability check (at most one per 5 s of game time) that keeps the network prompt
// on screen until the connection is back.

#include <functional>
#include <limits>
#include <memory>

#include "engine/core/Event.h"
#include "engine/tasks/Cancellation.h"
#include "engine/tasks/Task.h"

#include "game/core/LevelManager.h"
#include "game/core/UIManager.h"
#include "game/core/game_modes/GameModeProvider.h"
#include "game/services/Settings.h"

namespace CoreMechanic {

class Gameplay {
public:
    static constexpr int kFrameRate = 60;
    static constexpr double kCheckInterval = 5.0;

    // Raised once, when the token of the running loop fires; themes restore shared materials on it.
    static Engine::Event<>& OnApplicationQuit();

    struct Platform {
        std::function<void(int)> setTargetFrameRate;
        // Seconds of game time since start-up.
        std::function<double()> gameTime;
        // True when the internet is reachable; without it no check runs.
        std::function<Engine::Task<bool>()> isInternetReachable;
    };

    Gameplay(GameModes::GameModeProvider& gameModeProvider, LevelManager& levelManager, UIManager& uiManager,
             Services::Settings& settings, Engine::CancellationToken ct, Platform platform);
    ~Gameplay();
    Gameplay(const Gameplay&) = delete;
    Gameplay& operator=(const Gameplay&) = delete;

    Engine::Task<> GameLoop(Engine::CancellationToken ct);
    Engine::Task<> GetConnection();

    GameModes::GameModeType NextGameModeType() const { return _gameModeType; }

    // What runs between two turns: told which mode's turn has just ended.
    using BetweenTurns = std::function<void(GameModes::GameModeType interrupted)>;
    // Ends the turn being played (its cancellation; a bonus offer on screen still waits for its
    // answer) and, once it has ended in any way and no board is being set up, runs `betweenTurns`;
    // the next turn is the default mode's, which hands over to the rewarded mode at a bonus slot. A
    // request made before an earlier one has run replaces it. False, and nothing is kept, while the
    // loop is not running (before it starts, after the game's token fired).
    bool InterruptTurn(BetweenTurns betweenTurns);
    bool HasPendingInterrupt() const { return static_cast<bool>(_betweenTurns); }

private:
    Engine::Task<> Retry(std::shared_ptr<GameUI::INetworkPrompt> prompt);

    GameModes::GameModeProvider& _gameModeProvider;
    LevelManager& _levelManager;
    UIManager& _uiManager;
    Services::Settings& _settings;
    Engine::CancellationToken _ct;
    Platform _platform;
    bool _hasInternetConnection = false;
    double _lastInternetRequest = std::numeric_limits<double>::lowest();
    GameModes::IGameMode* _gameMode = nullptr;
    GameModes::GameModeType _gameModeType = GameModes::GameModeType::Default;
    // The running turn's source; null between turns.
    Engine::CancellationSource* _turnCts = nullptr;
    bool _loopRunning = false;
    BetweenTurns _betweenTurns;
    Engine::CancellationRegistration _quitRegistration;
    Engine::SubscriptionHandle _hiddenSubscription;
};

}  // namespace CoreMechanic
