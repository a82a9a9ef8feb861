#pragma once
// A whole board on the headless platform for scenario tests: the real entity templates, pools, level
// builder and swipe engine, with quiet haptics, sound and effects that record what they were asked for.
// Stages are written as text, one row per line from the top row down, cells separated by spaces:
//   .  empty     3  a block of value 3     #  wall       W  moving wall    K  key
//   L  lock      M  magnet                 +2 gate of 2  S  sticky boss    Z  sleepy boss
// Rows are separated by '/'; '&' puts several entities in one cell (4&+3: a block standing on a gate).
// Entities are listed in reading order (top row first, left to right, a cell's in their written order).

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Vector2Int.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TemplateRegistry.h"
#include "engine/tween/TweenRunner.h"

#include "game/configs/LevelsConfig.h"
#include "game/core/board/BlockPool.h"
#include "game/core/board/EntitiesConfig.h"
#include "game/core/board/EntitiesManager.h"
#include "game/core/board/WallPool.h"
#include "game/core/map/BuiltLevel.h"
#include "game/core/map/LevelBuilder.h"
#include "game/core/map/LevelGrid.h"
#include "game/core/map/LevelObject.h"
#include "game/effects/QuietEffectManager.h"
#include "game/game_input/IInput.h"
#include "game/services/QuietVibrate.h"
#include "game/services/Settings.h"
#include "game/sounds/QuietSoundPlayer.h"
#include "game/themes/Theme.h"

namespace BoardTests {

// The base rule set, writing down what the engine told it.
class RecordingCallbacks : public CoreMechanic::EntitiesManager::Callbacks {
public:
    explicit RecordingCallbacks(CoreMechanic::EntitiesManager& manager, std::vector<std::string>& log)
        : Callbacks(manager), _log(&log) {}

    void HandleMerge(CoreMechanic::Entities::Entity& penetrator,
                     CoreMechanic::Entities::Entity& penetrated) override;
    void OnStopped(CoreMechanic::Entities::Entity& entity) override;
    void OnBeforeSwipe() override;
    bool OnStepped(int32_t iteration) override;
    Engine::Task<> OnAfterSwipe() override;

    int32_t Merges = 0;     // in the current swipe
    int32_t LastStep = -1;  // the last iteration OnStepped heard in the current swipe
    int32_t AfterSwipeCalls = 0;

private:
    std::vector<std::string>* _log;
};

// Swipes raised by the test itself.
class FakeInput : public GameInput::IInput {
public:
    Engine::Camera* MainCamera() const override { return _camera; }
    void SetMainCamera(Engine::Camera* camera) override { _camera = camera; }
    RestrictionList& Restrictions() override { return _restrictions; }
    void AddRestriction(std::shared_ptr<GameInput::IInputRestriction> restriction) override {
        _restrictions.push_back(std::move(restriction));
    }
    bool HasInput() const override { return false; }
    Engine::Vector2 ScreenPosition() const override { return {}; }

private:
    Engine::Camera* _camera = nullptr;
    RestrictionList _restrictions;
};

// What one swipe did.
struct SwipeOutcome {
    bool moved = false;  // the after-swipe hook ran
    int32_t steps = 0;
    int32_t merges = 0;
};

class BoardHarness {
public:
    // The test pace: 0.05 s per cell (3 frames at 1/60 s), never shortened by maxMoveTime.
    static CoreMechanic::Entities::EntitiesConfig TestConfig();
    // Three block materials (red, green, blue), one clip per sound list, the "Merge" effect and the
    // "MoveTrail" trail.
    static std::shared_ptr<Themes::Theme> TestTheme();
    static CoreMechanic::Map::LevelGrid Stage(const std::string& text);

    explicit BoardHarness(CoreMechanic::Entities::EntitiesConfig entitiesConfig = TestConfig());
    ~BoardHarness();

    // Builds the stage and starts it under the recording base rule set.
    CoreMechanic::Map::BuiltLevel Play(const CoreMechanic::Map::LevelGrid& stage);
    CoreMechanic::Map::BuiltLevel Play(const std::string& text) { return Play(Stage(text)); }
    // Runs one swipe to its end (at most 10 s of frames) and reports it.
    SwipeOutcome Swipe(Engine::Vector2Int direction);
    // The board's entity list drawn in the stage notation.
    std::string Board() const;
    void RunFrames(int count) { platform->StepFrames(count); }
    void RunSeconds(float seconds);

    std::shared_ptr<Themes::Theme> theme = TestTheme();
    Services::Settings settings{theme, Services::SettingsJson{}};
    Services::QuietVibrate vibrator;
    Sounds::QuietSoundPlayer sounds;
    Effects::QuietEffectManager effects;
    Configs::LevelsConfig levelsConfig;
    CoreMechanic::Entities::EntitiesConfig config;

    Engine::TweenRunner tweens;
    Engine::TweenRunner::ScopedCurrent currentTweens{tweens};
    Engine::Scene scene;
    Engine::TemplateRegistry templates{scene};
    std::shared_ptr<Engine::Camera> camera;
    std::shared_ptr<CoreMechanic::Map::LevelObject> levelObject;

    std::unique_ptr<CoreMechanic::Entities::BlockPool> blockPool;
    std::unique_ptr<CoreMechanic::Entities::WallPool> wallPool;
    std::unique_ptr<CoreMechanic::Map::LevelBuilder> builder;
    FakeInput input;
    std::unique_ptr<CoreMechanic::EntitiesManager> manager;
    // Rule-set hooks and manager events in the order they happened.
    std::vector<std::string> log;
    std::unique_ptr<RecordingCallbacks> callbacks;
    // Declared last: its scheduler goes first, while everything its tasks touch still exists.
    std::unique_ptr<Engine::HeadlessPlatform> platform;
};

// "Block 3 (2, 0)", "Wall (1, 1)": an entity for logs and failure messages.
std::string Describe(const CoreMechanic::Entities::Entity& entity);

// The entries of the log that start with one of the prefixes, in order.
std::vector<std::string> Filter(const std::vector<std::string>& log,
                                const std::vector<std::string>& prefixes);

}  // namespace BoardTests
