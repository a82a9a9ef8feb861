/*
 * Plays the composed game through queued pointer and key input, one action at a time. Update binds
 * to the first game it is given, then queues something only when the script is idle: an answer to
 * a panel comes first, and otherwise, once the board is ready, a swipe from the plan, a turning
 * swipe or a restart. The completion handler counts levels and requests the quit. Quitting or a
 * failure stops new actions, while the script itself still advances with each Update.
 */
#include "Autoplayer.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include "game/core/helpers/StagePlanner.h"
#include "game/game_ui/panels/AdCard.h"

#include "ScriptPlayer.h"

namespace App {

namespace {

// Each entry is a quarter turn from the one before, so four unplanned swipes try both ways along
// both axes.
constexpr Engine::Vector2Int kTurn[] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};

}  // namespace

Autoplayer::Autoplayer(int64_t levels, bool accept, Engine::Input& input, Engine::IPlatform& platform)
    : _levels(levels), _accept(accept), _scripted(input), _platform(platform) {}

Autoplayer::~Autoplayer() {
    // The handler captures `this`, so it must not stay subscribed after destruction. The pointer
    // is null when no game was ever attached.
    if (_game)
        _game->LevelManager().LevelCompleted.Unsubscribe(_completedSubscription);
}

void Autoplayer::Attach(Installers::GameInstaller& game) {
    _game = &game;
    _completedSubscription = game.LevelManager().LevelCompleted.Subscribe([this] {
        // With two levels asked for, the second completion requests the quit; a third would still
        // be counted but not request it again.
        if (++_levelsCompleted >= _levels && !_quitting) {
            _quitting = true;
            _platform.RequestQuit();
        }
    });
}

bool Autoplayer::Ready(Installers::GameInstaller& game) const {
    return game.UIManager().IsRestartInteractable() && !game.EntitiesManager().IsSwiping() &&
           game.Input().Restrictions().empty();
}

void Autoplayer::Swipe(Engine::Vector2Int direction) {
    // Read for every swipe, so the drag starts at the centre of the current screen: (400, 300) for
    // 800 by 600.
    const Engine::Vector2Int size = _platform.ScreenSize();
    const Engine::Vector2 centre(static_cast<float>(size.x) * 0.5f, static_cast<float>(size.y) * 0.5f);
    const Engine::Vector2 to(centre.x + static_cast<float>(direction.x) * ScriptPlayer::kSwipePixels,
                             centre.y + static_cast<float>(direction.y) * ScriptPlayer::kSwipePixels);
    _scripted.Drag(centre, to, ScriptPlayer::kSwipeFrames);
    ++_swipes;
}

bool Autoplayer::Tap(const Engine::UI::UISystem& ui, std::initializer_list<const char*> paths) {
    for (const char* path : paths) {
        if (std::shared_ptr<Engine::GameObject> element = ui.FindVisible(path)) {
            // A visible element without a rectangle has no point to tap, so the next path is
            // tried.
            if (auto* rect = element->FindComponent<Engine::UI::RectTransform>()) {
                _scripted.Tap(rect->ScreenBounds().Center());
                return true;
            }
        }
    }
    return false;
}

