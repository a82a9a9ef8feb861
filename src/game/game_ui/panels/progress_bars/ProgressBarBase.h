#pragma once
// What the main maze bar and the bonus-series bar share: the strip with its Maze line, the player icon
// walking it, the path's nodes and segments (MazePath), the scroll offset, the painted part and its
// colour, and the bar's own copy of the theme's maze material that the shader reads.
//
// Units: the strip's local units (canvas units, the strip's centre at 0) for node places; Offset in
// screen pixels like the scale-free figures of the layout (a node sits at x * ppu + Offset / scale
// factor). "Screen width" is the strip's width in pixels: on a wide window the strip keeps a phone's
// proportions in the middle, so the 32 segments always reach from edge to edge. When the window's
// scale changes, the offset is rescaled so the path keeps its place.
//
// Visibility: active primary; secondary (faded out under another bar, player hidden, theme changes
// ignored); inactive (SetActive(false)); removed (Hide).

#include <initializer_list>
#include <memory>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Event.h"
#include "engine/core/Vector.h"
#include "engine/scene/Component.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

#include "game/game_ui/PanelContext.h"
#include "game/game_ui/panels/progress_bars/MazePath.h"

namespace Engine {
class Material;
class TemplateRegistry;
}  // namespace Engine
namespace Engine::UI {
class Canvas;
class RectTransform;
}  // namespace Engine::UI
namespace Themes {
class Theme;
}

namespace GameUI::Panels {

class Maze;
class PlayerMazeIcon;

class ProgressBarBase : public Engine::Component {
public:
    static constexpr float kMoveSeconds = 0.2f;
    // The widest strip, as a fraction of the screen's height.
    static constexpr float kMaxStripAspect = 0.6f;

    // Set by the template.
    Engine::UI::RectTransform* playerHolder = nullptr;
    Engine::UI::RectTransform* mazeArea = nullptr;
    Maze* main = nullptr;
    float ppu = 120;
    float scrollAfter = 0.5f;

    // Read from the maze material (defaults when the material leaves them out).
    float Thickness() const;
    float Crispness() const;
    float FadeArea() const;

    float Offset() const { return _offset; }
    void SetOffset(float value);
    float ColoredTill() const { return _coloredTill; }
    void SetColoredTill(float value);
    Engine::Color PaintedColor() const { return _paintedColor; }
    void SetPaintedColor(Engine::Color value);
    float Ppu() const { return ppu; }
    void SetPpu(float value);

    const MazePath& Path() const { return _path; }
    // The offset the running scroll ends at (the offset itself when none runs).
    float TargetOffset() const { return _targetOffset; }
    int TargetNode() const { return _targetNode; }
    bool IsSecondary() const { return _isSecondary; }
    PlayerMazeIcon* Player() const { return _player.get(); }
    const std::shared_ptr<Engine::Material>& MazeMaterial() const { return _mazeMaterial; }

    // Screen metrics the bar works in: the strip's width in pixels and the canvas scale.
    float ScreenWidth() const;
    float ScaleFactor() const;
    // A local x of the strip as pixels from the strip's left edge.
    float StripX(float localX) const;

    // The node's place in the strip: its maze coordinate shifted by the offset.
    Engine::Vector2 GetWorldPosition(Engine::Vector2 coord) const;
    Engine::Vector2 GetWorldPosition(int index) const;
    Engine::Vector2 PointToCoord(int index) const { return _path.PointToCoord(index); }

protected:
    // The shared operations of the panel interfaces.
    Engine::Event<>& ClosedEvent() { return _closed; }
    void SetActiveBar(bool isActive);
    void HideBar();
    void SetSecondaryBar(bool isSecondary);

    // Starts the path from the stored journey (unless forceNew) or from (0, 0) with the default
    // generator state; returns the start point.
    Point Init(Services::Settings& settings, Engine::TemplateRegistry& templates, bool forceNew);
    void Resize();
    void OnThemeChanged(const std::shared_ptr<Themes::Theme>& theme);
    // How many nodes were dropped from the left (never the player's node or the one before it).
    int DestroyExceededNodes();
    void SpawnNode() { _path.SpawnNode(); }
    void SpawnNodes(int count);
    void SaveState(int node);
    void AppearAtIndex(Engine::UI::RectTransform* target, int index);
    void Fill(float time);
    void ChangeColor(Engine::Color color, float time);
    void UpdatePositions();
    // The travelled maze's colour in a theme: its override, else the block colour of the bosses beaten.
    static Engine::Color PaintColorOf(const Themes::Theme& theme);
    // Moves the path at once (no scroll running).
    void SetTargetOffset(float offset) {
        _offsetTween.Kill();
        _targetOffset = offset;
        SetOffset(offset);
    }
    // Scrolls by d local units: the offset and the given transforms move together over kMoveSeconds.
    Engine::Sequence Scroll(float d, std::initializer_list<Engine::Transform*> riders);

    void Update(float deltaTime) override;
    void OnDestroy() override;

    MazePath _path;
    int _targetNode = 0;
    Services::Settings* _settings = nullptr;
    Engine::TemplateRegistry* _templates = nullptr;
    std::shared_ptr<Themes::Theme> _theme;

private:
    const Engine::UI::Canvas* FindCanvas() const;
    void Unsubscribe();

    Engine::Event<> _closed;
    std::shared_ptr<PlayerMazeIcon> _player;
    std::shared_ptr<Engine::Material> _mazeMaterial;
    float _offset = 0;
    float _targetOffset = 0;
    float _coloredTill = 1;
    Engine::Color _paintedColor = Engine::Color::White();
    bool _isSecondary = false;
    bool _hidden = false;
    Engine::Tween _colorTween;
    Engine::Tween _fillTween;
    Engine::Tween _offsetTween;
    Engine::Tween _fadeTween;
    float _lastScale = 0;
    float _lastWidth = 0;
    Engine::SubscriptionHandle _themeSubscription;
};

}  // namespace GameUI::Panels
