#pragma once
// The player's marker on the maze, made from the theme's player icon template. The plain icon tints
// its frame with the painted colour; the rotating one turns a further `angle` degrees with every step;
// the trailed one shows its trail while it walks and hides it while the maze scrolls, so the trail
// never smears across the strip.

#include "engine/core/Color.h"
#include "engine/scene/Component.h"
#include "engine/tween/Easing.h"
#include "engine/tween/Tween.h"

namespace Engine {
class GameObject;
}
namespace Engine::UI {
class Image;
}

namespace GameUI::Panels {

class PlayerMazeIcon : public Engine::Component {
public:
    virtual void SetColor(Engine::Color color);
    // A step along the path that takes `time` seconds.
    virtual void OnMove(float time) { (void)time; }
    // The maze starts to scroll under the icon.
    virtual void OnScroll() {}

    bool colorable = true;
    Engine::UI::Image* frame = nullptr;
};

class PiratePlayerMazeIcon : public PlayerMazeIcon {
public:
    void OnMove(float time) override;

    float angle = 90;
    Engine::Ease ease = Engine::Ease::OutBack;

protected:
    void OnDestroy() override { _turn.Kill(); }

private:
    Engine::Tween _turn;
};

class TrailedPlayerMazeIcon : public PlayerMazeIcon {
public:
    void SetColor(Engine::Color color) override;
    void OnMove(float time) override;
    void OnScroll() override;

    Engine::GameObject* trail = nullptr;
};

}  // namespace GameUI::Panels
