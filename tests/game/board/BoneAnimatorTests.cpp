// The rig of a sliding piece: bend per cell up to the limit, kept through a slide, then one recoil past
// the rest pose and a settle back to it.

#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Quaternion.h"

#include "game/core/board/Block.h"
#include "game/core/board/BoneAnimator.h"

#include "BoardHarness.h"

namespace BoardTests {
namespace {

using CoreMechanic::Entities::BoneAnimator;

// The bend of the first bone after each step, as the step hook sees it.
class BendRecorder : public RecordingCallbacks {
public:
    BendRecorder(CoreMechanic::EntitiesManager& manager, std::vector<std::string>& log,
                 BoneAnimator& animator)
        : RecordingCallbacks(manager, log), _animator(&animator) {}
    bool OnStepped(int32_t iteration) override {
        bends.push_back(_animator->bones[0].currentAngle.x);
        return RecordingCallbacks::OnStepped(iteration);
    }
    std::vector<float> bends;

private:
    BoneAnimator* _animator;
};

// Signed degrees in (-180, 180].
float Signed(float degrees) {
    return degrees > 180.0f ? degrees - 360.0f : degrees;
}

TEST(BoneAnimator, BendsPerCellUpToTheLimitThenRecoilsAndSettlesOnce) {
    CoreMechanic::Entities::EntitiesConfig config = BoardHarness::TestConfig();
    config.SetTimePerCell(0.1f);
    BoardHarness board(config);
    const CoreMechanic::Map::BuiltLevel level = board.builder->Build(BoardHarness::Stage("1 . . . ."));
    auto* animator = dynamic_cast<BoneAnimator*>(level.Blocks->at(0)->Model());
    ASSERT_NE(animator, nullptr);
    ASSERT_FALSE(animator->bones.empty());
    animator->bones.resize(1);
    animator->bones[0].anglePerCell = {10, 0, 0};
    animator->bones[0].maxAngle = {25, 0, 0};
    const Engine::Transform& bone = animator->bones[0].bone.lock()->Transform();

    BendRecorder callbacks(*board.manager, board.log, *animator);
    board.manager->InitLevel(level, callbacks);
    board.manager->StartLevel();
    Engine::Task<> swipe = board.manager->OnSwipe(Engine::Vector2Int::Right());
    // A step to the right leans the rig about the board's forward axis (z).
    std::vector<float> during;
    while (!swipe.IsCompleted() && during.size() < 600) {
        board.RunFrames(1);
        during.push_back(Signed(bone.LocalEulerAngles().z));
    }
    std::vector<float> after;
    for (int frame = 0; frame < 60; ++frame) {
        board.RunFrames(1);
        after.push_back(Signed(bone.LocalEulerAngles().z));
    }

    EXPECT_EQ(callbacks.bends, (std::vector<float>{0, 10, 20, 25, 25}));
    EXPECT_GE(*std::min_element(during.begin(), during.end()), 0.0f) << "no recoil while the slide goes on";
    EXPECT_NEAR(*std::max_element(during.begin(), during.end()), 25.0f, 0.5f);
    // One swing past the rest pose, against the direction of travel, then back to rest.
    int swings = 0;
    for (size_t i = 0; i < after.size(); ++i)
        swings += after[i] < -1.0f && (i == 0 || after[i - 1] >= -1.0f) ? 1 : 0;
    EXPECT_EQ(swings, 1);
    const float deepest = *std::min_element(after.begin(), after.end());
    EXPECT_LE(deepest, -2.5f);
    EXPECT_GE(deepest, -5.01f);
    EXPECT_NEAR(after.back(), 0.0f, 1e-3f);

    EXPECT_FLOAT_EQ(animator->bones[0].currentAngle.x, 25.0f) << "the bend is kept until the rig is reset";
    animator->ResetRig();
    EXPECT_FLOAT_EQ(animator->bones[0].currentAngle.x, 0.0f);
    EXPECT_NEAR(Signed(bone.LocalEulerAngles().z), 0.0f, 1e-4f);
}

TEST(BoneAnimator, BlockPlacedByTheBuilderStartsWithAResetRig) {
    BoardHarness board;
    board.Play("1 . .");
    auto block = board.manager->Blocks().at(0);
    board.Swipe(Engine::Vector2Int::Right());
    auto* animator = dynamic_cast<BoneAnimator*>(block->Model());
    ASSERT_NE(animator, nullptr);
    ASSERT_GT(animator->bones[0].currentAngle.x, 0.0f);

    block->Destroy();
    EXPECT_FLOAT_EQ(animator->bones[0].currentAngle.x, 0.0f) << "destroying a block resets its rig";

    // Bent while it waits (a step tween still running when it went back, say): placed straight all the same.
    Engine::Transform& bone = animator->bones[0].bone.lock()->Transform();
    animator->bones[0].currentAngle.x = 15.0f;
    bone.SetLocalRotation(Engine::Quaternion::Euler(0, 0, 15.0f));
    board.Play(". 1 .");
    ASSERT_EQ(board.manager->Blocks().at(0), block) << "the pool hands out the block that waited";
    EXPECT_FLOAT_EQ(animator->bones[0].currentAngle.x, 0.0f);
    EXPECT_NEAR(Signed(bone.LocalEulerAngles().z), 0.0f, 1e-4f);
}

}  // namespace
}  // namespace BoardTests
