#pragma once
// A headless frame loop with a scripted pointer and keyboard feeding the engine input, and a swipe
// input under test whose Swiped events are recorded with the frame they were raised on.

#include <cstdint>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Vector.h"
#include "engine/core/Vector2Int.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/scene/Camera.h"
#include "engine/tasks/Cancellation.h"

#include "game/game_input/SwipeInput.h"

namespace GameInput::Testing {

struct RecordedSwipe {
    Engine::Vector2Int direction;
    int64_t frame;
};

// "(x, y)", for traces and logs.
inline std::string Text(Engine::Vector2Int v) {
    std::ostringstream out;
    out << "(" << v.x << ", " << v.y << ")";
    return out.str();
}

class SwipeInputTest : public ::testing::Test {
protected:
    static constexpr Engine::Vector2 kStart{540, 960};

    SwipeInputTest() {
        platform.Loop().SetInputHook([this](const Engine::FrameTime& time) {
            device.BeginFrame();
            script.Update(time);
            if (feed)
                feed();
        });
    }

    template <typename TInput>
    TInput& Create() {
        auto created = std::make_unique<TInput>(device, &camera, game.Token());
        TInput& result = *created;
        input = std::move(created);
        input->Swiped.Subscribe([this](Engine::Vector2Int direction) {
            swipes.push_back({direction, Frame()});
        });
        return result;
    }

    int64_t Frame() { return platform.Loop().Time().frameCount; }

    // Plays everything queued, then two idle frames.
    void Play() {
        ASSERT_TRUE(platform.RunUntil([this] { return script.IsIdle(); }, 10000));
        platform.StepFrames(2);
    }
    // A drag from kStart by `displacement` reaching its end after `frames` frames, then released.
    void Drag(Engine::Vector2 displacement, int frames = 4) {
        script.Drag(kStart, kStart + displacement, frames);
        Play();
    }

    std::vector<Engine::Vector2Int> Directions() const {
        std::vector<Engine::Vector2Int> directions;
        for (const RecordedSwipe& swipe : swipes)
            directions.push_back(swipe.direction);
        return directions;
    }

    Engine::HeadlessPlatform platform;
    Engine::Input device;
    Engine::ScriptedInput script{device};
    // Extra events fed after the script's in each frame's input phase.
    std::function<void()> feed;
    Engine::Camera camera;
    Engine::CancellationSource game;
    std::unique_ptr<SwipeInput> input;  // declared after the loop: destroyed first
    std::vector<RecordedSwipe> swipes;
};

}  // namespace GameInput::Testing
