// mergeway-tool simulate: plays a stage with a list of swipes through the game's own swipe engine on
// the headless platform and prints the resulting board as JSON.

#include <algorithm>
#include <cctype>
#include <exception>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Vector2Int.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TemplateRegistry.h"
#include "engine/tasks/Task.h"
#include "engine/tween/TweenRunner.h"

#include "game/configs/LevelsConfig.h"
#include "game/core/board/Block.h"
#include "game/core/board/BlockPool.h"
#include "game/core/board/EntitiesConfig.h"
#include "game/core/board/EntitiesManager.h"
#include "game/core/board/EntityTemplates.h"
#include "game/core/board/MathGate.h"
#include "game/core/board/WallPool.h"
#include "game/core/map/LevelBuilder.h"
#include "game/core/map/LevelFile.h"
#include "game/core/map/LevelFormatError.h"
#include "game/core/map/LevelGrid.h"
#include "game/core/map/LevelJson.h"
#include "game/core/map/LevelObject.h"
#include "game/effects/QuietEffectManager.h"
#include "game/services/QuietVibrate.h"
#include "game/services/Settings.h"
#include "game/sounds/QuietSoundPlayer.h"
#include "game/themes/Theme.h"

namespace Tool {

namespace {

using CoreMechanic::EntitiesManager;
using CoreMechanic::Entities::Entity;
using CoreMechanic::Entities::EntityTypes;
using CoreMechanic::Map::EntityDescription;
using CoreMechanic::Map::LevelGrid;
using Json = nlohmann::ordered_json;

constexpr const char* kHelp =
    R"(Usage: mergeway-tool simulate STAGE.json [--swipes DIRECTION[,DIRECTION...]]

Plays one stage with the given swipes, in order, through the game's swipe engine under the base rule
set (the stage is won when fewer than two blocks are left), and prints the board afterwards. Swipes
after the stage was won are ignored. DIRECTION is up, right, down or left (any letter case).

Input: a stage file, the stage form of the level files:
  {"size":{"x":4,"y":5},
   "entities":[{"type":"Block","position":{"x":0,"y":0},"extraValue":1},
               {"type":"Wall","position":{"x":1,"y":1}}],
   "tutorial":["Up","Left"],
   "difficulty":"Easy"}
Entity kinds: None, Wall, Block, Magnet, MovingWall, Lock, MathGate, BossMergeTarget, BossPaint,
BossSticky, BossSleepy, Key. extraValue is a block's value, a gate's number or a boss's target
(default 0). Every position must lie on the board (0 <= x < size.x, 0 <= y < size.y); the
merge-target and paint bosses stand on no cell and may have any position. Other members (derived
values, tutorial, difficulty) are read but play no part.

Output: one JSON object on stdout:
  {"size":[w,h],
   "entities":[{"type":"Block","position":[x,y],"value":v},...],
   "won":true|false,
   "swipes":[{"direction":"up","moved":true,"steps":3,"merges":1},...]}
entities are the board's entities in board-list order; value is a block's value, a gate's number, or
the description's extraValue for the other kinds; a boss that stands on no cell has position
[-1,-1]. Each played swipe reports whether anything moved, the number of cells moved and the
number of merges.

Exit status: 0 success; 1 the engine failed while playing; 2 bad usage, an unknown direction, or a
file that cannot be read, is not a stage, names an unknown kind or places an entity off the board.
)";

constexpr const char* kDirectionNames[] = {"up", "right", "down", "left"};

int Usage(const std::string& message) {
    std::cerr << "mergeway-tool simulate: " << message << "\n";
    return 2;
}

struct Options {
    std::string file;
    std::optional<std::string> swipes;
};

std::optional<int> ParseOptions(const std::vector<std::string>& args, Options& options) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << kHelp;
            return 0;
        }
        if (arg == "--swipes") {
            if (i + 1 >= args.size())
                return Usage("--swipes needs a list of directions (try 'mergeway-tool simulate --help')");
            options.swipes = args[++i];
        } else if (arg.rfind("--swipes=", 0) == 0) {
            options.swipes = arg.substr(9);
        } else if (arg.size() > 1 && arg[0] == '-') {
            return Usage("unknown option '" + arg + "' (try 'mergeway-tool simulate --help')");
        } else if (!options.file.empty()) {
            return Usage("one stage file at a time (try 'mergeway-tool simulate --help')");
        } else {
            options.file = arg;
        }
    }
    if (options.file.empty())
        return Usage("no stage file given (try 'mergeway-tool simulate --help')");
    return std::nullopt;
}

