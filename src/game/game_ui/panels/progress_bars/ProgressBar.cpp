/*
 * Walks the player through the maze node by node and keeps the special level's icon ahead of it.
 * Construct must run first, since it sets up the path and the configuration the other calls read.
 * SetTarget grows the path and places the icon; Next then advances and saves the node, and either
 * walks at once or scrolls first and walks when the scroll completes. Dropping nodes on the left
 * renumbers the path, so the stored indices shift with it.
 */
#include "game/game_ui/panels/progress_bars/ProgressBar.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TemplateRegistry.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/RectTransform.h"

#include "game/configs/Rewarded.h"
#include "game/core/helpers/RewardedLevelProvider.h"
#include "game/core/helpers/Stats.h"
#include "game/core/map/Level.h"
#include "game/game_ui/panels/Icon.h"
#include "game/game_ui/panels/IconsConfig.h"
#include "game/game_ui/panels/progress_bars/PlayerMazeIcon.h"
#include "game/services/Settings.h"
#include "game/themes/Theme.h"
#include "game/tools/RandomStates.h"

namespace GameUI::Panels {

using CoreMechanic::Map::LevelType;
using Engine::Vector2;

void ProgressBar::Construct(const PanelContext& context) {
    if (context.settings == nullptr || context.templates == nullptr || context.icons == nullptr)
        throw std::logic_error("ProgressBar needs the settings, the templates and the icons");
    Construct(*context.settings, *context.templates, *context.icons, context.rewardedProvider);
}

void ProgressBar::Construct(Services::Settings& settings, Engine::TemplateRegistry& templates,
                            const IconsConfig& icons, CoreMechanic::RewardedLevelProvider* rewardedProvider) {
    _icons = &icons;
    _rewardedProvider = rewardedProvider;
    // Zero scale hides the icon, and Move also reads it as the sign that the icon has yet to
    // appear.
    if (iconTransform != nullptr)
        iconTransform->Transform().SetLocalScale({0, 0, 0});
    const Point start = Init(settings, templates, false);
    _state = start.State;
    // A path starting at (0, 0) is new and leaves the player on node 0; any other start is a
    // resumed journey that needs further nodes before the player takes its place.
    if (!(start.Position == Engine::Vector2Int{0, 0}))
        GenerateAdditionalNodes();
    UpdatePositions();
}

void ProgressBar::GenerateAdditionalNodes() {
    _path.GenerateAdditionalNodes();
    _targetNode = 4;
    SetColoredTill(5);
    _specialNodeIndex = 4;
    const Vector2 at = GetWorldPosition(_targetNode);
    playerHolder->Transform().SetLocalPosition({at.x, at.y, 0});
}

void ProgressBar::SpawnNodes() {
    if (_path.Full())
        return;
    // The fade edge as a path coordinate: pixels from the centre, less the offset, over the scale.
    // A width of 1000, a fade of 0.2, an offset of -100 and a scale of 2 give (400 + 100) / 2 =
    // 250. Using the offset a scroll ends at makes the path cover the strip's final place.
    const float limit = ((1 - FadeArea()) * ScreenWidth() * 0.5f - TargetOffset()) / ScaleFactor();
    int remaining = MazePath::PositionsCount - _path.LastPosition();
    auto lastStart = [this] {
        // An empty path has no segment start to read, so a value far to the left stands in and
        // forces a first node.
        return _path.LastPosition() == 0 ? -1e30f
                                         : _path.Positions()[static_cast<size_t>(_path.LastPosition() - 1)].x;
    };
    while (lastStart() < limit && remaining > 0) {
        --remaining;
        SpawnNode();
    }
}

int ProgressBar::SpawnNodesCount(int target) {
    // The ring holds 32 segments: a target beyond it is shown as far as the ring reaches.
    const int n =
        std::min(target + 1 - _path.LastPosition(), MazePath::PositionsCount - _path.LastPosition());
    ProgressBarBase::SpawnNodes(std::max(n, 0));
    SpawnNodes();
    // The node just before the icon's: with the player on node 4 and a target of 3 this is 6, and
    // the icon stands on 7.
    return std::max(0, _targetNode + target - 1);
}

void ProgressBar::SetTarget(std::shared_ptr<const CoreMechanic::Map::Level> level, int target) {
    const std::shared_ptr<Themes::Theme>& theme = _settings->Theme();
    if (theme)
        ChangeColor(PaintColorOf(*theme), 0.1f);
    {
        Tools::RandomStateScope scope(_state);
        _specialNodeIndex = SpawnNodesCount(target);
    }
    SpawnIcon(level.get(), target);
    UpdatePositions();
}

void ProgressBar::SetRewarded(int target) {
    SetTarget(nullptr, target);
}

void ProgressBar::SpawnIcon(const CoreMechanic::Map::Level* level, int target) {
    // The old icon goes first, so each early return below leaves no icon in place.
    if (_icon)
        _icon->Destroy();
    _icon.reset();
    if (target <= 0 || iconTransform == nullptr || _templates == nullptr)
        return;
    AppearAtIndex(iconTransform, _targetNode + target);
    std::string name;
    bool colorable = false;
    if (level != nullptr && level->LevelType() != LevelType::BossMergeTarget &&
        level->LevelType() != LevelType::BossPaint) {
        name = (*_icons)[level->LevelType()];
    } else {
        colorable = true;
        if (level == nullptr) {
            std::shared_ptr<const Configs::Rewarded> pack =
                _rewardedProvider ? _rewardedProvider->Current() : nullptr;
            const std::shared_ptr<Themes::Theme>& theme =
                pack && pack->Theme() ? pack->Theme() : _settings->Theme();
            if (theme)
                name = theme->ui.mazeThemeIcon;
        } else if (level->LevelType() == LevelType::BossPaint) {
            name = (*_icons)(CoreMechanic::Entities::EntityTypes::BossPaint,
                             CoreMechanic::Stats::PaintBossesCompleted());
        } else {
            name = (*_icons)(CoreMechanic::Entities::EntityTypes::BossMergeTarget,
                             CoreMechanic::Stats::MergeBossesCompleted());
        }
    }
    // Levels without an icon (the plain and the sticky-boss specials) are announced by none.
    if (name.empty())
        return;
    _icon = _templates->TryInstantiate(name, &iconTransform->Transform());
    if (!_icon) {
        Engine::Log::Warning("no maze icon template named '" + name + "'");
        return;
    }
    if (colorable) {
        if (const std::shared_ptr<Icon> icon = _icon->GetComponentInChildren<Icon>(true))
            icon->SetColored(false);
    }
}

void ProgressBar::Next() {
    if (_targetNode + 1 >= _path.Count())
        throw std::out_of_range("the maze has no node after " + std::to_string(_targetNode));
    ++_targetNode;
    SaveState(_targetNode);
    // Where the player ends, at the offset a running scroll ends at.
    Vector2 targetPoint = PointToCoord(_targetNode);
    targetPoint.x += TargetOffset() / ScaleFactor();
    // Measured from the node just left, at the offset a scroll ends at, so a tween still running
    // on the player does not affect the choice.
    const float playerX = StripX(PointToCoord(_targetNode - 1).x + TargetOffset() / ScaleFactor());
    if (playerX > scrollAfter * ScreenWidth()) {
        {
            Tools::RandomStateScope scope(_state);
            SpawnNodes();
        }
        const auto& points = _path.Points();
        const int previousX = points[static_cast<size_t>(_targetNode - 1)].Position.x;
        const int newX = points[static_cast<size_t>(_targetNode)].Position.x;
        // A change of row leaves x equal and needs no scroll, so it falls through to the plain
        // move.
        if (previousX != newX) {
            // Negative, as the path moves left: two columns at 120 units give -240. The player's
            // goal shifts by the same amount.
            const float d = ppu * static_cast<float>(previousX - newX);
            targetPoint.x += d;
            const int n = DestroyExceededNodes();
            // Indices count from the path's left end: if 3 nodes are dropped, node 8 becomes node
            // 5.
            _targetNode -= n;
            _specialNodeIndex -= n;
            if (Player() != nullptr)
                Player()->OnScroll();
            // The player and the icon ride along with the path and so keep their nodes; the walk
            // waits for the end because it moves the player's transform too.
            Scroll(d, {iconTransform ? &iconTransform->Transform() : nullptr, &playerHolder->Transform()})
                .OnComplete([this, targetPoint] { Move(targetPoint); });
            // The scroll pulls the path's end in by the step: grow it again so no end shows.
            {
                Tools::RandomStateScope scope(_state);
                SpawnNodes();
            }
            UpdatePositions();
            return;
        }
    }
    UpdatePositions();
    Move(targetPoint);
}

void ProgressBar::Move(Vector2 targetPoint) {
    if (Player() != nullptr)
        Player()->OnMove(kMoveSeconds);
    Fill(kMoveSeconds);
    // An icon still at zero scale appears once its place is within the left 80% of the strip, for
    // example at pixel 800 or less of 1000.
    if (iconTransform != nullptr && iconTransform->Transform().LocalScale().x == 0 &&
        StripX(iconTransform->Transform().LocalPosition().x) <= ScreenWidth() * 0.8f)
        AppearAtIndex(iconTransform, _specialNodeIndex + 1);
    Engine::TweenRunner::Current()
        .LocalMove(playerHolder->Transform(), {targetPoint.x, targetPoint.y, 0}, kMoveSeconds)
        .SetLink(Owner());
    ScaleDown();
}

void ProgressBar::ScaleDown() {
    // The special index is one before the icon's node, so with 6 the icon stays until the player's
    // node is 7.
    if (_specialNodeIndex >= _targetNode || !_icon || _icon->IsDestroyed())
        return;
    // Taking the icon out of the member lets SpawnIcon create the next one while this one still
    // shrinks.
    std::shared_ptr<Engine::GameObject> icon = std::move(_icon);
    _icon.reset();
    Engine::TweenRunner::Current()
        .Scale(icon->Transform(), 0.0f, kMoveSeconds)
        .SetDelay(0.1f)
        .SetLink(*icon)
        .OnComplete([weak = std::weak_ptr<Engine::GameObject>(icon)] {
            if (const std::shared_ptr<Engine::GameObject> object = weak.lock())
                object->Destroy();
        });
}

}  // namespace GameUI::Panels
