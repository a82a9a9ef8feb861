/*
 * Keeps one maze strip in step: a path of nodes in local units, a pixel offset that scrolls it,
 * and the bar's material copy, which mirrors the offset, painted part and colour held here. Init
 * has to come first, because it restores the path, subscribes to theme changes and, through
 * OnThemeChanged, makes the material and player icon. Derived bars then advance with Scroll and
 * Fill, trim the left end with DestroyExceededNodes and store the journey with SaveState. The
 * setters store a value before passing it on, so a theme change can replay the fields onto a fresh
 * material.
 */
#include "game/game_ui/panels/progress_bars/ProgressBarBase.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TemplateRegistry.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include "game/core/helpers/Stats.h"
#include "game/core/helpers/StoredValues.h"
#include "game/game_ui/panels/progress_bars/Maze.h"
#include "game/game_ui/panels/progress_bars/PlayerMazeIcon.h"
#include "game/game_ui/panels/progress_bars/ProgressBarState.h"
#include "game/services/Settings.h"
#include "game/themes/Theme.h"

namespace GameUI::Panels {

using Engine::Vector2;
using Engine::Vector3;

// ---- material figures ------------------------------------------------------------------------------

float ProgressBarBase::Thickness() const {
    // The fallback grows with ppu: at 120 it is 14.4 local units.
    return _mazeMaterial && _mazeMaterial->HasProperty("_Thickness") ? _mazeMaterial->GetFloat("_Thickness")
                                                                     : ppu * 0.12f;
}

float ProgressBarBase::Crispness() const {
    return _mazeMaterial && _mazeMaterial->HasProperty("_Crispness") ? _mazeMaterial->GetFloat("_Crispness")
                                                                     : ppu * 0.03f;
}

float ProgressBarBase::FadeArea() const {
    return _mazeMaterial && _mazeMaterial->HasProperty("_FadeArea") ? _mazeMaterial->GetFloat("_FadeArea")
                                                                    : 0.06f;
}

// The maze takes the offset in pixels, the material in local units: at scale 2 an offset of -540
// reaches the shader as -270.
void ProgressBarBase::SetOffset(float value) {
    _offset = value;
    if (main != nullptr)
        main->SetOffset(value);
    if (_mazeMaterial)
        _mazeMaterial->SetFloat("_MazeOffset", value / ScaleFactor());
}

// Counted in nodes, one ahead of the player's index: a player on node 3 with the path filled up to
// them gives 4.
void ProgressBarBase::SetColoredTill(float value) {
    _coloredTill = value;
    if (_mazeMaterial)
        _mazeMaterial->SetFloat("_ColoredTill", value);
}

void ProgressBarBase::SetPaintedColor(Engine::Color value) {
    _paintedColor = value;
    if (_player)
        _player->SetColor(value);
    if (_mazeMaterial)
        _mazeMaterial->SetColor("_PaintedColor", value);
}

void ProgressBarBase::SetPpu(float value) {
    ppu = value;
    if (main != nullptr)
        main->SetPpu(value);
}

// ---- screen ----------------------------------------------------------------------------------------

const Engine::UI::Canvas* ProgressBarBase::FindCanvas() const {
    // The nearest canvas at or above the owner wins. It is looked up again on each call, so a
    // changed parent is followed without a cache to refresh.
    for (const Engine::GameObject* at = &Owner(); at != nullptr; at = at->Parent()) {
        if (const auto* canvas = at->FindComponent<Engine::UI::Canvas>())
            return canvas;
    }
    return nullptr;
}

float ProgressBarBase::ScaleFactor() const {
    const Engine::UI::Canvas* canvas = FindCanvas();
    return canvas != nullptr ? canvas->ScaleFactor() : 1.0f;
}

float ProgressBarBase::ScreenWidth() const {
    // A strip without a positive width falls through to the full canvas width, and without a
    // canvas the result is 0.
    if (mazeArea != nullptr) {
        const float width = mazeArea->LocalRect().width * ScaleFactor();
        if (width > 0)
            return width;
    }
    const Engine::UI::Canvas* canvas = FindCanvas();
    return canvas != nullptr ? static_cast<float>(canvas->ScreenSize().x) : 0.0f;
}

float ProgressBarBase::StripX(float localX) const {
    // Local 0 is the strip's centre, hence the half width: x = -100 at scale 2 in a 1000 pixel
    // strip lies 300 pixels from its left edge.
    return localX * ScaleFactor() + ScreenWidth() * 0.5f;
}

Vector2 ProgressBarBase::GetWorldPosition(Vector2 coord) const {
    return {coord.x + _offset / ScaleFactor(), coord.y};
}

Vector2 ProgressBarBase::GetWorldPosition(int index) const {
    return GetWorldPosition(PointToCoord(index));
}

// ---- set-up ----------------------------------------------------------------------------------------

Point ProgressBarBase::Init(Services::Settings& settings, Engine::TemplateRegistry& templates,
                            bool forceNew) {
    // Checked before any field is touched, because the calls below use these three without asking
    // again.
    if (mazeArea == nullptr || main == nullptr || playerHolder == nullptr)
        throw std::logic_error("a progress bar needs its strip, maze and player holder");
    _settings = &settings;
    _templates = &templates;
    Point start{{0, 0}, CoreMechanic::StoredValues::DefaultRandomState()};
    if (!forceNew && CoreMechanic::Stats::HasStore()) {
        if (const std::optional<ProgressBarState> stored =
                ProgressBarState::Read(CoreMechanic::Stats::Store()))
            start = {stored->CurrentPosition, stored->GeneratorState};
    }
    // Stored text may carry any 32-bit y, but the maze has just the rows -1, 0 and 1, and Resize
    // makes the strip high enough for those alone. The stored x is kept.
    start.Position.y = std::clamp(start.Position.y, -1, 1);
    // The path must be reset before OnThemeChanged below, which hands its positions to the maze.
    _path.Reset(start, ppu);
    _targetNode = 0;
    SetPpu(ppu);
    _themeSubscription = settings.ThemeChanged.Subscribe(
        [this](const std::shared_ptr<Themes::Theme>& theme) { OnThemeChanged(theme); });
    // The subscription reports later changes; the current theme has to be applied by hand.
    OnThemeChanged(settings.Theme());

    // Recording the present scale and width keeps the first Update from taking them for a window
    // change.
    _lastScale = ScaleFactor();
    _lastWidth = ScreenWidth();
    // Puts the start node a quarter of the strip in from the left. With width 1000, scale 1, ppu
    // 120 and x = 3 the offset is -250 - 360 = -610, so the node lands at 360 - 610 = -250 from
    // the centre, 250 pixels from the edge.
    _targetOffset = -0.25f * ScreenWidth() - static_cast<float>(start.Position.x) * ppu * ScaleFactor();
    SetOffset(_targetOffset);
    Resize();
    const Vector2 at = GetWorldPosition(0);
    playerHolder->Transform().SetLocalPosition({at.x, at.y, 0});
    SetColoredTill(1);
    if (_mazeMaterial && _theme)
        _mazeMaterial->SetMainColor(_theme->ui.uiMazeColor);
    return start;
}

void ProgressBarBase::Resize() {
    if (mazeArea == nullptr)
        return;
    Vector2 size = mazeArea->SizeDelta();
    // From the middle row to an outer one is ppu, plus the line's own reach, on both sides: with
    // ppu 120 and the fallback figures (120 + 14.4 + 3.6) * 2 = 276.
    size.y = (ppu + Thickness() + Crispness()) * 2;
    // A wide window keeps the strip phone-shaped, in the middle.
    if (const Engine::UI::Canvas* canvas = FindCanvas()) {
        const Engine::UI::Rect screen = canvas->RootPlacement().rect;
        const float anchored = (mazeArea->AnchorMax().x - mazeArea->AnchorMin().x) * screen.width;
        const float widest = kMaxStripAspect * screen.height;
        // The size delta is added to the anchored width, so narrowing needs a negative value. A
        // fully stretched strip on a 2000 by 1000 screen may be 600 wide and gets -1400; one
        // within the limit gets 0 and fills its anchors.
        size.x = anchored > widest ? widest - anchored : 0.0f;
    }
    mazeArea->SetSizeDelta(size);
    if (_mazeMaterial) {
        const float screenHeight =
            FindCanvas() != nullptr ? static_cast<float>(FindCanvas()->ScreenSize().y) : 0;
        _mazeMaterial->SetFloat("_VerticalOffset",
                                (mazeArea->ScreenPosition().y - screenHeight * 0.5f) / ScaleFactor());
    }
    if (main != nullptr)
        main->SetScaleFactor(ScaleFactor());
}

void ProgressBarBase::Update(float deltaTime) {
    (void)deltaTime;
    // The window changed size: keep the path where it was in the strip's units.
    const float scale = ScaleFactor();
    if (_lastScale > 0 && std::fabs(scale - _lastScale) > 1e-6f) {
        const float ratio = scale / _lastScale;
        // The scroll is finished first so that offset and target agree before both are scaled;
        // left running, it would head for an end measured in the old scale. From scale 1 to 1.5 an
        // offset of -400 becomes -600, which is still -400 local units.
        _offsetTween.Complete();
        _targetOffset *= ratio;
        SetOffset(_offset * ratio);
    }
    _lastScale = scale;
    const float width = ScreenWidth();
    // Resize may itself change the width, which the next frame then notices. This settles, since
    // Resize works from the canvas and the anchors and not from the current width.
    if (std::fabs(width - _lastWidth) > 0.5f) {
        _lastWidth = width;
        Resize();
    }
}

Engine::Color ProgressBarBase::PaintColorOf(const Themes::Theme& theme) {
    if (theme.ui.HasColoredMazeOverride())
        return theme.ui.uiColoredMazeOverride;
    if (theme.blockMaterials.empty())
        return theme.ui.uiMazeColor;
    const int count = static_cast<int>(theme.blockMaterials.size());
    // No store counts as no bosses, and the lower bound keeps the index below from going negative.
    const int bosses =
        std::max(CoreMechanic::Stats::HasStore() ? CoreMechanic::Stats::BossesCompleted() : 0, 0);
    // The colours repeat once the bosses outnumber the materials: with 5 materials, 7 bosses give
    // index 2.
    return theme.blockMaterials[static_cast<size_t>(bosses % count)]->MainColor();
}

// Rebuilds what depends on the theme and then replays the bar's own state onto it. A secondary bar
// returns before _theme is set, so it goes on with the theme it had.
void ProgressBarBase::OnThemeChanged(const std::shared_ptr<Themes::Theme>& theme) {
    if (_isSecondary || !theme)
        return;
    _theme = theme;
    // A copy, because the bar writes its own offset, colour and painted part into it, and these
    // must not leak into the theme's material.
    _mazeMaterial = std::make_shared<Engine::Material>(*theme->ui.mazeMaterial);
    SetPpu(ppu);
    // Has to follow the material swap, since both figures are read from the new material.
    main->SetThickness(Thickness() + Crispness());
    main->SetMaterial(_mazeMaterial);
    main->SetPositions(_path.Positions());
    Resize();
    _mazeMaterial->SetMainColor(theme->ui.uiMazeColor);
    // Gives the shader the same fallbacks the layout here calculates with. The letter after the
    // underscore picks the figure: T, C, and otherwise the fade area.
    for (const char* name : {"_Thickness", "_Crispness", "_FadeArea"}) {
        if (!_mazeMaterial->HasProperty(name))
            _mazeMaterial->SetFloat(name, name[1] == 'T'   ? Thickness()
                                          : name[1] == 'C' ? Crispness()
                                                           : FadeArea());
    }

    // The old icon goes before its successor is made. If the new template is missing, _player
    // stays empty, which SetPaintedColor allows for.
    if (_player)
        _player->Owner().Destroy();
    _player.reset();
    if (_templates != nullptr) {
        if (std::shared_ptr<Engine::GameObject> icon =
                _templates->TryInstantiate(theme->ui.playerMazeIcon, &playerHolder->Transform()))
            _player = icon->GetComponentInChildren<PlayerMazeIcon>(true);
        else
            Engine::Log::Warning("no player maze icon template named '" + theme->ui.playerMazeIcon + "'");
    }

    // A running colour tween would go on writing the colour chosen for the previous theme.
    _colorTween.Kill();
    // Comes after the icon is created, so that the new icon is coloured along with the material.
    SetPaintedColor(PaintColorOf(*theme));
    SetOffset(_offset);
    SetColoredTill(_coloredTill);
}

// ---- path ------------------------------------------------------------------------------------------

void ProgressBarBase::SpawnNodes(int count) {
    for (int i = 0; i < count; ++i)
        SpawnNode();
}

// Works out the limit in local units: with a fade area of 0.06, width 1000, scale 1 and a line
// reach of 18 it is 0.88 * -500 - 18 = -458. The returned count matters to the caller, because
// _targetNode is left in the old numbering here.
int ProgressBarBase::DestroyExceededNodes() {
    // Nodes at or beyond the point where the line has faded out completely, less the line's reach, so
    // what goes was never visible.
    const float threshold =
        (1 - 2 * FadeArea()) * ScreenWidth() * -0.5f / ScaleFactor() - (Thickness() + Crispness());
    // Uses the offset the scroll will end at, so nodes are judged by their final place and not by
    // where they are mid-move.
    const float shift = _targetOffset / ScaleFactor();
    int count = 0;
    // The player's node and the one before it always stay.
    while (count < _targetNode - 1 && _path.PointToCoord(count).x + shift <= threshold)
        ++count;
    if (count == 0)
        return 0;
    // A running fill aims at an end in the old numbering, so it is completed before the indices
    // shift. If 3 nodes go, a painted part of 6 then becomes 3.
    _fillTween.Complete();
    _path.DropFront(count);
    SetColoredTill(_coloredTill - static_cast<float>(count));
    return count;
}

void ProgressBarBase::SaveState(int node) {
    // Node 0 has no predecessor to take a generator state from, so nothing is written for it.
    if (!CoreMechanic::Stats::HasStore() || node < 1 || node >= _path.Count())
        return;
    const auto& points = _path.Points();
    // The two halves come from neighbouring nodes: saving node 4 stores the state of node 3 with
    // the position of node 4. Init puts them together again as the start point.
    ProgressBarState{points[static_cast<size_t>(node - 1)].State, points[static_cast<size_t>(node)].Position}
        .Write(CoreMechanic::Stats::Store());
}

void ProgressBarBase::AppearAtIndex(Engine::UI::RectTransform* target, int index) {
    if (target == nullptr)
        return;
    Engine::TweenRunner::Current().KillTweensOf(&target->Transform());
    // Hidden before the index is checked, so an index outside the path leaves the icon invisible
    // at its old place.
    target->Transform().SetLocalScale({0, 0, 0});
    if (index < 0 || index >= _path.Count())
        return;
    // Placed by the current offset, so during a scroll the icon keeps its node only if it is moved
    // along as a rider.
    const Vector2 at = GetWorldPosition(PointToCoord(index));
    target->Transform().SetLocalPosition({at.x, at.y, 0});
    // An icon beyond 80 % of the strip stays hidden until a later step brings it closer.
    if (StripX(at.x) <= ScreenWidth() * 0.8f)
        Engine::TweenRunner::Current()
            .Scale(target->Transform(), 1.0f, 0.5f)
            .SetEase(Engine::Ease::OutBack)
            .SetLink(target->Owner());
}

void ProgressBarBase::Fill(float time) {
    _fillTween.Kill();
    // _targetNode must already be the node walked to: for node 3 the paint runs to 4. The tween
    // starts from the present value, so an interrupted fill continues without a jump.
    const float end = static_cast<float>(_targetNode + 1);
    _fillTween =
        Engine::TweenRunner::Current()
            .To([this] { return _coloredTill; }, [this](float value) { SetColoredTill(value); }, end, time)
            .SetLink(Owner());
}

void ProgressBarBase::ChangeColor(Engine::Color color, float time) {
    _colorTween.Kill();
    _colorTween = Engine::TweenRunner::Current()
                      .To([this] { return _paintedColor; }, [this](Engine::Color c) { SetPaintedColor(c); },
                          color, time)
                      .SetLink(Owner());
}

void ProgressBarBase::UpdatePositions() {
    if (main != nullptr)
        main->SetPositions(_path.Positions());
}

Engine::Sequence ProgressBarBase::Scroll(float d, std::initializer_list<Engine::Transform*> riders) {
    Engine::TweenRunner& tweens = Engine::TweenRunner::Current();
    // Adds to the target and not to the current offset, so a step begun during another loses
    // nothing: a target of -300 and d = -120 at scale 1 give -420.
    _targetOffset += d * ScaleFactor();
    _offsetTween.Kill();
    _offsetTween = tweens.To([this] { return _offset; }, [this](float value) { SetOffset(value); },
                             _targetOffset, kMoveSeconds);
    Engine::Sequence sequence = tweens.NewSequence();
    sequence.Append(_offsetTween);
    for (Engine::Transform* rider : riders) {
        // Relative, blendable moves add up, so riders of overlapping scrolls cover both distances,
        // as the offset does.
        if (rider != nullptr)
            sequence.Join(tweens.LocalMove(*rider, {d, 0, 0}, kMoveSeconds).SetRelative().SetBlendable());
    }
    sequence.SetLink(Owner());
    return sequence;
}

// ---- panel operations ------------------------------------------------------------------------------

void ProgressBarBase::SetActiveBar(bool isActive) {
    Owner().SetActive(isActive);
    if (isActive)
        UpdatePositions();
}

void ProgressBarBase::SetSecondaryBar(bool isSecondary) {
    _isSecondary = isSecondary;
    if (playerHolder != nullptr)
        playerHolder->Owner().SetActive(!isSecondary);
    // Stops an unfinished fade-out, whose completion would otherwise switch off a bar that has
    // just been brought back.
    _fadeTween.Kill();
    if (main == nullptr)
        return;
    if (isSecondary) {
        // The bar stays active until the fade ends, so the fade can be seen.
        _fadeTween = main->Fade(0, kMoveSeconds).OnComplete([this] { SetActiveBar(false); });
    } else {
        SetActiveBar(true);
        _fadeTween = main->Fade(1, kMoveSeconds);
    }
}

void ProgressBarBase::Unsubscribe() {
    // Clearing _settings afterwards makes a second call harmless; HideBar and OnDestroy both come
    // through here.
    if (_settings != nullptr)
        _settings->ThemeChanged.Unsubscribe(_themeSubscription);
    _settings = nullptr;
}

void ProgressBarBase::HideBar() {
    if (_hidden)
        return;
    // Set before the event is raised, so a listener that hides the bar again gets no second
    // Closed. Destruction comes last, while the listeners still find the object in place.
    _hidden = true;
    Unsubscribe();
    _closed.Raise();
    Owner().Destroy();
}

void ProgressBarBase::OnDestroy() {
    Unsubscribe();
    // These tweens hold callbacks that capture this, so they must not outlive the component.
    _colorTween.Kill();
    _fillTween.Kill();
    _offsetTween.Kill();
    _fadeTween.Kill();
}

}  // namespace GameUI::Panels
