/*
 * Builds a whole board without a window, plays swipes on it and turns the result into text that
 * tests can compare. Stage reads the text notation into a grid, Play builds and starts the level,
 * Swipe runs frames until the move has ended, and Board writes the entities back in the same
 * notation. Events of the manager and of the recording callbacks go into one shared log, so their
 * order across both sources can be checked. A level has to be started with Play before it is
 * swiped.
 */
#include "BoardHarness.h"

#include <cmath>
#include <map>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "game/core/board/Block.h"
#include "game/core/board/EntityTemplates.h"
#include "game/core/board/MathGate.h"

namespace BoardTests {

using CoreMechanic::Entities::Block;
using CoreMechanic::Entities::Entity;
using CoreMechanic::Entities::EntityTypes;
using CoreMechanic::Map::EntityDescription;

// Puts the kind first and the grid cell last, with the value in between for blocks, so that a
// block of value 3 at the origin ends in "3 (0, 0)". The type check makes the cast valid.
std::string Describe(const Entity& entity) {
    std::string text(CoreMechanic::Entities::ToString(entity.Type()));
    if (entity.Type() == EntityTypes::Block)
        text += " " + std::to_string(static_cast<const Block&>(entity).Value());
    return text + " (" + std::to_string(entity.PositionInGrid.x) + ", " +
           std::to_string(entity.PositionInGrid.y) + ")";
}

// Keeps the entries that start with one of the prefixes, in log order. With no prefixes the result
// is empty.
std::vector<std::string> Filter(const std::vector<std::string>& log,
                                const std::vector<std::string>& prefixes) {
    std::vector<std::string> kept;
    for (const std::string& entry : log) {
        for (const std::string& prefix : prefixes) {
            // Searching backwards from position 0 can match at the very start alone, so this is a
            // test for "starts with".
            if (entry.rfind(prefix, 0) == 0) {
                kept.push_back(entry);
                // An entry that fits several prefixes is still kept once.
                break;
            }
        }
    }
    return kept;
}

void RecordingCallbacks::HandleMerge(Entity& penetrator, Entity& penetrated) {
    ++Merges;
    // Written before the base class handles the merge, so the entry shows the moving entity as it
    // was on contact and not its merged value.
    _log->push_back("Merge " + Describe(penetrator));
    Callbacks::HandleMerge(penetrator, penetrated);
}

void RecordingCallbacks::OnStopped(Entity& entity) {
    _log->push_back("Stopped " + Describe(entity));
}

void RecordingCallbacks::OnBeforeSwipe() {
    // Merges and LastStep describe a single swipe and start afresh here, with -1 meaning that no
    // step was taken. AfterSwipeCalls keeps counting, because Swipe compares it before and after.
    Merges = 0;
    LastStep = -1;
    _log->push_back("BeforeSwipe");
}

bool RecordingCallbacks::OnStepped(int32_t iteration) {
    LastStep = iteration;
    _log->push_back("Stepped " + std::to_string(iteration));
    return false;
}

Engine::Task<> RecordingCallbacks::OnAfterSwipe() {
    // Counted and logged before the base class is awaited, so the log shows when this stage began.
    // The swipe goes on once the base part has finished.
    ++AfterSwipeCalls;
    _log->push_back("AfterSwipe");
    co_await Callbacks::OnAfterSwipe();
}

CoreMechanic::Entities::EntitiesConfig BoardHarness::TestConfig() {
    // Tests depend on these times: the kill animation tests run 0.25 seconds, exactly
    // hideDuration, before they expect blocks to be gone.
    return CoreMechanic::Entities::EntitiesConfig::FromJson(
        {{"timePerCell", 0.05}, {"maxMoveTime", 10.0}, {"hideDuration", 0.25}, {"showDuration", 0.3}});
}

std::shared_ptr<Themes::Theme> BoardHarness::TestTheme() {
    auto theme = std::make_shared<Themes::Theme>();
    theme->name = "Test";
    theme->blockMeshes = {"BlockMesh"};
    theme->wallMeshes = {"WallMesh"};
    theme->platformMesh = "PlatformMesh";
    // The order matters to the block tests: value 1 is red, 2 green and 3 blue. Adding a colour
    // would also change at which value the materials repeat.
    const Engine::Color colors[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (const Engine::Color& color : colors) {
        auto material = std::make_shared<Engine::Material>("Block");
        material->SetMainColor(color);
        theme->blockMaterials.push_back(material);
    }
    theme->blockFont = "TestFont";
    theme->blockFontColor = Engine::Color(0.1f, 0.2f, 0.3f);
    theme->sounds.mergeSounds = {"merge"};
    theme->sounds.mathGateSounds = {"gate"};
    theme->sounds.lockSounds = {"lock"};
    theme->sounds.movementSounds = {"move"};
    theme->effects.mergeEffect = "Merge";
    // Blocks get their coloured trail through this name, and the trail colour test fails without
    // it.
    theme->effects.moveTrail = std::string(CoreMechanic::Entities::kMoveTrailTemplate);
    return theme;
}

// Rows are separated by "/" with the top row first, cells by spaces, and entities sharing a cell
// by "&". A dot is an empty cell, so "1 . / # +2" has two rows of two cells.
CoreMechanic::Map::LevelGrid BoardHarness::Stage(const std::string& text) {
    std::vector<std::vector<std::string>> rows;
    std::stringstream rowStream(text);
    std::string rowText;
    while (std::getline(rowStream, rowText, '/')) {
        std::stringstream cellStream(rowText);
        std::vector<std::string> cells;
        std::string cell;
        // Reading by words drops the spaces around the slashes and any repeated ones.
        while (cellStream >> cell)
            cells.push_back(cell);
        rows.push_back(cells);
    }
    const int height = static_cast<int>(rows.size());
    // The first row sets the width and the others must match it. An empty text gives a grid of 0 x
    // 0.
    const int width = rows.empty() ? 0 : static_cast<int>(rows[0].size());
    std::vector<EntityDescription> entities;
    for (int row = 0; row < height; ++row) {
        if (static_cast<int>(rows[row].size()) != width)
            throw std::invalid_argument("rows of different widths in \"" + text + "\"");
        // The text starts at the top while y grows upwards: with three rows, row 0 becomes y = 2.
        const int y = height - 1 - row;
        for (int x = 0; x < width; ++x) {
            std::stringstream entityStream(rows[row][x]);
            std::string token;
            while (std::getline(entityStream, token, '&')) {
                static const std::map<std::string, EntityTypes> kinds = {
                    {"#", EntityTypes::Wall},      {"W", EntityTypes::MovingWall},
                    {"K", EntityTypes::Key},       {"L", EntityTypes::Lock},
                    {"M", EntityTypes::Magnet},    {"S", EntityTypes::BossSticky},
                    {"Z", EntityTypes::BossSleepy}};
                if (token == ".")
                    continue;
                // Fixed letters are tried first, then "+" with the gate's number, and whatever
                // remains must be a block value. A token that does not start with a number makes
                // std::stoi throw, so a typing mistake in a stage ends the test.
                if (auto it = kinds.find(token); it != kinds.end())
                    entities.push_back({it->second, {x, y}, 0});
                else if (token[0] == '+')
                    entities.push_back({EntityTypes::MathGate, {x, y}, std::stoi(token.substr(1))});
                else
                    entities.push_back({EntityTypes::Block, {x, y}, std::stoi(token)});
            }
        }
    }
    return CoreMechanic::Map::LevelGrid({width, height}, entities);
}

BoardHarness::BoardHarness(CoreMechanic::Entities::EntitiesConfig entitiesConfig)
    : config(std::move(entitiesConfig)) {
    // Templates are registered before anything is instantiated; the platform object just below and
    // the pools made later draw on them.
    CoreMechanic::Entities::RegisterEntityTemplates(templates, config, effects);
    CoreMechanic::Map::LevelObject::RegisterTemplate(templates, "Platform");
    camera = scene.CreateGameObject("Main Camera")->AddComponent<Engine::Camera>();
    levelObject = templates.Instantiate("Platform")->GetComponent<CoreMechanic::Map::LevelObject>();

    blockPool =
        std::make_unique<CoreMechanic::Entities::BlockPool>(config, settings, effects, scene, templates);
    wallPool = std::make_unique<CoreMechanic::Entities::WallPool>(config, settings, scene, templates);
    // Created after the pools and the level object, since it is given references to them.
    builder = std::make_unique<CoreMechanic::Map::LevelBuilder>(
        *blockPool, *wallPool, config, settings, levelsConfig, *levelObject, *camera, templates);
    manager = std::make_unique<CoreMechanic::EntitiesManager>(config, settings, &input, vibrator, sounds);
    manager->MovementStarted.Subscribe([this] { log.push_back("MovementStarted"); });
    manager->ReadyToMove.Subscribe([this] { log.push_back("ReadyToMove"); });
    manager->MovementCompleted.Subscribe([this] { log.push_back("MovementCompleted"); });
    manager->LevelCompleted.Subscribe([this](std::shared_ptr<Block> block) {
        // The event can arrive without a block, which is logged as "none".
        log.push_back("LevelCompleted " + (block ? Describe(*block) : std::string("none")));
    });
    callbacks = std::make_unique<RecordingCallbacks>(*manager, log);

    platform = std::make_unique<Engine::HeadlessPlatform>();
    // On each frame the tweens advance first and the scene is updated after them. Nothing moves
    // unless frames are run, so tests control the time completely.
    platform->Loop().AddUpdateStep([this](const Engine::FrameTime& time) {
        tweens.Tick(time.deltaTime, time.unscaledDeltaTime);
        scene.Update(time.deltaTime);
    });
    // The theme reaches pools and builder the way the game loop starts: one forced notification.
    settings.SetTheme(theme);
}

BoardHarness::~BoardHarness() {
    // The loop's update step uses the tweens and the scene through this object, so the platform
    // goes first, while both still exist.
    platform.reset();
}

CoreMechanic::Map::BuiltLevel BoardHarness::Play(const CoreMechanic::Map::LevelGrid& stage) {
    CoreMechanic::Map::BuiltLevel level = builder->Build(stage);
    // The callbacks are handed over before the level starts, so the log covers it from the
    // beginning.
    manager->InitLevel(level, *callbacks);
    manager->StartLevel();
    return level;
}

SwipeOutcome BoardHarness::Swipe(Engine::Vector2Int direction) {
    // The counter runs over the whole life of the harness, so the old value is needed to tell
    // whether this swipe reached its final stage.
    const int32_t afterSwipeCalls = callbacks->AfterSwipeCalls;
    Engine::Task<> swipe = manager->OnSwipe(direction);
    // The swipe is a coroutine that needs frames to advance. The limit of 600 frames turns a swipe
    // that never ends into an exception instead of a hanging test.
    if (!platform->RunUntil([&] { return swipe.IsCompleted(); }, 600))
        throw std::runtime_error("the swipe did not end within 10 s");
    swipe.Result();
    // Step and merge counts are reset in OnBeforeSwipe, so they belong to the latest swipe that
    // got that far.
    return {callbacks->AfterSwipeCalls > afterSwipeCalls, callbacks->LastStep, callbacks->Merges};
}

void BoardHarness::RunSeconds(float seconds) {
    // Rounds up to whole frames so that at least the requested time passes: with a step of 0.02 s,
    // 0.25 s would take 13 frames.
    platform->StepFrames(static_cast<int>(std::ceil(seconds / platform->FixedStep())));
}

std::string BoardHarness::Board() const {
    const Engine::Vector2Int size = manager->LevelSize();
    // Starts with a dot in each cell, so cells without an entity need no further work.
    std::vector<std::vector<std::string>> cells(static_cast<size_t>(size.y),
                                                std::vector<std::string>(static_cast<size_t>(size.x), "."));
    for (const std::shared_ptr<Entity>& entity : manager->Entities()) {
        const Engine::Vector2Int at = entity->PositionInGrid;
        // Entities whose position lies outside the level are left out of the text.
        if (at.x < 0 || at.y < 0 || at.x >= size.x || at.y >= size.y)
            continue;
        std::string token;
        switch (entity->Type()) {
            case EntityTypes::Block:
                token = std::to_string(static_cast<const Block&>(*entity).Value());
                break;
            case EntityTypes::MathGate:
                token = "+" +
                        std::to_string(static_cast<const CoreMechanic::Entities::MathGate&>(*entity).Value());
                break;
            case EntityTypes::Wall:
                token = "#";
                break;
            case EntityTypes::MovingWall:
                token = "W";
                break;
            case EntityTypes::Key:
                token = "K";
                break;
            case EntityTypes::Lock:
                token = "L";
                break;
            case EntityTypes::Magnet:
                token = "M";
                break;
            case EntityTypes::BossSticky:
                token = "S";
                break;
            case EntityTypes::BossSleepy:
                token = "Z";
                break;
            default:
                // A kind without a letter of its own still shows up, so a comparison does not
                // overlook it.
                token = "?";
        }
        // Turns the rows round again, the reverse of Stage: the highest y goes into row 0.
        std::string& cell = cells[static_cast<size_t>(size.y - 1 - at.y)][static_cast<size_t>(at.x)];
        // Entities in the same cell are joined with "&" in the order of the manager's list, so
        // that order matters when a test compares stacked cells.
        cell = cell == "." ? token : cell + "&" + token;
    }
    std::string text;
    // Separators go between rows and cells but not at the ends, giving text such as ". 1 / . 10".
    for (size_t row = 0; row < cells.size(); ++row) {
        if (row > 0)
            text += " / ";
        for (size_t x = 0; x < cells[row].size(); ++x)
            text += (x > 0 ? " " : "") + cells[row][x];
    }
    return text;
}

}  // namespace BoardTests
