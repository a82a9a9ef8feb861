#pragma once
// --autoplay N: plays N levels by itself through the whole game, as a player would: it waits until the
// board takes swipes (the restart button enabled, nothing moving, no input lock), then drags the
// pointer across the screen for each swipe of the stage's plan (StagePlanner: the reference solution,
// turned and mirrored for a replayed copy, or a short search). A stage the plan does not win (a
// merge-target boss, whose blocks drop at random) is played by turning through the four directions,
// with a press of the restart key now and then. Once the N-th level is complete the game quits.
// A stage that takes more than kMaxSwipesPerStage swipes stops the run with an error.
//
// Offers the game makes during autoplay are answered with `accept`; the game shows none of its own
// panels for them yet, so there is nothing to tap (the bonus slots are passed over).

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Vector2Int.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/platform/FrameTime.h"
#include "engine/platform/IPlatform.h"

#include "game/installers/GameInstaller.h"

namespace App {

class Autoplayer {
public:
    static constexpr int kMaxSwipesPerStage = 400;
    // Unplanned swipes between two restarts.
    static constexpr int kSwipesBeforeRestart = 60;

    // Everything must outlive the player; the installer is the composed game.
    Autoplayer(int64_t levels, bool accept, Engine::Input& input, Engine::IPlatform& platform);
    ~Autoplayer();
    Autoplayer(const Autoplayer&) = delete;
    Autoplayer& operator=(const Autoplayer&) = delete;

    // Call once per frame in the input phase, after the Input's frame has begun; `game` is null until
    // the game is composed.
    void Update(const Engine::FrameTime& time, Installers::GameInstaller* game);

    int64_t LevelsCompleted() const { return _levelsCompleted; }
    // Why the run stopped early, if it did.
    const std::optional<std::string>& Failure() const { return _failure; }

private:
    void Attach(Installers::GameInstaller& game);
    bool Ready(Installers::GameInstaller& game) const;
    void Swipe(Engine::Vector2Int direction);

    int64_t _levels;
    bool _accept;
    Engine::ScriptedInput _scripted;
    Engine::IPlatform& _platform;
    Installers::GameInstaller* _game = nullptr;
    Engine::SubscriptionHandle _completedSubscription;

    int64_t _levelsCompleted = 0;
    int _board = -1;  // the level manager's board the plan is for
    const void* _level = nullptr;
    std::string _stageName;
    std::vector<Engine::Vector2Int> _plan;
    size_t _next = 0;
    int _swipes = 0;     // on this stage, restarts included
    int _unplanned = 0;  // since the last restart
    bool _quitting = false;
    std::optional<std::string> _failure;
};

}  // namespace App