// The direction index (up, right, down, left) of each name in the list; an error for the first bad one.
std::optional<std::string> ParseSwipes(const std::string& list, std::vector<int>& swipes) {
    std::stringstream stream(list);
    std::string name;
    while (std::getline(stream, name, ',')) {
        std::string lower = name;
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        const auto* found = std::find(std::begin(kDirectionNames), std::end(kDirectionNames), lower);
        if (found == std::end(kDirectionNames))
            return "unknown direction '" + name + "' in --swipes (use up, right, down or left)";
        swipes.push_back(static_cast<int>(found - std::begin(kDirectionNames)));
    }
    if (!list.empty() && list.back() == ',')
        return std::string("an empty direction at the end of --swipes");
    return std::nullopt;
}

// Everything that stands on a cell must be on the board; the no-cell bosses are placed at (-1, -1).
std::optional<std::string> CheckPositions(const LevelGrid& stage) {
    const Engine::Vector2Int size = stage.Size();
    if (size.x < 1 || size.y < 1)
        return "size " + std::to_string(size.x) + "x" + std::to_string(size.y) + " holds no cell";
    const std::vector<EntityDescription>& entities = stage.Entities();
    for (size_t i = 0; i < entities.size(); ++i) {
        const EntityDescription& description = entities[i];
        if (description.type == EntityTypes::BossMergeTarget || description.type == EntityTypes::BossPaint)
            continue;
        const Engine::Vector2Int at = description.position;
        if (at.x >= 0 && at.y >= 0 && at.x < size.x && at.y < size.y)
            continue;
        return "entities[" + std::to_string(i) +
               "]: " + std::string(CoreMechanic::Entities::ToString(description.type)) + " at (" +
               std::to_string(at.x) + ", " + std::to_string(at.y) + ") lies off the " +
               std::to_string(size.x) + "x" + std::to_string(size.y) + " board";
    }
    return std::nullopt;
}

// The base rule set, counting what each swipe did.
class CountingRules : public EntitiesManager::Callbacks {
public:
    using Callbacks::Callbacks;

    void HandleMerge(Entity& penetrator, Entity& penetrated) override {
        ++merges;
        Callbacks::HandleMerge(penetrator, penetrated);
    }
    void OnBeforeSwipe() override {
        merges = 0;
        steps = 0;
    }
    bool OnStepped(int32_t iteration) override {
        steps = iteration;
        return Callbacks::OnStepped(iteration);
    }

    int32_t merges = 0;
    int32_t steps = 0;
};

// The game's board, headless: the real templates, pools, builder and swipe engine with quiet output,
// stepping as fast as the engine allows (each step of a swipe takes one frame).
class Simulation {
public:
    Simulation() {
        _config.SetTimePerCell(0);
        _config.SetMaxMoveTime(0);
        CoreMechanic::Entities::RegisterEntityTemplates(_templates, _config, _effects);
        CoreMechanic::Map::LevelObject::RegisterTemplate(_templates, "Platform");
        _camera = _scene.CreateGameObject("Main Camera")->AddComponent<Engine::Camera>();
        _levelObject = _templates.Instantiate("Platform")->GetComponent<CoreMechanic::Map::LevelObject>();
        _blockPool = std::make_unique<CoreMechanic::Entities::BlockPool>(_config, _settings, _effects, _scene,
                                                                         _templates);
        _wallPool =
            std::make_unique<CoreMechanic::Entities::WallPool>(_config, _settings, _scene, _templates);
        _builder = std::make_unique<CoreMechanic::Map::LevelBuilder>(
            *_blockPool, *_wallPool, _config, _settings, _levelsConfig, *_levelObject, *_camera, _templates);
        _manager = std::make_unique<EntitiesManager>(_config, _settings, nullptr, _vibrator, _sounds);
        _manager->LevelCompleted.Subscribe(
            [this](std::shared_ptr<CoreMechanic::Entities::Block>) { won = true; });
        _rules = std::make_unique<CountingRules>(*_manager);
        _platform = std::make_unique<Engine::HeadlessPlatform>();
        _platform->Loop().AddUpdateStep([this](const Engine::FrameTime& time) {
            _tweens.Tick(time.deltaTime, time.unscaledDeltaTime);
            _scene.Update(time.deltaTime);
        });
        _settings.SetTheme(_theme);
    }
    ~Simulation() { _platform.reset(); }

    void Start(const LevelGrid& stage) {
        _manager->InitLevel(_builder->Build(stage), *_rules);
        _manager->StartLevel();
        // What each placed entity was described with, for the kinds whose value the board does not keep.
        const std::vector<EntityDescription>& descriptions = stage.Entities();
        size_t next = 0;
        for (const std::shared_ptr<Entity>& entity : _manager->Entities()) {
            while (next < descriptions.size() && descriptions[next].type != entity->Type())
                ++next;
            if (next < descriptions.size())
                _extraValues[entity.get()] = descriptions[next++].extraValue;
        }
    }

