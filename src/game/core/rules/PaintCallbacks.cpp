/*
 * Keeps a map of painted cells and a mask image in step with the blocks as they spend their value
 * on the floor. Setup fills the map, the image and the colour value of each block; OnStepped then
 * paints cell by cell, and OnAfterSwipe ends the stage once no unpainted entry is left. Pixels are
 * changed in the image first and reach the floor only through Upload. The optional image also
 * tells whether a paint stage is on the board, so swipes, restarts and theme changes test it
 * before they paint.
 */
#include "game/core/rules/PaintCallbacks.h"

#include <algorithm>
#include <atomic>
#include <limits>

#include "engine/core/Quaternion.h"
#include "engine/render/Material.h"
#include "engine/render/TextureLibrary.h"
#include "engine/scene/Transform.h"

#include "game/core/board/Block.h"
#include "game/core/board/MathGate.h"
#include "game/core/board/MoveAnimator.h"
#include "game/core/map/LevelBuilder.h"
#include "game/effects/IEffectManager.h"
#include "game/services/Settings.h"
#include "game/themes/Theme.h"

namespace CoreMechanic {

namespace {

using Entities::Block;
using Entities::Entity;

// One pixel per cell, read exactly: no filtering between cells, no wrapping at the board's edge.
constexpr Engine::TextureSampling kMaskSampling{.nearest = true, .repeat = false, .mipmaps = false};

// The shared counter gives each instance its own name, PaintMask1, PaintMask2 and so on, so two
// rule sets never overwrite each other's mask in one library.
std::string NextTextureName() {
    static std::atomic<int> instances{0};
    return "PaintMask" + std::to_string(++instances);
}

// The sum is formed in 64 bits and then clamped, so the largest int32 plus 1 stays the largest
// instead of overflowing.
int32_t SaturatingAdd(int32_t value, int32_t increment) {
    const int64_t sum = static_cast<int64_t>(value) + increment;
    return static_cast<int32_t>(
        std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// The theme's block colour for a value, as block materials are picked: (value - 1) mod n, 0 when negative.
int32_t MaterialIndex(int32_t value, size_t count) {
    // The remainder keeps its sign in C++: with 5 materials, value 6 gives 0, while value 0 gives
    // -1 and is raised to 0 below.
    const int32_t index = (value - 1) % static_cast<int32_t>(count);
    return index < 0 ? 0 : index;
}

}  // namespace

PaintCallbacks::PaintCallbacks(EntitiesManager& manager, Map::LevelBuilder& levelBuilder,
                               Services::Settings& settings, Effects::IEffectManager& effectManager,
                               Engine::TextureLibrary& textures)
    : Callbacks(manager),
      _levelBuilder(&levelBuilder),
      _settings(&settings),
      _effectManager(&effectManager),
      _textures(&textures),
      _textureName(NextTextureName()),
      _theme(settings.Theme()) {
    // The handler captures this, so the subscription must end before the object does; the
    // destructor sees to that.
    _themeSubscription = settings.ThemeChanged.Subscribe(
        [this](std::shared_ptr<Themes::Theme> theme) { OnThemeChanged(theme); });
}

PaintCallbacks::~PaintCallbacks() {
    _settings->ThemeChanged.Unsubscribe(_themeSubscription);
    if (_texture)
        _textures->Unregister(_textureName);
}

// ---------------------------------------------------------------------------------------------------
// The map and its mask.

int32_t PaintCallbacks::CellIndex(Engine::Vector2Int cell) const {
    // Cells off the board give -1, which callers must test before indexing. On a board 3 wide,
    // cell (2, 1) gives 5.
    const Engine::Vector2Int size = LevelSize();
    if (cell.x < 0 || cell.y < 0 || cell.x >= size.x || cell.y >= size.y)
        return -1;
    return cell.y * size.x + cell.x;
}

void PaintCallbacks::SetPixel(int32_t index, Engine::Color color) {
    // On a 3 by 4 image, index 5 is cell (2, 1) and lands in column 2 of image row 4 - 1 - 1 = 2.
    // The image must exist here.
    const int32_t width = _texture->Width();
    // Image rows run from the top; the board's rows from the bottom (y up).
    _texture->SetPixel(index % width, _texture->Height() - 1 - index / width, color);
}

void PaintCallbacks::Upload() {
    _textures->Register(_textureName, *_texture, kMaskSampling);
}

void PaintCallbacks::BindToFloor() {
    if (std::shared_ptr<Engine::Material> material = _levelBuilder->SetPaintableFloorMaterial())
        material->SetTexture(MaskTex, _textureName);
}

std::vector<Engine::Color> PaintCallbacks::FillDefaults() {
    const Engine::Vector2Int size = LevelSize();
    std::vector<Engine::Color> colors(static_cast<size_t>(size.x * size.y), Engine::Color::Clear());
    _initialValues.emplace();
    _paintedAreas.assign(colors.size(), kUnpainted);
    for (const std::shared_ptr<Block>& block : Blocks()) {
        // A block off the board paints no cell but still gets its initial value below, since its
        // colour is needed wherever it stands.
        const int32_t index = CellIndex(block->PositionInGrid);
        if (index >= 0) {
            _paintedAreas[static_cast<size_t>(index)] = block->Value();
            colors[static_cast<size_t>(index)] = block->BlockColor();
        }
        (*_initialValues)[block.get()] = block->Value();
    }
    // Walls come after the blocks, so a wall's entry has the last word on its cell. Only the map
    // is changed; the returned colour of a wall cell stays clear.
    for (const std::shared_ptr<Entity>& entity : Entities()) {
        if (entity->Type() != Entities::EntityTypes::Wall)
            continue;
        if (const int32_t index = CellIndex(entity->PositionInGrid); index >= 0)
            _paintedAreas[static_cast<size_t>(index)] = kWall;
    }
    return colors;
}

void PaintCallbacks::InitPainting() {
    const Engine::Vector2Int size = LevelSize();
    _paintedAreas.assign(static_cast<size_t>(size.x * size.y), kUnpainted);
    // The image has to exist before the loop below, because SetPixel reads its width and height.
    _texture.emplace(size.x, size.y);
    const std::vector<Engine::Color> colors = FillDefaults();
    for (size_t i = 0; i < colors.size(); ++i)
        SetPixel(static_cast<int32_t>(i), colors[i]);
    Upload();
    BindToFloor();
}

void PaintCallbacks::OnBeforeNewLevel() {
    // Clears what an earlier stage may have left, so the first step isn't taken for a repeated
    // one.
    _iteration = -1;
    _repeatedStep = false;
    InitPainting();
}

Engine::Task<> PaintCallbacks::OnLevelRestarted() {
    if (_texture) {
        const std::vector<Engine::Color> colors = FillDefaults();
        for (size_t i = 0; i < colors.size(); ++i)
            SetPixel(static_cast<int32_t>(i), colors[i]);
        Upload();
        BindToFloor();
    }
    co_return;
}

void PaintCallbacks::OnLevelHidden() {
    // The library entry goes first, while the image still shows that there is one to remove.
    if (_texture)
        _textures->Unregister(_textureName);
    _texture.reset();
    _paintedAreas.clear();
    _initialValues.reset();
}

// ---------------------------------------------------------------------------------------------------
// Swipes.

int32_t PaintCallbacks::InitialValue(const Block& block) {
    // A block that was not on the board when the stage was set up keeps the colour it came with.
    auto [entry, added] = _initialValues->try_emplace(&block, block.Value());
    // try_emplace leaves an existing entry alone, so a value changed by painting or merging never
    // replaces the first one. The map itself must have been created by the caller's setup.
    return entry->second;
}

void PaintCallbacks::PlayStepEffect(Block& block) {
    if (!_theme)
        return;
    // The effect is turned about the vertical axis to match the swipe; up, or no direction at all,
    // keeps the angle 0.
    const Engine::Vector2Int direction = SwipeDirection();
    float angle = 0;
    if (direction == Engine::Vector2Int::Right())
        angle = 90;
    else if (direction == Engine::Vector2Int::Left())
        angle = -90;
    else if (direction == Engine::Vector2Int::Down())
        angle = -180;
    if (Effects::IEffectPlayer* player =
            _effectManager->PlayEffect(_theme->BossPaintStepEffect(), nullptr, block.Transform().Position(),
                                       Engine::Quaternion::Euler(0, angle, 0)))
        player->ChangeColor(block.BlockColor());
}

bool PaintCallbacks::OnStepped(int32_t iterations) {
    // The engine asks again for the same step after the collision pass that painting asked for.
    const bool repeatedStep = _repeatedStep && iterations == _iteration;
    // The flag serves one call only; it is set again at the end if this pass paints as well.
    _repeatedStep = false;
    _iteration = iterations;
    // A first step in which nothing moves paints nothing. The test also guarantees that the mover
    // list can be read below when the step is 0.
    if (iterations == 0 && (!SwipeMovingEntities || SwipeMovingEntities->empty()))
        return false;
    if (!_texture || !_initialValues)
        return false;

    bool painted = false;
    for (const std::shared_ptr<Block>& block : Blocks()) {
        if (block->Value() <= 0)
            continue;
        // The effects belong to the step, not to the extra collision pass that painting asked for.
        if (!repeatedStep) {
            // In step 0 a block about to move has its unchanged value set again instead of showing
            // a step effect; in later steps every block with paint left gets the effect.
            const bool startsMoving =
                _iteration == 0 && std::any_of(SwipeMovingEntities->begin(), SwipeMovingEntities->end(),
                                               [&](const auto& mover) { return mover.get() == block.get(); });
            if (startsMoving)
                block->SetValueWithoutNotify(block->Value(), true);
            else
                PlayStepEffect(*block);
        }
        // Anything but -1 is skipped, so a cell is paid for once, and walls and start cells cost
        // nothing. This also bounds the repeated passes, as each of them needs a newly painted
        // cell.
        const int32_t index = CellIndex(block->PositionInGrid);
        if (index < 0 || _paintedAreas[static_cast<size_t>(index)] != kUnpainted)
            continue;
        // The map stores the colour value, not the paint left: a block set up with 5 and now at 2
        // writes 5, and its own value drops to 1. At 0 it is passed over until a merge or gate
        // raises it.
        _paintedAreas[static_cast<size_t>(index)] = InitialValue(*block);
        block->SetValueWithoutNotify(block->Value() - 1, false);
        Vibrator().VibrateLight();
        if (_theme)
            SoundPlayer().Play(_theme->PaintSound(), 1.0f, true);
        SetPixel(index, block->BlockColor());
        painted = true;
    }
    // One upload covers all the cells painted in this pass.
    if (painted)
        Upload();
    // Painting changed values after this step's collisions were settled: settle them again, so a mover
    // let through towards a block of its old value stops in front of it.
    _repeatedStep = painted;
    return painted;
}

void PaintCallbacks::OnStopped(Entity& entity) {
    // Step 0 and the -1 between swipes are left out, so a block that stops without having got
    // beyond the first step shows no collision effect. The type test makes the cast below valid.
    if (_iteration <= 0 || entity.Type() != Entities::EntityTypes::Block || !_theme)
        return;
    auto& block = static_cast<Block&>(entity);
    if (Effects::IEffectPlayer* player =
            _effectManager->PlayEffect(_theme->BossPaintCollision(), nullptr, block.Transform().Position(),
                                       Engine::Quaternion::Identity()))
        player->ChangeColor(block.BlockColor());
}

// A merge adds 1 whatever the other block holds. The initial value isn't touched, so the block
// goes on painting in its old colour.
void PaintCallbacks::HandleMerge(Entity& penetrator, Entity&) {
    auto& block = static_cast<Block&>(penetrator);
    block.SetValueWithoutNotify(SaturatingAdd(block.Value(), 1), true);
}

// The gate's value is added to the paint left: 3 through a gate of 4 gives 7. A negative gate
// value takes paint away.
void PaintCallbacks::HandleMathGate(Entity& penetrator, Entity& penetrated) {
    auto& block = static_cast<Block&>(penetrator);
    block.SetValueWithoutNotify(
        SaturatingAdd(block.Value(), static_cast<Entities::MathGate&>(penetrated).Value()), true);
}

Engine::Task<> PaintCallbacks::OnAfterSwipe() {
    // The swipe is over, so a step 0 in the next one must not match the last step of this one.
    _iteration = -1;
    _repeatedStep = false;
    // Walls hold 0 and painted cells their colour value, so the absence of -1 is the whole winning
    // test; how much paint the blocks have left doesn't matter.
    if (_texture &&
        std::find(_paintedAreas.begin(), _paintedAreas.end(), kUnpainted) == _paintedAreas.end()) {
        Entities::BlockList& blocks = Blocks();
        // A board without blocks has no winner to report; it still ends.
        Manager().EndLevel(blocks.empty() ? nullptr : blocks[0]);
    }
    co_return;
}

std::vector<int32_t> PaintCallbacks::SaveState() const {
    std::vector<int32_t> state = _paintedAreas;
    for (const std::shared_ptr<Block>& block : Blocks()) {
        // The current value stands in for a block without a recorded one; being const, this method
        // reads the record and doesn't add to it.
        int32_t colour = block->Value();
        if (_initialValues) {
            if (auto found = _initialValues->find(block.get()); found != _initialValues->end())
                colour = found->second;
        }
        state.push_back(colour);
    }
    return state;
}

void PaintCallbacks::RestoreState(const std::vector<int32_t>& state) {
    const Entities::BlockList& blocks = Blocks();
    // The length must match the board: 9 cells and 2 blocks need 11 numbers. Otherwise nothing is
    // changed.
    if (!_texture || state.size() != _paintedAreas.size() + blocks.size())
        return;
    std::copy(state.begin(), state.begin() + static_cast<std::ptrdiff_t>(_paintedAreas.size()),
              _paintedAreas.begin());
    // The record is keyed by block address, so it is rebuilt for the blocks now on the board. They
    // must already stand in the list in the order they were saved in.
    _initialValues.emplace();
    for (size_t i = 0; i < blocks.size(); ++i)
        (*_initialValues)[blocks[i].get()] = state[_paintedAreas.size() + i];
    // The theme's colours repaint the painted cells and the blocks from the restored map and values.
    for (size_t i = 0; i < _paintedAreas.size(); ++i)
        SetPixel(static_cast<int32_t>(i), Engine::Color::Clear());
    if (_theme)
        OnThemeChanged(_theme);
    else
        Upload();
}

// ---------------------------------------------------------------------------------------------------
// Themes.

void PaintCallbacks::OnThemeChanged(const std::shared_ptr<Themes::Theme>& theme) {
    // The theme is kept even without a paint stage on the board, so the next stage starts with the
    // current one.
    _theme = theme;
    if (!theme || !_texture)
        return;
    const std::vector<std::shared_ptr<Engine::Material>>& materials = theme->blockMaterials;
    if (!materials.empty()) {
        for (size_t i = 0; i < _paintedAreas.size(); ++i) {
            const int32_t entry = _paintedAreas[i];
            // Unpainted cells are left alone, since their pixels are already clear.
            if (entry == kUnpainted)
                continue;
            const auto& material = materials[static_cast<size_t>(MaterialIndex(entry, materials.size()))];
            SetPixel(static_cast<int32_t>(i), material ? material->MainColor() : Engine::Color::White());
        }
    }
    // Done even when the theme has no block materials, because the floor still needs the mask
    // bound to its material.
    Upload();
    BindToFloor();
    if (!_initialValues || materials.empty())
        return;
    for (const std::shared_ptr<Block>& block : Blocks()) {
        // The colour follows the initial value, so a block set up with 5 and worn down to 2 still
        // takes the new theme's colour for 5.
        const std::shared_ptr<Engine::Material>& material =
            materials[static_cast<size_t>(MaterialIndex(InitialValue(*block), materials.size()))];
        if (Entities::MoveAnimator* model = block->Model())
            model->SetMaterial(material);
        if (Effects::MoveEffect* trail = block->GetMoveEffect(); trail && material)
            trail->ChangeColor(material->MainColor());
    }
}

}  // namespace CoreMechanic