bool Autoplayer::AnswerPanels(const Engine::UI::UISystem& ui) {
    // An advertisement: closed once it has run to its end.
    if (std::shared_ptr<Engine::GameObject> countdown = ui.FindVisible("adCard/countdown")) {
        // The countdown shows seconds while it runs, then a word in the player's language.
        const auto* text = countdown->FindComponent<Engine::UI::Text>();
        // "5" means still running and a word means over; missing or empty text counts as running.
        // The unsigned char matters because isdigit is undefined for negative values, which bytes
        // of translated text can be.
        const bool over = text != nullptr && !text->GetText().empty() &&
                          !std::all_of(text->GetText().begin(), text->GetText().end(),
                                       [](unsigned char c) { return std::isdigit(c); });
        if (over)
            Tap(ui, {"adCard/closeButton"});
        // Handled even while the countdown runs, so that Update does not swipe behind the card.
        return true;
    }
    // The rate-us popup: a player that only plays closes it without a rating.
    if (Tap(ui, {"rateUs/safeArea/card/closeButton"}))
        return true;
    // A boss introduction waits for a tap anywhere on it.
    if (ui.FindVisible("bossUI/uiHolder/bossBeginUI/tapToStart"))
        return Tap(ui, {"bossUI/uiHolder/bossBeginUI/description"});
    if (ui.FindVisible("rewardedPrompt/rewardButton")) {
        if (_accept)
            return Tap(ui, {"rewardedPrompt/rewardButton"});
        // "No, thanks" may come a moment after the offer; a prompt that never offers it takes a tap.
        if (Tap(ui, {"rewardedPrompt/closeButton"}))
            return true;
        // With a patience of 300, the first 299 passes only wait and the 300th goes on to tap the
        // prompt.
        if (++_promptWait < kPromptPatienceFrames)
            return true;
        _promptWait = 0;
        return Tap(ui, {"rewardedPrompt/tapToPlay", "rewardedPrompt/rewardButton"});
    }
    _promptWait = 0;
    if (_accept && _game && !_game->EntitiesManager().IsSwiping())
        return Tap(ui, {"skipButton/background"});
    return false;
}

void Autoplayer::Update(const Engine::FrameTime& time, Installers::GameInstaller* game,
                        const Engine::UI::UISystem* ui) {
    if (game && !_game)
        Attach(*game);
    // AnswerPanels stands last because it queues input: it must run only when all the other
    // conditions hold. The short wait after it keeps the script busy before the panels are looked
    // at again.
    if (_game && !_quitting && !_failure && _scripted.IsIdle() && ui != nullptr && AnswerPanels(*ui)) {
        _scripted.Wait(2);
    } else if (_game && !_quitting && !_failure && _scripted.IsIdle() && Ready(*_game)) {
        CoreMechanic::LevelManager& levels = _game->LevelManager();
        // `_board` starts at -1, so the first board counts as new.
        if (levels.BoardsSetUp() != _board) {
            // A new stage, or a restarted one: plan it from its start. A restart keeps the stage's count.
            const void* level = levels.CurrentLevel().get();
            // The level pointer serves only as an identity and is never dereferenced; the name
            // tells apart stages of the same level.
            if (level != _level || levels.CurrentStageGrid().Name() != _stageName)
                _swipes = 0;
            _level = level;
            _stageName = levels.CurrentStageGrid().Name();
            _board = levels.BoardsSetUp();
            _plan = CoreMechanic::StagePlanner::Plan(levels.CurrentStageGrid());
            _next = 0;
            _unplanned = 0;
            const auto& current = levels.CurrentLevel();
            Engine::Log::Info("autoplay: " + (current ? current->Name() : std::string("?")) + " stage " +
                              std::to_string(levels.CurrentStage()) + " of " +
                              std::to_string(current ? current->Grids().size() : 0) + ", " +
                              std::to_string(_plan.size()) + " swipes planned");
        }
        // Checked before queuing, so the 400th swipe is still made and the next ready pass fails
        // the run.
        if (_swipes >= kMaxSwipesPerStage) {
            _failure = "autoplay: stage " + levels.CurrentStageGrid().Name() + " not won after " +
                       std::to_string(_swipes) + " swipes";
            _platform.RequestQuit();
        } else if (_next < _plan.size()) {
            Swipe(_plan[_next++]);
        } else if (_unplanned >= kSwipesBeforeRestart) {
            // Comes after 60 turning swipes, which is 15 full rounds; clearing the count keeps the
            // next pass from pressing the key again.
            _scripted.PressKey(Engine::Key::R);
            _unplanned = 0;
        } else {
            Swipe(kTurn[_unplanned++ % 4]);
        }
    }
    // Runs even when nothing was queued, or after a failure, so a gesture already under way can
    // finish.
    _scripted.Update(time);
}

}  // namespace App
