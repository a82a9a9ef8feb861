/*
 * Builds a stage as scene objects and keeps the lists of what stands on the board in step. Build()
 * clears the board, sizes the platform and floor, lays out the cells, frames the camera and then
 * makes the entities, with the later steps relying on the size and cells set earlier. Pieces are
 * made by InstantiateEntity(), which files blocks and walls in their own lists and leaves the
 * entity list to its caller. A restart and an undo keep the standing walls, and theme and display
 * changes arrive through subscriptions held from construction to destruction.
 */
#include "game/core/map/LevelBuilder.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Quaternion.h"
#include "engine/scene/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TemplateRegistry.h"

#include "game/core/board/MathGate.h"
#include "game/themes/Theme.h"

namespace CoreMechanic::Map {

using Entities::EntityTypes;

namespace {

constexpr float kPi = 3.1415927f;
constexpr float kPortraitAngle = 60.0f;
constexpr float kLandscapeAngle = 32.20423f;
constexpr float kCameraTilt = -10.0f;
// The farthest the board may reach from the screen's centre, as a share of half its width: a window
// narrower than the framing allows for keeps a margin at the sides instead of cutting the board off.
constexpr float kMaxHalfWidthShare = 0.98f;

// Names a description for the log. A type with no text of its own is given by number, so an
// unknown type 99 in cell (2, 3) reads "kind 99 at (2, 3)".
std::string Describe(const EntityDescription& description) {
    std::string text(Entities::ToString(description.type));
    if (text.empty())
        text.append("kind ").append(std::to_string(static_cast<int32_t>(description.type)));
    return text.append(" at (")
        .append(std::to_string(description.position.x))
        .append(", ")
        .append(std::to_string(description.position.y))
        .append(")");
}

}  // namespace

LevelBuilder::LevelBuilder(Entities::IPool<Entities::Block>& blockPool,
                           Entities::IPool<Entities::Wall>& wallPool,
                           const Entities::EntitiesConfig& entitiesConfig, Services::Settings& settings,
                           const Configs::LevelsConfig& config, LevelObject& levelObject,
                           Engine::Camera& camera, const Engine::TemplateRegistry& templates)
    : _blockPool(&blockPool),
      _wallPool(&wallPool),
      _config(&config),
      _entitiesConfig(&entitiesConfig),
      _settings(&settings),
      _camera(&camera),
      _templates(&templates),
      _levelObject(&levelObject),
      _floorRenderer(&levelObject.FloorRenderer()) {
    // Both handlers capture this, so the subscriptions must not outlive the builder. The settings
    // are kept by pointer and used again in the destructor, so they have to live longer than the
    // builder does.
    _themeSubscription = settings.ThemeChanged.Subscribe(
        [this](std::shared_ptr<Themes::Theme> theme) { OnThemeChanged(theme); });
    _displaySubscription = settings.DisplayTypeChanged.Subscribe(
        [this](Services::NumbersDisplayType type) { OnDisplayTypeChanged(type); });
}

LevelBuilder::~LevelBuilder() {
    _settings->ThemeChanged.Unsubscribe(_themeSubscription);
    _settings->DisplayTypeChanged.Unsubscribe(_displaySubscription);
}

// Entities are parented to this transform, while Build() scales the one that LevelTransform()
// returns.
Engine::Transform& LevelBuilder::LevelHolder() const {
    return _levelObject->Transform();
}

Engine::Transform& LevelBuilder::LevelTransform() const {
    return _levelObject->PlatformTransform();
}

Engine::Transform& LevelBuilder::FloorTransform() const {
    return _levelObject->FloorTransform();
}

// ---------------------------------------------------------------------------------------------------
// Building.

void LevelBuilder::InitGrid(Engine::Vector2Int levelSize) {
    const int width = levelSize.x;
    const int height = levelSize.y;
    // Centres the cells on the origin: a width of 4 starts at -1.5 and ends at 1.5, a width of 5
    // runs from -2 to 2. The second index, y, runs along world forward, not up.
    const Engine::Vector3 base((1.0f - static_cast<float>(width)) * 0.5f, 0,
                               (1.0f - static_cast<float>(height)) * 0.5f);
    _grid = CellGrid(width, height);
    for (int x = 0; x < _grid.Width(); ++x) {
        for (int y = 0; y < _grid.Height(); ++y)
            _grid.At(x, y).Position = base + Engine::Vector3::Right() * static_cast<float>(x) +
                                      Engine::Vector3::Forward() * static_cast<float>(y);
    }
}

void LevelBuilder::RecalculateCamera() {
    Engine::Transform& camera = _camera->Transform();
    // Rotation and position start from fixed values on each call, so framing the board again does
    // not add a second tilt to the first.
    camera.SetRotation(Engine::Quaternion::Euler(90, 0, 0));
    float cells;
    float factor;
    float angle;
    // The longer side decides the distance, and a square board takes the horizontal settings.
    if (_levelSize.x < _levelSize.y) {
        cells = static_cast<float>(_levelSize.y);
        factor = _config->Vertical();
        angle = kPortraitAngle;
    } else {
        cells = static_cast<float>(_levelSize.x);
        factor = _config->Horizontal();
        angle = kLandscapeAngle;
    }
    // The product of factor and angle is in degrees, hence the conversion. A 4x6 board with a
    // factor of 0.5 gives 6 / tan(30 degrees), a height of about 10.4.
    const float distance = cells / std::tan(factor * angle * kPi / 180.0f);
    camera.SetPosition({0, distance, 0});
    // Tilt the view: turn position and orientation about the axis through the origin along world x.
    const Engine::Quaternion tilt = Engine::Quaternion::AngleAxis(kCameraTilt, Engine::Vector3::Right());
    // The camera looks straight down at the origin before this. Turning its position and its
    // rotation by the same amount keeps the origin in the middle of the view; turning only one
    // would slide the board off centre.
    camera.SetPosition(tilt * camera.Position());
    camera.SetRotation(tilt * camera.Rotation());
    // This projects the board through the camera, so it has to follow the final position and
    // rotation. The aspect is noted last, as the one this framing was made for.
    FitBoardWidth();
    _framedAspect = _camera->Aspect();
}

void LevelBuilder::KeepBoardInView() {
    // The zero check leaves the camera alone until a first framing has set a board size to work
    // with.
    if (_framedAspect != 0 && _camera->Aspect() != _framedAspect)
        RecalculateCamera();
}

void LevelBuilder::FitBoardWidth() {
    // The corners of the platform's rim, at the board's place under the camera. Backing off along the
    // line of sight by d moves every point's depth z to z + d and keeps its sideways offset, so the
    // offset on screen scales by z / (z + d).
    const float halfWidth = static_cast<float>(_levelSize.x) * 0.5f + LevelObject::kRim;
    const float halfDepth = static_cast<float>(_levelSize.y) * 0.5f + LevelObject::kRim;
    float backOff = 0;
    for (const float x : {-halfWidth, halfWidth}) {
        for (const float z : {-halfDepth, halfDepth}) {
            const Engine::Vector3 point = _camera->WorldToViewportPoint({x, 0, z});
            // The centre of the view is 0.5, so this is 0 in the middle and 1 at either side edge.
            const float share = std::abs(point.x - 0.5f) * 2.0f;
            // Corners behind the camera have no usable projection and are passed over. A corner
            // with share 1.47 at depth 10 asks for (1.5 - 1) * 10 = 5, and at depth 15 its share
            // is 1.47 * 10 / 15 = 0.98. The largest request wins, since it satisfies the other
            // corners too.
            if (point.z > 0 && share > kMaxHalfWidthShare)
                backOff = std::max(backOff, (share / kMaxHalfWidthShare - 1.0f) * point.z);
        }
    }
    if (backOff > 0) {
        Engine::Transform& camera = _camera->Transform();
        camera.SetPosition(camera.Position() - camera.Forward() * backOff);
    }
}

std::shared_ptr<Entities::Entity> LevelBuilder::InstantiateEntity(const EntityDescription& description,
                                                                  const CellGrid& grid,
                                                                  Engine::Vector3 offset) {
    // Stays null for walls and blocks, which come from their pools. The other kinds that get past
    // the switch must set it, because it is dereferenced further down; a new template kind needs
    // its own case here.
    const std::string* templateName = nullptr;
    switch (description.type) {
        case EntityTypes::Wall:
        case EntityTypes::Block:
            break;
        case EntityTypes::Magnet:
            templateName = &_entitiesConfig->MagnetTemplate();
            break;
        case EntityTypes::MovingWall:
            templateName = &_entitiesConfig->MovingWallTemplate();
            break;
        case EntityTypes::Lock:
            templateName = &_entitiesConfig->LockTemplate();
            break;
        case EntityTypes::Key:
            templateName = &_entitiesConfig->KeyTemplate();
            break;
        case EntityTypes::BossSticky:
            templateName = &_entitiesConfig->BossStickyTemplate();
            break;
        case EntityTypes::BossSleepy:
            templateName = &_entitiesConfig->BossSleepyTemplate();
            break;
        case EntityTypes::MathGate:
            templateName = &_entitiesConfig->MathGateTemplate();
            break;
        case EntityTypes::BossMergeTarget:
        case EntityTypes::BossPaint: {
            // Bosses that stand on no cell: not placed, not under the platform.
            const std::string& name = description.type == EntityTypes::BossMergeTarget
                                          ? _entitiesConfig->BossMergeTargetTemplate()
                                          : _entitiesConfig->BossPaintTemplate();
            auto boss = _templates->Instantiate(name)->GetComponent<Entities::Entity>();
            // The return comes before the bounds check, which would reject (-1, -1) on a board of
            // any size.
            boss->PositionInGrid = {-1, -1};
            return boss;
        }
        default:
            Engine::Log::Warning("Level builder: " + Describe(description) + " has no entity; skipped");
            return nullptr;
    }
    // A stage that did not pass validation can place pieces outside the board (validation drops only
    // those beyond the right and top edges); there is no cell to put them on.
    if (!grid.Contains(description.position)) {
        Engine::Log::Warning("Level builder: " + Describe(description) + " lies outside the " +
                             std::to_string(grid.Width()) + "x" + std::to_string(grid.Height()) +
                             " board; skipped");
        return nullptr;
    }

    std::shared_ptr<Entities::Entity> entity;
    std::shared_ptr<Entities::Block> block;
    std::shared_ptr<Entities::Wall> wall;
    if (description.type == EntityTypes::Block) {
        block = _blockPool->Get();
        entity = block;
    } else if (description.type == EntityTypes::Wall) {
        wall = _wallPool->Get();
        entity = wall;
    } else {
        entity = _templates->Instantiate(*templateName)->GetComponent<Entities::Entity>();
        // Recorded as a weak pointer, so that DestroyLeftovers() can still find the piece after it
        // has left the entity list without keeping it alive until then.
        _madeEntities.push_back(entity);
        if (description.type == EntityTypes::MathGate)
            static_cast<Entities::MathGate&>(*entity).SetValue(description.extraValue);
        // Pooled kinds are themed by their pools; the others take the theme's look here.
        if (_theme)
            entity->SetTheme(*_theme);
    }

    entity->PositionInGrid = description.position;
    Engine::Transform& transform = entity->Transform();
    transform.SetLocalPosition(offset + grid.At(description.position).Position);
    transform.SetParent(&_levelObject->Transform(), true);
    // Only the height is reset after parenting, which puts the piece at local height 0 under the
    // platform object and keeps the x and z that parenting gave it.
    Engine::Vector3 local = transform.LocalPosition();
    local.y = 0;
    transform.SetLocalPosition(local);

    // Blocks and walls join their own lists here, but the entity list is filled by the callers,
    // which differ in the order they need. A caller that drops the result would leave a block
    // listed in one place and not in the other.
    if (block)
        OnBlockSpawned(block, description.extraValue);
    if (wall)
        _walls.push_back(wall);
    return entity;
}

void LevelBuilder::OnBlockSpawned(const std::shared_ptr<Entities::Block>& block, int32_t value) {
    _blocks->push_back(block);
    block->ResetRig();
    block->SetValue(value);
}

// The two lists are handed out by shared pointer, while the grid is copied, so a later InitGrid()
// does not change the cells of a level already returned.
BuiltLevel LevelBuilder::Result(const LevelGrid& stage) const {
    return BuiltLevel{_blocks, _entities, _grid, stage.LevelType()};
}

// One texture repeat per cell: a 5x7 board gets a scale of (5, 7). The material is changed in
// place, so anything else that uses the same one sees the new scale.
void LevelBuilder::TileFloor(Engine::Material& material, bool tileAdditional) const {
    const Engine::Vector2 tiling(static_cast<float>(_levelSize.x), static_cast<float>(_levelSize.y));
    material.SetMainTextureScale(tiling);
    if (tileAdditional)
        material.SetTextureScale(Themes::Theme::AddTexProperty, tiling);
}

BuiltLevel LevelBuilder::Build(const LevelGrid& stage) {
    ClearLevel();
    // Cells are laid out around the origin, so the platform's present position is added to put the
    // pieces over it, with its height left out.
    Engine::Vector3 offset = _levelObject->Transform().Position();
    offset.y = 0;
    // Set before TileFloor() and RecalculateCamera(), which read the size from this field and
    // would otherwise work with the previous stage's.
    _levelSize = stage.Size();

    Engine::Transform& platform = _levelObject->PlatformTransform();
    platform.SetLocalScale(
        {static_cast<float>(_levelSize.x), platform.LocalScale().y, static_cast<float>(_levelSize.y)});
    // Puts the theme's floor back, replacing a paintable copy that an earlier stage may have left
    // on the renderer.
    _floorRenderer->SetSharedMaterial(_currentFloorMaterial);
    if (_currentFloorMaterial)
        TileFloor(*_currentFloorMaterial, _tileAdditionalFloorTexture);

    InitGrid(stage.Size());
    RecalculateCamera();
    for (const EntityDescription& description : stage.Entities()) {
        // Descriptions that yield no entity are skipped, so the list can be shorter than the
        // stage's own and positions in the two need not match.
        if (std::shared_ptr<Entities::Entity> entity = InstantiateEntity(description, _grid, offset))
            _entities->push_back(std::move(entity));
    }
    return Result(stage);
}

void LevelBuilder::ClearLevel() {
    // The loop runs over a copy, so it stays valid even if destroying an entity changes the live
    // list, and the copy keeps each entity alive until the loop is done.
    const Entities::EntityList entities = *_entities;
    for (const std::shared_ptr<Entities::Entity>& entity : entities)
        entity->Destroy();
    DestroyLeftovers();
    // The lists are emptied in place, not replaced, because returned BuiltLevels point to these
    // same objects.
    _entities->clear();
    _blocks->clear();
    _walls.clear();
}

// Called after the listed entities have been destroyed, so pieces from templates that were among
// them are recognised and not destroyed twice. Pooled blocks and walls are not recorded here and
// are left to the loops in the callers.
void LevelBuilder::DestroyLeftovers() {
    for (const std::weak_ptr<Entities::Entity>& made : _madeEntities) {
        const std::shared_ptr<Entities::Entity> entity = made.lock();
        if (entity && !entity->Owner().IsDestroyed())
            entity->Destroy();
    }
    _madeEntities.clear();
}

BuiltLevel LevelBuilder::RespawnEntities(const LevelGrid& stage, const BuiltLevel& builtLevel) {
    _grid = builtLevel.Grid;
    const Entities::EntityList entities = *_entities;
    for (const std::shared_ptr<Entities::Entity>& entity : entities) {
        // A wall is known by being in _walls, which also holds those added by SpawnWall().
        const bool isWall =
            std::any_of(_walls.begin(), _walls.end(),
                        [&](const std::shared_ptr<Entities::Wall>& wall) { return wall == entity; });
        if (!isWall)
            entity->Destroy();
    }
    DestroyLeftovers();
    _entities->clear();
    _blocks->clear();
    for (const EntityDescription& description : stage.Entities()) {
        if (description.type == EntityTypes::Wall)
            continue;
        if (std::shared_ptr<Entities::Entity> entity = InstantiateEntity(description, _grid, {}))
            _entities->push_back(std::move(entity));
    }
    // _walls was not cleared above, so the same wall objects go back into the list that was just
    // emptied.
    _entities->insert(_entities->end(), _walls.begin(), _walls.end());
    return Result(stage);
}

BuiltLevel LevelBuilder::RestoreEntities(const LevelGrid& board) {
    const Entities::EntityList entities = *_entities;
    for (const std::shared_ptr<Entities::Entity>& entity : entities) {
        if (entity->Type() != EntityTypes::Wall)
            entity->Destroy();
    }
    DestroyLeftovers();
    _entities->clear();
    _blocks->clear();
    for (const EntityDescription& description : board.Entities()) {
        if (description.type == EntityTypes::Wall) {
            // The snapshot's order is kept by putting the standing wall in at the point where its
            // description comes up: a block, a wall and a key come back in that order. A wall
            // description with no standing wall in its cell adds nothing.
            const auto wall = std::find_if(_walls.begin(), _walls.end(), [&](const auto& standing) {
                return standing->PositionInGrid == description.position;
            });
            if (wall != _walls.end())
                _entities->push_back(*wall);
            continue;
        }
        if (std::shared_ptr<Entities::Entity> entity = InstantiateEntity(description, _grid, {}))
            _entities->push_back(std::move(entity));
    }
    return Result(board);
}

std::shared_ptr<Entities::Block> LevelBuilder::SpawnBlock(Engine::Vector2Int position, int32_t value) {
    // InstantiateEntity() checks only that the cell is on the board, not whether something already
    // stands there, so choosing a free cell is up to the caller. It has also added the block to
    // the block list by now.
    auto entity = InstantiateEntity({EntityTypes::Block, position, value}, _grid, {});
    if (!entity)
        return nullptr;
    _entities->push_back(entity);
    entity->Show(_entitiesConfig->ShowDuration(), _entitiesConfig->ShowEase(), 0);
    return std::static_pointer_cast<Entities::Block>(entity);
}

std::shared_ptr<Entities::Wall> LevelBuilder::SpawnWall(Engine::Vector2Int position) {
    auto entity = InstantiateEntity({EntityTypes::Wall, position, 0}, _grid, {});
    if (!entity)
        return nullptr;
    _entities->push_back(entity);
    // The cast needs no check, since a description of type Wall is served from the wall pool
    // alone.
    return std::static_pointer_cast<Entities::Wall>(entity);
}

// ---------------------------------------------------------------------------------------------------
// Theme and display.

void LevelBuilder::OnThemeChanged(const std::shared_ptr<Themes::Theme>& theme) {
    // Stored even when null: the current look then stays, and template pieces made afterwards are
    // not themed.
    _theme = theme;
    if (!theme)
        return;
    _levelObject->PlatformRenderer().SetMesh(theme->platformMesh);
    for (const std::shared_ptr<Engine::MeshRenderer>& renderer : _levelObject->PlatformRenderers())
        renderer->SetSharedMaterial(theme->platformMaterial);
    _floorRenderer->SetSharedMaterial(theme->floorMaterial);
    _tileAdditionalFloorTexture = theme->tileAdditionalFloorTexture;
    // Kept for the next Build(), which assigns it to the floor again and tiles it to the new size.
    _currentFloorMaterial = theme->floorMaterial;
    if (_currentFloorMaterial)
        TileFloor(*_currentFloorMaterial, _tileAdditionalFloorTexture);
    const Entities::EntityList entities = *_entities;
    for (const std::shared_ptr<Entities::Entity>& entity : entities)
        entity->SetTheme(*theme);
}

void LevelBuilder::OnDisplayTypeChanged(Services::NumbersDisplayType numbersDisplayType) {
    const Entities::EntityList entities = *_entities;
    for (const std::shared_ptr<Entities::Entity>& entity : entities)
        entity->ChangeDisplayType(numbersDisplayType);
}

std::shared_ptr<Engine::Material> LevelBuilder::SetPaintableFloorMaterial() {
    if (!_theme || !_theme->paintableFloorMaterial)
        return nullptr;
    // A copy, so that painting the floor does not alter the theme's own material. Call this after
    // Build(), which sets the size used for tiling and puts the plain floor back; each call starts
    // from a fresh copy. Without a theme or a paintable material the floor is left as it was.
    auto material = std::make_shared<Engine::Material>(*_theme->paintableFloorMaterial);
    TileFloor(*material, _theme->tileAdditionalFloorTexture);
    _floorRenderer->SetSharedMaterial(material);
    return material;
}

}  // namespace CoreMechanic::Map
