#pragma once
// --autoplay N: plays N levels by itself through the whole game, as a player would: it waits until the
// board takes swipes (the restart button enabled, nothing moving, no input lock), then drags the
// pointer across the screen for each swipe of the stage's plan (StagePlanner: the reference solution,
// turned and mirrored for a replayed copy, or the solver's fewest swipes). A stage the plan does not win (a
// merge-target boss, whose blocks drop at random) is played by turning through the four directions,
// with a press of the restart key now and then. Once the N-th level is complete the game quits.
// A stage that takes more than kMaxSwipesPerStage swipes stops the run with an error.
//
// Offers are answered by tapping the panel's button as a player would: the bonus prompt's reward
// button (accept) or its "No, thanks" (decline; where the prompt cannot be declined, anywhere on it),
// the skip button only when accepting; a boss introduction is tapped away. An advertisement card is closed
// once its countdown has run out.

#include <cstdint>
#include <initializer_list>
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
#include "engine/ui/UISystem.h"

#include "game/installers/GameInstaller.h"

namespace App {

class Autoplayer {
public:
    static constexpr int kMaxSwipesPerStage = 400;
    // Unplanned swipes between two restarts.
    static constexpr int kSwipesBeforeRestart = 60;
    // Frames a decline waits for the prompt's "No, thanks" before it taps the prompt anyway.
    static constexpr int kPromptPatienceFrames = 300;

    // Everything must outlive the player; the installer is the composed game.
    Autoplayer(int64_t levels, bool accept, Engine::Input& input, Engine::IPlatform& platform);
    ~Autoplayer();
    Autoplayer(const Autoplayer&) = delete;
    Autoplayer& operator=(const Autoplayer&) = delete;

    // Call once per frame in the input phase, after the Input's frame has begun; `game` is null until
    // the game is composed.
    void Update(const Engine::FrameTime& time, Installers::GameInstaller* game,
                const Engine::UI::UISystem* ui);

    int64_t LevelsCompleted() const { return _levelsCompleted; }
    // Why the run stopped early, if it did.
    const std::optional<std::string>& Failure() const { return _failure; }

private:
    void Attach(Installers::GameInstaller& game);
    bool Ready(Installers::GameInstaller& game) const;
    void Swipe(Engine::Vector2Int direction);
    // Taps the first visible element of `paths`; false when none is on screen.
    bool Tap(const Engine::UI::UISystem& ui, std::initializer_list<const char*> paths);
    // Answers what a panel on screen asks for; true when it did something.
    bool AnswerPanels(const Engine::UI::UISystem& ui);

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
    int _promptWait = 0;
    bool _quitting = false;
    std::optional<std::string> _failure;
};

}  // namespace App
