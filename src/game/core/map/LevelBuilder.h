#pragma once
// Turns one stage into scene objects on the board: the world position of every cell (one unit apart,
// the board centred on the platform), the platform and floor sized to the stage, the camera aimed so
// the whole board is in view, and one entity per description (blocks and walls from their pools,
// everything else from the entity templates). The builder's lists (Blocks, Walls, Entities) are live:
// the BuiltLevel it returns shares them, what it spawns during play is appended to them, and the next
// Build empties them. It also re-creates a stage's content on restart, themes the platform, floor and
// entities, and passes display-type changes on to the entities.

#include <memory>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Vector.h"
#include "engine/core/Vector2Int.h"
#include "engine/render/Material.h"

#include "game/configs/LevelsConfig.h"
#include "game/core/board/Block.h"
#include "game/core/board/BlockList.h"
#include "game/core/board/EntitiesConfig.h"
#include "game/core/board/EntityList.h"
#include "game/core/board/IPool.h"
#include "game/core/board/Wall.h"
#include "game/core/map/BuiltLevel.h"
#include "game/core/map/CellGrid.h"
#include "game/core/map/EntityDescription.h"
#include "game/core/map/LevelGrid.h"
#include "game/core/map/LevelObject.h"
#include "game/services/NumbersDisplayType.h"
#include "game/services/Settings.h"

namespace Engine {
class Camera;
class MeshRenderer;
class TemplateRegistry;
class Transform;
}  // namespace Engine

namespace CoreMechanic::Map {

class LevelBuilder {
public:
    using WallList = std::vector<std::shared_ptr<Entities::Wall>>;

    // `levelObject` is the platform instance (made once from the levels configuration's platform
    // template); `templates` makes the kinds that have no pool. The builder needs one theme
    // notification before its first Build.
    LevelBuilder(Entities::IPool<Entities::Block>& blockPool, Entities::IPool<Entities::Wall>& wallPool,
                 const Entities::EntitiesConfig& entitiesConfig, Services::Settings& settings,
                 const Configs::LevelsConfig& config, LevelObject& levelObject, Engine::Camera& camera,
                 const Engine::TemplateRegistry& templates);
    ~LevelBuilder();
    LevelBuilder(const LevelBuilder&) = delete;
    LevelBuilder& operator=(const LevelBuilder&) = delete;

    // Clears the board and builds the stage where the platform stands now.
    BuiltLevel Build(const LevelGrid& stage);
    // For a restart: re-creates every entity of the stage but the walls, which stay (and come last).
    BuiltLevel RespawnEntities(const LevelGrid& stage, const BuiltLevel& builtLevel);
    // For an undo: re-creates every entity of `board` (a snapshot of this stage's board, in board-list
    // order) but the walls, which stay and keep their places in the list (matched by cell).
    BuiltLevel RestoreEntities(const LevelGrid& board);
    // A block at a cell during play, shown with the configuration's show timing; null when the cell is
    // not on the board.
    std::shared_ptr<Entities::Block> SpawnBlock(Engine::Vector2Int position, int32_t value);
    // A wall at a cell during play; null when the cell is not on the board.
    std::shared_ptr<Entities::Wall> SpawnWall(Engine::Vector2Int position);
    // Gives the floor its own copy of the theme's paintable floor material, tiled to the board, and
    // returns it (the paint rules paint it).
    std::shared_ptr<Engine::Material> SetPaintableFloorMaterial();
    // Destroys every entity (pooled kinds go back to their pools) and empties the lists.
    void ClearLevel();

    // Steps of Build.
    void InitGrid(Engine::Vector2Int levelSize);
    void RecalculateCamera();
    // Frames the board again when the screen's shape has changed since it was framed (a resized
    // window); the game calls it once a frame.
    void KeepBoardInView();
    // The entity for one description at offset + its cell, under the platform; null for a kind that
    // has no entity and for a position off the board (both logged). The merge-target and paint bosses
    // stand on no cell: (-1, -1), not under the platform.
    std::shared_ptr<Entities::Entity> InstantiateEntity(const EntityDescription& description,
                                                        const CellGrid& grid, Engine::Vector3 offset);

    Entities::BlockList& Blocks() const { return *_blocks; }
    const WallList& Walls() const { return _walls; }
    Entities::EntityList& Entities() const { return *_entities; }
    const CellGrid& Grid() const { return _grid; }
    Engine::Vector2Int LevelSize() const { return _levelSize; }

    // The platform instance, which the level animator moves.
    Engine::Transform& LevelHolder() const;
    Engine::Transform& LevelTransform() const;
    Engine::Transform& FloorTransform() const;

private:
    void OnThemeChanged(const std::shared_ptr<Themes::Theme>& theme);
    void OnDisplayTypeChanged(Services::NumbersDisplayType numbersDisplayType);
    void OnBlockSpawned(const std::shared_ptr<Entities::Block>& block, int32_t value);
    void TileFloor(Engine::Material& material, bool tileAdditional) const;
    BuiltLevel Result(const LevelGrid& stage) const;
    void DestroyLeftovers();
    void FitBoardWidth();

    Entities::IPool<Entities::Block>* _blockPool;
    Entities::IPool<Entities::Wall>* _wallPool;
    const Configs::LevelsConfig* _config;
    const Entities::EntitiesConfig* _entitiesConfig;
    Services::Settings* _settings;
    Engine::Camera* _camera;
    // The camera's aspect when the board was last framed (0: not framed yet).
    float _framedAspect = 0;
    const Engine::TemplateRegistry* _templates;
    LevelObject* _levelObject;
    Engine::MeshRenderer* _floorRenderer;

    std::shared_ptr<Entities::BlockList> _blocks = std::make_shared<Entities::BlockList>();
    WallList _walls;
    std::shared_ptr<Entities::EntityList> _entities = std::make_shared<Entities::EntityList>();
    // Every piece made from a template for the board. A killed magnet leaves the lists but keeps its
    // object (its burst plays on); clearing or respawning the board destroys what is left of them, so
    // an endless run does not keep every used-up piece in the scene.
    std::vector<std::weak_ptr<Entities::Entity>> _madeEntities;
    CellGrid _grid;
    Engine::Vector2Int _levelSize;

    bool _tileAdditionalFloorTexture = false;
    std::shared_ptr<Engine::Material> _currentFloorMaterial;
    std::shared_ptr<Themes::Theme> _theme;

    Engine::SubscriptionHandle _themeSubscription;
    Engine::SubscriptionHandle _displaySubscription;
};

}  // namespace CoreMechanic::Map