    // Plays one swipe to its end; throws what the engine threw.
    Json Swipe(int direction) {
        Engine::Task<> swipe = _manager->OnSwipe(Engine::kDirections[direction]);
        const int frameLimit = (_manager->LevelSize().x + _manager->LevelSize().y + 4) * 4 + 60;
        if (!_platform->RunUntil([&] { return swipe.IsCompleted(); }, frameLimit))
            throw std::runtime_error("a swipe did not end");
        swipe.Result();
        Json result;
        result["direction"] = kDirectionNames[direction];
        result["moved"] = _rules->steps > 0;
        result["steps"] = _rules->steps;
        result["merges"] = _rules->merges;
        return result;
    }

    Json Board() const {
        Json entities = Json::array();
        for (const std::shared_ptr<Entity>& entity : _manager->Entities()) {
            Json item;
            item["type"] = std::string(CoreMechanic::Entities::ToString(entity->Type()));
            item["position"] = Json::array({entity->PositionInGrid.x, entity->PositionInGrid.y});
            if (entity->Type() == EntityTypes::Block)
                item["value"] = static_cast<const CoreMechanic::Entities::Block&>(*entity).Value();
            else if (entity->Type() == EntityTypes::MathGate)
                item["value"] = static_cast<const CoreMechanic::Entities::MathGate&>(*entity).Value();
            else if (auto it = _extraValues.find(entity.get()); it != _extraValues.end())
                item["value"] = it->second;
            else
                item["value"] = 0;
            entities.push_back(item);
        }
        return entities;
    }

    Engine::Vector2Int Size() const { return _manager->LevelSize(); }

    bool won = false;

private:
    CoreMechanic::Entities::EntitiesConfig _config;
    std::shared_ptr<Themes::Theme> _theme = std::make_shared<Themes::Theme>();
    Services::Settings _settings{_theme, Services::SettingsJson{}};
    Services::QuietVibrate _vibrator;
    Sounds::QuietSoundPlayer _sounds;
    Effects::QuietEffectManager _effects;
    Configs::LevelsConfig _levelsConfig;
    Engine::TweenRunner _tweens;
    Engine::TweenRunner::ScopedCurrent _currentTweens{_tweens};
    Engine::Scene _scene;
    Engine::TemplateRegistry _templates{_scene};
    std::shared_ptr<Engine::Camera> _camera;
    std::shared_ptr<CoreMechanic::Map::LevelObject> _levelObject;
    std::unique_ptr<CoreMechanic::Entities::BlockPool> _blockPool;
    std::unique_ptr<CoreMechanic::Entities::WallPool> _wallPool;
    std::unique_ptr<CoreMechanic::Map::LevelBuilder> _builder;
    std::unique_ptr<EntitiesManager> _manager;
    std::unique_ptr<CountingRules> _rules;
    std::map<const Entity*, int32_t> _extraValues;
    // Last: its scheduler shuts down first, while everything its tasks touch still exists.
    std::unique_ptr<Engine::HeadlessPlatform> _platform;
};

}  // namespace

int RunSimulate(const std::vector<std::string>& args) {
    Options options;
    if (std::optional<int> status = ParseOptions(args, options))
        return *status;

    std::vector<int> swipes;
    if (options.swipes) {
        if (std::optional<std::string> error = ParseSwipes(*options.swipes, swipes))
            return Usage(options.file + ": " + *error);
    }

    LevelGrid stage;
    try {
        Json json = CoreMechanic::Map::LevelFile::ReadJson(options.file);
        if (CoreMechanic::Map::LevelJson::IsLevelObject(json))
            return Usage(options.file + ": a level file; give one stage file");
        stage = CoreMechanic::Map::LevelJson::StageFromJson(json);
    } catch (const CoreMechanic::Map::LevelFormatError& error) {
        std::string message = error.what();
        if (message.rfind(options.file, 0) != 0)
            message = options.file + ": " + message;
        return Usage(message);
    } catch (const std::exception& error) {
        return Usage(options.file + ": " + error.what());
    }
    if (std::optional<std::string> error = CheckPositions(stage))
        return Usage(options.file + ": " + *error);

    const bool logEnabled = Engine::Log::Enabled();
    Engine::Log::SetEnabled(false);
    Json output;
    try {
        Simulation simulation;
        simulation.Start(stage);
        Json played = Json::array();
        for (int direction : swipes) {
            if (simulation.won)
                break;
            played.push_back(simulation.Swipe(direction));
        }
        output["size"] = Json::array({simulation.Size().x, simulation.Size().y});
        output["entities"] = simulation.Board();
        output["won"] = simulation.won;
        output["swipes"] = played;
    } catch (const std::exception& error) {
        Engine::Log::SetEnabled(logEnabled);
        std::cerr << "mergeway-tool simulate: " << options.file << ": the simulation failed: " << error.what()
                  << "\n";
        return 1;
    }
    Engine::Log::SetEnabled(logEnabled);
    std::cout << output.dump() << "\n";
    return 0;
}

}  // namespace Tool
