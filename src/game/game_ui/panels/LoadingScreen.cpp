/*
 * Turns loading time and the SDK's progress into movement along a path of waypoints. Start
 * measures the path and stores it in _percents as cumulative fractions. Update then adds each
 * frame's time to _elapsed, blends it with the SDK into one progress value and hands that to
 * PlaceFor, which finds the current segment in those fractions. Start has to come first, since
 * PlaceFor does nothing while _percents is empty.
 */
#include "game/game_ui/panels/LoadingScreen.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace GameUI::Panels {

bool LoadingScreen::IsCreated = false;

void LoadingScreen::Construct(const PanelContext& context) {
    // A context without SDK progress leaves a source given earlier through SetSdkProgress in
    // place.
    if (context.sdkProgress)
        _sdkProgress = context.sdkProgress;
}

void LoadingScreen::Start() {
    IsCreated = true;
    _percents = {0};
    _wayLength = 0;
    std::vector<float> distances;
    for (std::size_t k = 1; k < waypoints.size(); ++k) {
        const Engine::Vector3 a = waypoints[k - 1].point->Transform().LocalPosition();
        const Engine::Vector3 b = waypoints[k].point->Transform().LocalPosition();
        distances.push_back(Engine::Vector3::Distance(a, b));
        _wayLength += distances.back();
    }
    // Gaps of 1, 1 and 2 between four waypoints give 0, 0.25, 0.5, 1, followed by the closing 1. A
    // path of zero length adds zeros instead of dividing by zero.
    for (float distance : distances)
        _percents.push_back(_percents.back() + (_wayLength > 0 ? distance / _wayLength : 0.0f));
    _percents.push_back(1);
    if (player != nullptr && !waypoints.empty())
        player->Owner().FindComponent<Engine::UI::RectTransform>()->SetScreenPosition(
            waypoints.front().point->ScreenPosition());
}

float LoadingScreen::Progress(float secondsSinceLoad) const {
    const float t =
        secondsSinceLoad > minLoadingTime || minLoadingTime <= 0 ? 1.0f : secondsSinceLoad / minLoadingTime;
    const float sdk =
        !_sdkProgress || secondsSinceLoad >= sdkDeadline ? 1.0f : std::clamp(_sdkProgress(), 0.0f, 1.0f);
    // With the curve at 1 and the SDK at 0 this is 0.75, so the screen holds there, short of
    // activation, until the SDK advances or its deadline passes.
    return (loadingCurve.Evaluate(t) * 1.5f + sdk * 0.5f) * 0.5f;
}

void LoadingScreen::Update(float deltaTime) {
    _elapsed += deltaTime;
    if (!_deadlineWarned && _sdkProgress && _elapsed >= sdkDeadline && _sdkProgress() < 1.0f) {
        _deadlineWarned = true;
        Engine::Log::Warning("advertising SDK: its start-up did not end within " +
                             std::to_string(static_cast<int>(sdkDeadline)) +
                             " s; the game starts without waiting for it");
    }
    const float progress = Progress(_elapsed);
    PlaceFor(progress);
    // The tolerance lets 0.991 count as finished; the flag keeps later frames from activating
    // again.
    if (!_activated && std::fabs(progress - 1) < 0.01f) {
        _activated = true;
        if (_activate)
            _activate();
    }
}

void LoadingScreen::Eat(Engine::UI::Image& blob) {
    const Engine::Color color = blob.Color();
    if (player != nullptr)
        player->SetColor(color);
    for (Engine::UI::Image* filler : fillers) {
        if (filler != nullptr)
            filler->SetColor(color);
    }
    // PlaceFor can pass the same blob on several frames. Recolouring may repeat, but a second
    // shrink tween must not start.
    if (std::find(_shrinking.begin(), _shrinking.end(), &blob) != _shrinking.end())
        return;
    _shrinking.push_back(&blob);
    Engine::TweenRunner::Current().Scale(blob.Transform(), 0.0f, kBlobSeconds).SetEase(Engine::Ease::OutBack);
}

void LoadingScreen::PlaceFor(float progress) {
    if (_percents.empty())
        return;
    // With the fractions 0, 0.25, 0.5, 1, 1 a progress of 0.4 finds 0.5, so i = 2 and c = (0.4 -
    // 0.25) / 0.25 = 0.6 of the way from waypoint 1 to waypoint 2.
    const auto above = std::upper_bound(_percents.begin(), _percents.end(), progress);
    if (above == _percents.end() || above == _percents.begin())
        return;
    const std::size_t i = static_cast<std::size_t>(above - _percents.begin());
    // The closing 1 has no waypoint of its own.
    if (i >= waypoints.size())
        return;
    const float low = _percents[i - 1], high = _percents[i];
    const float c = high > low ? (progress - low) / (high - low) : 1.0f;
    if (i - 1 < fillers.size() && fillers[i - 1] != nullptr)
        fillers[i - 1]->SetFillAmount(c);
    // A long frame can jump over the end of a segment, so the earlier ones are set to full here.
    for (std::size_t k = 0; k + 1 < i; ++k) {
        if (k < fillers.size() && fillers[k] != nullptr)
            fillers[k]->SetFillAmount(1);
        Waypoint& waypoint = waypoints[k];
        // A blob is eaten once, and only when it brings a new colour.
        if (waypoint.blob != nullptr && player != nullptr && waypoint.blob->Color() != player->Color()) {
            Eat(*waypoint.blob);
            waypoint.blob = nullptr;
        }
    }
    if (c >= 0.9f && waypoints[i].blob != nullptr)
        Eat(*waypoints[i].blob);
    if (player != nullptr) {
        const Engine::Vector2 from = waypoints[i - 1].point->ScreenPosition();
        const Engine::Vector2 to = waypoints[i].point->ScreenPosition();
        player->Owner().FindComponent<Engine::UI::RectTransform>()->SetScreenPosition(
            Engine::Vector2::Lerp(from, to, std::clamp(c, 0.0f, 1.0f)));
    }
}

}  // namespace GameUI::Panels
