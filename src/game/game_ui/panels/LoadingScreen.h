#pragma once
// The loading screen shown while the game is composed: a player dot travels a path of waypoints,
// filling the segment behind it, and eats the coloured blobs on its way (the dot and the path take
// each blob's colour). Progress blends the loading curve over the minimum loading time with the SDK's
// start-up progress; when it reaches 1 the screen asks for the game to be shown (Activate). An SDK
// that has not reported the end of its start by the start-up deadline is no longer waited for: the
// game is shown with a warning (what the SDK does not offer yet, the game goes without).

#include <functional>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vector.h"
#include "engine/scene/Component.h"
#include "engine/tween/AnimationCurve.h"

#include "game/game_ui/PanelContext.h"

namespace Engine::UI {
class Image;
class RectTransform;
}  // namespace Engine::UI

namespace GameUI::Panels {

class LoadingScreen : public Engine::Component, public IPanelConstruct {
public:
    struct Waypoint {
        Engine::UI::RectTransform* point = nullptr;
        Engine::UI::Image* blob = nullptr;  // none once eaten
    };

    // Set when any loading screen starts.
    static bool IsCreated;
    static constexpr float kBlobSeconds = 0.1f;

    // The SDK's start-up progress 0..1 (from the context; 1 without one) and what shows the game.
    void Construct(const PanelContext& context) override;
    void SetSdkProgress(std::function<float()> progress) { _sdkProgress = std::move(progress); }
    void SetActivate(std::function<void()> activate) { _activate = std::move(activate); }

    // The path's cumulative fractions: 0, then one per later waypoint, then 1.
    const std::vector<float>& Percents() const { return _percents; }
    // (curve(t) x 1.5 + sdk x 0.5) x 0.5 with t the loaded time over the minimum time, at most 1;
    // sdk counts as 1 from the start-up deadline on.
    float Progress(float secondsSinceLoad) const;
    // Moves the player, fills and eats for a progress (see the class comment).
    void PlaceFor(float progress);
    bool Activated() const { return _activated; }

    // Set by the template.
    float minLoadingTime = 1.5f;
    // Seconds after which the SDK's start-up is no longer waited for.
    float sdkDeadline = 10.0f;
    Engine::UI::Image* player = nullptr;
    std::vector<Waypoint> waypoints;
    std::vector<Engine::UI::Image*> fillers;
    Engine::AnimationCurve loadingCurve{{0, 0}, {1, 1}};

protected:
    void Start() override;
    void Update(float deltaTime) override;

private:
    // Player and fillers take a blob's colour; the blob shrinks away.
    void Eat(Engine::UI::Image& blob);

    std::vector<float> _percents;
    float _wayLength = 0;
    float _elapsed = 0;
    std::function<float()> _sdkProgress;
    std::function<void()> _activate;
    std::vector<Engine::UI::Image*> _shrinking;
    bool _activated = false;
    bool _deadlineWarned = false;
};

}  // namespace GameUI::Panels
