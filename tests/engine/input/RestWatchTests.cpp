// When the player has left the game alone: the settle time without input, the first input or Wake()
// ending the rest at once, and a paused game never resting.

#include <limits>
#include <stdexcept>

#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/input/RestWatch.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace Engine {
namespace {

class RestWatchTest : public ::testing::Test {
protected:
    RestWatchTest() { watch->Construct(input, 1.0f); }

    // Frames of `seconds` each: input starts each one as a platform's input step does.
    void Run(int frames, float seconds = 0.1f) {
        for (int i = 0; i < frames; ++i) {
            input.BeginFrame();
            scene.Update(seconds);
        }
    }

    Input input;
    Scene scene;
    std::shared_ptr<RestWatch> watch = scene.CreateGameObject("rest")->AddComponent<RestWatch>();
};

TEST_F(RestWatchTest, RestsAfterTheSettleTimeWithoutInputAndWakesOnTheFirstInput) {
    Run(9);
    EXPECT_FALSE(watch->AtRest()) << "0.9 s";
    Run(2);
    EXPECT_TRUE(watch->AtRest());

    input.BeginFrame();
    input.FeedPointer({10, 10}, true);
    scene.Update(0.1f);
    EXPECT_FALSE(watch->AtRest()) << "the frame of the press";
    Run(20);
    EXPECT_FALSE(watch->AtRest()) << "held down";
    input.FeedPointer({10, 10}, false);
    Run(9);
    EXPECT_FALSE(watch->AtRest());
    Run(2);
    EXPECT_TRUE(watch->AtRest()) << "the settle time counts from the release";

    watch->Wake();
    EXPECT_FALSE(watch->AtRest());
    Run(11);
    EXPECT_TRUE(watch->AtRest());
}

TEST_F(RestWatchTest, APausedGameNeverRestsAndBadSettleTimesAreRefused) {
    Run(100, 0);
    EXPECT_FALSE(watch->AtRest());
    for (float bad :
         {0.0f, -1.0f, std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()})
        EXPECT_THROW(watch->Construct(input, bad), std::invalid_argument) << bad;
}

}  // namespace
}  // namespace Engine
