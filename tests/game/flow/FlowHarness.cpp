/*
 * Puts the level animator and level manager on top of the board harness and gathers UI calls,
 * theme animator calls and manager events in the one list `flow`, so a test can check their order
 * across all three sources. Game time passes only while frames run: RunUntil steps them one by
 * one, and WaitForPlay and PlayerSwipe are built on it. A typical test starts a level, waits for
 * play, swipes, and then reads `flow`, the store or the board.
 */
#include "game/flow/FlowHarness.h"

#include "engine/scene/Transform.h"

namespace FlowTests {

using CoreMechanic::Map::Level;
using CoreMechanic::Map::LevelGrid;

Engine::Task<> RecordingUI::OnBeforeNewLevel(std::shared_ptr<const Level> level, int completedStages,
                                             bool animate) {
    _log->push_back("ui.OnBeforeNewLevel " + level->Name() + " " + std::to_string(completedStages) +
                    (animate ? " animate" : ""));
    co_return;
}

Engine::Task<> RecordingUI::OnBeforeNewStage(const LevelGrid& stage) {
    (void)stage;
    _log->push_back("ui.OnBeforeNewStage");
    co_return;
}

void RecordingUI::OnStageStarted(const LevelGrid& stage) {
    (void)stage;
    _log->push_back("ui.OnStageStarted");
}

void RecordingUI::OnStageCompleted(const LevelGrid& stage) {
    (void)stage;
    _log->push_back("ui.OnStageCompleted");
}

Engine::Task<bool> RecordingUI::PromptSkip(Engine::CancellationToken ct) {
    ++skipPrompts;
    _log->push_back("ui.PromptSkip");
    // The prompt is counted and logged before this wait, so a test can see the offer while it is
    // still unanswered. It ends once the test sets skipAnswer, or through the token when the stage
    // is over.
    co_await Engine::WaitUntil([this] { return skipAnswer.has_value(); }, ct);
    co_return *skipAnswer;
}

Engine::Task<> RecordingThemeAnimator::AnimateWin(std::shared_ptr<CoreMechanic::Entities::Block> block,
                                                  CoreMechanic::Map::LevelType levelType) {
    (void)levelType;
    _log->push_back(std::string("theme.AnimateWin ") + (block ? "block" : "none"));
    // The log entry marks the start of the win animation; the delay makes the caller really wait
    // for its end.
    co_await Engine::Delay(0.1);
}

FlowHarness::FlowHarness() {
    levelsConfig.SetLevelObject(levelObject.get());
    // MakeLevel builds Easy levels, and the skip tests rely on those having an allowance of two
    // swipes.
    levelsConfig.SetSwipesTillReward(2, 3, 4, 5);
    // At 60 frames a second this pause lasts 3 frames. The animated hide test looks at the board
    // after 2 frames, so a shorter pause would break it.
    animations.animateDelay = 0.05f;
    animations.timeOut = 0.1f;
    animations.timeIn = 0.1f;
    animator = std::make_unique<CoreMechanic::LevelAnimator>(*builder, levelsConfig, animations, settings,
                                                             sounds, *camera, gameLifetime.Token());
    animator->OnThemeChanged(theme);
    levelManager = std::make_unique<CoreMechanic::LevelManager>(
        *manager, input, ui, *builder, *animator,
        [this](const LevelGrid& stage) -> CoreMechanic::EntitiesManager::Callbacks& {
            (void)stage;
            // Runs whenever the manager asks for a stage's rule set, which includes restarts. Each
            // stage gets the same recording callbacks.
            boardXAtBuild.push_back(levelObject->Transform().Position().x);
            return *callbacks;
        },
        levelsConfig, settings, store,
        [this](const Themes::Theme&) -> Themes::IThemeAnimator& { return themeAnimator; });
    // Keeps only the pointer to the name, so it must be given string literals, which outlive the
    // subscriptions.
    auto record = [this](const char* name) { return [this, name] { flow.push_back(name); }; };
    levelManager->LevelStarted.Subscribe(record("LevelStarted"));
    levelManager->LevelCompleted.Subscribe(record("LevelCompleted"));
    levelManager->Restarted.Subscribe(record("Restarted"));
    levelManager->LevelHidden.Subscribe(record("LevelHidden"));
    levelManager->AdPlaceReached.Subscribe(record("AdPlaceReached"));
    levelManager->StageStarted.Subscribe(
        [this](int stage) { flow.push_back("StageStarted " + std::to_string(stage)); });
    levelManager->StageCompleted.Subscribe(
        [this](int stage) { flow.push_back("StageCompleted " + std::to_string(stage)); });
}

FlowHarness::~FlowHarness() {
    // Waiting tasks are cancelled and the platform is dropped while the animator, the manager and
    // the recorders still exist, since members are destroyed only after this body.
    gameLifetime.Cancel();
    platform.reset();
}

std::shared_ptr<Level> FlowHarness::MakeLevel(const std::vector<std::string>& stages,
                                              const std::string& name) {
    std::vector<LevelGrid> grids;
    for (const std::string& text : stages)
        grids.push_back(Stage(text));
    auto level = std::make_shared<Level>(std::move(grids), CoreMechanic::Map::Difficulty::Easy, 7,
                                         CoreMechanic::Map::LevelType::Default);
    level->SetName(name);
    return level;
}

bool FlowHarness::RunUntil(const std::function<bool()>& condition, float seconds) {
    // Rounds down: 20 seconds give 1200 frames, and less than 1/60 second gives none, which leaves
    // just the check at the end.
    const int frames = static_cast<int>(seconds * 60);
    for (int i = 0; i < frames; ++i) {
        if (condition())
            return true;
        RunFrames(1);
    }
    // Counts a condition that came true in the very last frame.
    return condition();
}

bool FlowHarness::WaitForPlay(float seconds) {
    return RunUntil(
        [this] { return ui.restartInteractable && !manager->IsSwiping() && input.Restrictions().empty(); },
        seconds);
}

void FlowHarness::PlayerSwipe(Engine::Vector2Int direction) {
    input.Swiped.Raise(direction);
    // The result is dropped, so a board still moving after 10 seconds shows up only in the test's
    // next check.
    RunUntil([this] { return !manager->IsSwiping(); }, 10);
}

}  // namespace FlowTests
