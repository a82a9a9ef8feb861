// The boss panel from its shipped templates: the introduction that waits for a tap, the logo and rank
// in their places, the hits, the end panel and the close; and the bonus-series bar over the maze.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIParticles.h"

#include "game/core/helpers/Stats.h"
#include "game/game_ui/LoopedPanelTest.h"
#include "game/game_ui/panels/IconsConfig.h"
#include "game/game_ui/panels/boss/BossBeginUI.h"
#include "game/game_ui/panels/boss/BossEndUI.h"
#include "game/game_ui/panels/boss/BossLogo.h"
#include "game/game_ui/panels/boss/BossUI.h"
#include "game/game_ui/panels/progress_bars/BossProgressBar.h"
#include "game/game_ui/panels/progress_bars/ProgressBar.h"

namespace GameUI {
namespace {

using CoreMechanic::Entities::EntityTypes;
using CoreMechanic::Map::EntityDescription;
using Panels::BossUI;

class BossPanelTest : public Testing::LoopedPanelTest {
protected:
    // The context takes only the address of icons, so icons must stay alive as long as the
    // factory's panels use it.
    BossPanelTest() {
        PanelContext context;
        context.icons = &icons;
        BuildFactory(std::move(context));
    }
};

TEST_F(BossPanelTest, IntroWaitsForATapThenTheLogoAndRankTakeTheirPlacesHitsPulseAndTheEndFollows) {
    // One merge boss already finished makes this the second, which is what selects iconMergeBoss2
    // below.
    CoreMechanic::Stats::SetMergeBossesCompleted(1);
    std::shared_ptr<IBossUI> panel = factory->GetBossUI();
    auto& boss = dynamic_cast<BossUI&>(*panel);
    int closed = 0;
    panel->Closed().Subscribe([&] { ++closed; });

    // Kept in a local so the test can poll it: with animation on, the task stays open until the
    // tap. The 7 is the target that the logo shows later.
    Engine::Task<> shown = panel->Show({EntityTypes::BossMergeTarget, {1, 1}, 7}, true);
    Frames(120);
    ASSERT_FALSE(shown.IsCompleted());
    ASSERT_NE(boss.Intro(), nullptr);
    EXPECT_TRUE(boss.Intro()->WaitsForTap());
    EXPECT_TRUE(Visible("bossUI/uiHolder/bossBeginUI/tapToStart"));
    EXPECT_TRUE(Visible("bossUI/dimmer"));
    EXPECT_FALSE(Visible("bossUI/hud"));
    Frames(120);  // no tap, no end
    EXPECT_FALSE(shown.IsCompleted());

    Tap(f.CentreOf("bossUI/uiHolder/bossBeginUI/description"));
    Frames(60);
    ASSERT_TRUE(shown.IsCompleted());
    EXPECT_EQ(boss.Intro(), nullptr);
    EXPECT_FALSE(Visible("bossUI/uiHolder/bossBeginUI"));
    EXPECT_TRUE(Visible("bossUI/hud"));
    EXPECT_FALSE(Visible("bossUI/dimmer"));
    // The second merge boss: its rank icon, its target on the logo.
    ASSERT_NE(boss.Rank(), nullptr);
    EXPECT_EQ(boss.Rank()->Owner().Name(), "iconMergeBoss2");
    EXPECT_EQ(boss.Rank()->Owner().Parent(), &boss.bannerIconHolder->Owner());
    ASSERT_NE(boss.Logo(), nullptr);
    EXPECT_EQ(boss.Logo()->Owner().Parent(), &boss.logoInGamePosition->Owner());
    EXPECT_EQ(boss.Logo()->text->GetText(), "7");
    EXPECT_NEAR(boss.Logo()->Transform().LocalScale().x, 1, 0.01f);
    EXPECT_NEAR(boss.Logo()->frame->Color().a, 1, 0.01f);

    // A hit pulses the logo and bursts that many particles.
    panel->Feedback(5);
    float largest = 0;
    // The pulse swells and shrinks again, so the peak is gathered over 12 frames; reading one
    // frame could miss it.
    for (int i = 0; i < 12; ++i) {
        Frames(1);
        largest = std::max(largest, boss.Logo()->Transform().LocalScale().x);
    }
    EXPECT_GT(largest, 1.1f);
    ASSERT_NE(boss.feedbackEffect, nullptr);
    EXPECT_EQ(boss.feedbackEffect->System()->Particles().size(), 5u);
    Frames(30);
    EXPECT_NEAR(boss.Logo()->Transform().LocalScale().x, 1, 0.01f);
    panel->Feedback(0);  // an empty burst still pulses
    // Short enough to catch the logo still swollen; after a wait as long as the one above it would
    // be back at 1.
    Frames(6);
    EXPECT_GT(boss.Logo()->Transform().LocalScale().x, 1.0f);

    panel->Complete();
    Frames(30);
    ASSERT_NE(boss.Ending(), nullptr);
    // The end panel takes over the same logo and rank objects by reparenting them, so Logo and
    // Rank can still be used after Complete.
    EXPECT_EQ(boss.Logo()->Owner().Parent(), &boss.Ending()->logoHolder->Owner());
    EXPECT_EQ(boss.Rank()->Owner().Parent(), &boss.Ending()->bossRankHolder->Owner());
    EXPECT_FALSE(Visible("bossUI/hud"));
    EXPECT_TRUE(Visible("bossUI/dimmer"));
    panel->Hide();
    // The second call must do nothing: Closed is raised once. The panel pointer still held here
    // keeps the component, so its owner can be asked afterwards.
    panel->Hide();
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(boss.Owner().IsDestroyed());
}

TEST_F(BossPanelTest, WithoutAnimationItIsInPlaceAtOnceAndAPaintBossShowsNoLogo) {
    std::shared_ptr<IBossUI> panel = factory->GetBossUI();
    auto& boss = dynamic_cast<BossUI&>(*panel);
    Engine::Task<> shown = panel->Show({EntityTypes::BossPaint, {0, 0}, 1}, false);
    // No frame is run before this check, so Show has to finish within the call itself when
    // animation is off.
    ASSERT_TRUE(shown.IsCompleted());
    EXPECT_EQ(boss.Intro(), nullptr);
    ASSERT_NE(boss.Logo(), nullptr);
    // For a paint boss the logo is still created but its object is switched off, so code using
    // Logo gets no null here.
    EXPECT_FALSE(boss.Logo()->Owner().ActiveSelf());
    EXPECT_EQ(boss.Rank()->Owner().Name(), "iconPaintBoss1");
    EXPECT_TRUE(boss.hud->ActiveSelf());
}

TEST_F(BossPanelTest, OtherBossKindsAreRefused) {
    std::shared_ptr<IBossUI> panel = factory->GetBossUI();
    Engine::Task<> shown = panel->Show({EntityTypes::BossSticky, {0, 0}, 1}, false);
    // The refusal is kept in the finished task, not thrown out of Show; it surfaces when Result is
    // read.
    ASSERT_TRUE(shown.IsCompleted());
    EXPECT_THROW(shown.Result(), std::out_of_range);
}

TEST_F(BossPanelTest, BonusBarOverTheMazeCopiesItsPathAndStepsItAlong) {
    std::shared_ptr<IProgressBar> main = factory->GetProgressBar();
    main->SetRewarded(6);
    Frames(2);
    auto& mainBar = dynamic_cast<Panels::ProgressBar&>(*main);
    std::shared_ptr<IBossProgressBar> bonus = factory->GetBossProgressBar();
    // The bonus bar gets a bare pointer, so main has to outlive its use. A target of 4 gives 5
    // points, one more than the steps.
    bonus->SetTarget(4, 0, main.get());
    auto& bonusBar = dynamic_cast<Panels::BossProgressBar&>(*bonus);
    ASSERT_EQ(bonusBar.Path().Count(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(bonusBar.Path().Points()[static_cast<size_t>(i)],
                  mainBar.Path().Points()[static_cast<size_t>(i)]);
    // Called on the bonus bar alone, yet it moves the main bar to node 1 too, and both players end
    // at the same x.
    bonus->Next();
    Frames(30);
    EXPECT_EQ(bonusBar.TargetNode(), 1);
    EXPECT_EQ(mainBar.TargetNode(), 1);
    EXPECT_NEAR(bonusBar.playerHolder->Transform().LocalPosition().x,
                mainBar.playerHolder->Transform().LocalPosition().x, 0.01f);

    // On a map of its own a short series is centred, and drawn in its own random scope.
    bonus->Hide();
    // SetTarget must leave the global sequence where it was; otherwise showing a bar would change
    // later random draws.
    const Engine::RandomState before = Engine::Random::Global().State();
    std::shared_ptr<IBossProgressBar> own = factory->GetBossProgressBar();
    own->SetTarget(2, 0, nullptr);
    EXPECT_EQ(Engine::Random::Global().State(), before);
    auto& ownBar = dynamic_cast<Panels::BossProgressBar&>(*own);
    const float first = ownBar.GetWorldPosition(0).x;
    const float last = ownBar.GetWorldPosition(3).x;
    // Centred means the ends mirror each other around x 0, such as -150 and 150, so their sum is
    // near zero.
    EXPECT_NEAR(first + last, 0, 1.0f);
}

}  // namespace
}  // namespace GameUI
