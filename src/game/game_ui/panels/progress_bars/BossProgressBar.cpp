/*
 * Shows progress through a bonus series on a maze path, with particle emitters on the segments
 * still ahead. Construct must come first, as it takes the random state, the templates and the
 * theme subscription; SetTarget then copies the path from a main bar or spawns its own and places
 * the player, and each Next moves one node on. _targetNode ties these together: it is the player's
 * node and the first segment to get an emitter.
 */
#include "game/game_ui/panels/progress_bars/BossProgressBar.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TemplateRegistry.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIParticles.h"

#include "game/game_ui/panels/progress_bars/Maze.h"
#include "game/game_ui/panels/progress_bars/PlayerMazeIcon.h"
#include "game/services/Settings.h"
#include "game/themes/Theme.h"
#include "game/tools/RandomStates.h"

namespace GameUI::Panels {

using Engine::Vector2;

void BossProgressBar::Construct(const PanelContext& context) {
    if (context.settings == nullptr || context.templates == nullptr)
        throw std::logic_error("BossProgressBar needs the settings and the templates");
    Construct(*context.settings, *context.templates);
}

void BossProgressBar::Construct(Services::Settings& settings, Engine::TemplateRegistry& templates) {
    _particles.clear();
    _state = Init(settings, templates, true).State;
    _particlesSettings = &settings;
    _particlesSubscription = settings.ThemeChanged.Subscribe([this](const std::shared_ptr<Themes::Theme>&) {
        if (!Owner().IsDestroyed())
            SpawnParticles();
    });
    SpawnParticles();
}

void BossProgressBar::OnDestroy() {
    // The settings outlive the bar: a theme change after it has gone must not reach it.
    if (_particlesSettings != nullptr)
        _particlesSettings->ThemeChanged.Unsubscribe(_particlesSubscription);
    _particlesSettings = nullptr;
    ProgressBarBase::OnDestroy();
}

void BossProgressBar::SetTarget(int target, int completed, IProgressBar* progressBar) {
    if (_theme) {
        _color = PaintColorOf(*_theme);
        ChangeColor(_color, 0.1f);
    }
    target = std::clamp(target, 0, MazePath::PositionsCount - 1);
    completed = std::max(completed, 0);
    _targetNode = completed;
    SetColoredTill(static_cast<float>(completed + 1));
    if (progressBar != nullptr) {
        auto* parent = dynamic_cast<ProgressBarBase*>(progressBar);
        if (parent == nullptr)
            throw std::invalid_argument("a bonus bar overlays a maze bar only");
        // Node k of this bar is node start + k of the main one. With the main bar at node 7 and 2
        // levels completed, start is 5, and a target of 6 needs nodes 5 to 11, so the main path
        // must hold at least 12.
        const int start = parent->TargetNode() - completed;
        if (start < 0 || start + target >= parent->Path().Count())
            throw std::invalid_argument("the main bar lacks the nodes of the series");
        _parentBar = progressBar;
        // Scale, scroll threshold and offset are taken over as well, or the copied path would not
        // lie on the main one.
        SetPpu(parent->Ppu());
        scrollAfter = parent->scrollAfter;
        SetTargetOffset(parent->TargetOffset());
        _path.CopyFrom(parent->Path(), start, target);
    } else {
        _parentBar = nullptr;
        {
            Tools::RandomStateScope scope(_state);
            SpawnNodes(target + 1);
        }
        const auto& positions = _path.Positions();
        // From the first node to the newest one (the end of the ring's last segment).
        const float span = (positions[MazePath::PositionsCount - 1].z - positions[0].x) * ScaleFactor();
        // On a strip 1080 wide a span of 400 gives -200, which centres the path, and a span of 700
        // gives -270. Both rules give -270 at a span of 540, so there is no jump between them.
        SetTargetOffset(span < ScreenWidth() * 0.5f ? -span / 2 : -0.25f * ScreenWidth());
    }
    const Vector2 at = GetWorldPosition(std::min(_targetNode, _path.Count() - 1));
    playerHolder->Transform().SetLocalPosition({at.x, at.y, 0});
    UpdatePositions();
    SpawnParticles();
}

void BossProgressBar::Next() {
    // Tested before anything changes, the main bar included, so a refused step leaves the two bars
    // level.
    if (_targetNode + 1 >= _path.Count())
        throw std::out_of_range("the bonus series has no node after " + std::to_string(_targetNode));
    ++_targetNode;
    if (_parentBar != nullptr)
        _parentBar->Next();
    if (!_particles.empty()) {
        // SpawnParticles starts at the player's node, so the front emitter belongs to the segment
        // now being walked. It is stopped first and destroyed a second later, which gives the
        // sparks already in the air time to die out.
        std::shared_ptr<Engine::GameObject> nearest = _particles.front();
        _particles.erase(_particles.begin());
        for (const auto& system : nearest->GetComponentsInChildren<Engine::ParticleSystem>(true))
            system->Stop();
        // Held weakly, because the emitter may be gone before the second is over; the callback
        // then does nothing.
        std::weak_ptr<Engine::GameObject> weak = nearest;
        Engine::TweenRunner::Current().NewSequence().AppendInterval(1.0f).AppendCallback([weak] {
            if (const std::shared_ptr<Engine::GameObject> object = weak.lock())
                object->Destroy();
        });
    }
    Vector2 targetPoint = PointToCoord(_targetNode);
    targetPoint.x += TargetOffset() / ScaleFactor();
    const float playerX = StripX(PointToCoord(_targetNode - 1).x + TargetOffset() / ScaleFactor());
    const auto& points = _path.Points();
    const bool horizontal = points[static_cast<size_t>(_targetNode - 1)].Position.x !=
                            points[static_cast<size_t>(_targetNode)].Position.x;
    if (playerX > scrollAfter * ScreenWidth() && horizontal) {
        // Negative for a step to the right. With ppu 100 and a step from x 3 to 5, d is -200: path
        // and player slide 200 left, then the player walks to 500 - 200 = 300, where the previous
        // node was (offset left out). A vertical step has no width to scroll by.
        const float d = ppu * static_cast<float>(points[static_cast<size_t>(_targetNode - 1)].Position.x -
                                                 points[static_cast<size_t>(_targetNode)].Position.x);
        targetPoint.x += d;
        if (Player() != nullptr)
            Player()->OnScroll();
        Scroll(d, {&playerHolder->Transform(), particlesHolder ? &particlesHolder->Transform() : nullptr})
            .OnComplete([this, targetPoint] { Move(targetPoint); });
        return;
    }
    Move(targetPoint);
}

void BossProgressBar::Move(Vector2 targetPoint) {
    // Fill, icon and holder get the same duration, so that they finish together.
    Fill(kMoveSeconds);
    if (Player() != nullptr)
        Player()->OnMove(kMoveSeconds);
    Engine::TweenRunner::Current()
        .LocalMove(playerHolder->Transform(), {targetPoint.x, targetPoint.y, 0}, kMoveSeconds)
        .SetLink(Owner());
}

void BossProgressBar::SpawnParticles() {
    if (_settings == nullptr || !_settings->showParticlesOnMaze || particlesHolder == nullptr)
        return;
    for (const auto& particles : _particles)
        particles->Destroy();
    _particles.clear();
    if (!_theme || _theme->ui.effects.mazeParticles.empty() || _templates == nullptr)
        return;
    const float particlesScale = ScaleFactor() * 100.0f;
    const auto& points = _path.Points();
    for (int i = std::max(_targetNode, 0); i + 1 < _path.Count(); ++i) {
        const Engine::Vector2Int a = points[static_cast<size_t>(i)].Position;
        const Engine::Vector2Int b = points[static_cast<size_t>(i + 1)].Position;
        // Two nodes on the same grid point leave no segment to cover: the scaling below would have
        // neither width nor height.
        if (a == b)
            break;
        std::shared_ptr<Engine::GameObject> object =
            _templates->TryInstantiate(_theme->ui.effects.mazeParticles, &particlesHolder->Transform());
        if (!object)
            return;
        for (const auto& particles : object->GetComponentsInChildren<Engine::UI::UIParticles>(true))
            particles->SetScale(particlesScale);
        const Vector2 from = PointToCoord(i), to = PointToCoord(i + 1);
        const Vector2 middle = GetWorldPosition(Vector2{(from.x + to.x) * 0.5f, (from.y + to.y) * 0.5f});
        // The holder has moved with every scroll since it was placed.
        const float ridden = particlesHolder->Transform().LocalPosition().x;
        // If the holder has ridden to -200 and the segment's middle is at 150, the local x is 350,
        // which shows at 150.
        object->Transform().SetLocalPosition({middle.x - ridden, middle.y, 0});
        const float dx = static_cast<float>(b.x - a.x), dy = static_cast<float>(b.y - a.y);
        // The long side follows the grid length: with the default scales a step of 2 across gives
        // 2 by 0.2, and a step of 1 up or down gives 0.2 by 1.
        object->Transform().SetLocalScale(
            dx != 0 ? Engine::Vector3{scalePerWidth * std::abs(dx), scalePerThickness, 1}
                    : Engine::Vector3{scalePerThickness, scalePerWidth * std::abs(dy), 1});
        _particles.push_back(std::move(object));
    }
}

}  // namespace GameUI::Panels
