#pragma once
// A runner and a float target shared by the tween tests, with helpers that step time.

#include <gtest/gtest.h>

#include "engine/tween/TweenRunner.h"

namespace TweenTests {

class RunnerTest : public ::testing::Test {
protected:
    // A tween of x from its value at the start, linear unless the test says otherwise.
    Engine::Tween TweenX(float end, float duration) {
        return runner.To([this] { return x; }, [this](float v) { x = v; }, end, duration)
            .SetEase(Engine::Ease::Linear);
    }
    Engine::Tween TweenX(float start, float end, float duration) {
        return runner.FromTo([this](float v) { x = v; }, start, end, duration).SetEase(Engine::Ease::Linear);
    }
    // Steps game and real time together in steps of at most step seconds.
    void Run(float seconds, float step = 0.125f) {
        while (seconds > 1e-6f) {
            float dt = seconds < step ? seconds : step;
            runner.Tick(dt, dt);
            seconds -= dt;
        }
    }

    Engine::TweenRunner runner;
    float x = 0;
};

}  // namespace TweenTests
