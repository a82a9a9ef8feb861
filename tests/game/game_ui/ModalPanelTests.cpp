// The modal panels built from the shipped UI data: the network prompt, and what every modal panel
// owes the board (its input lock for exactly as long as it exists).

#include <memory>

#include <gtest/gtest.h>

#include "engine/ui/Button.h"

#include "game/game_input/IInput.h"
#include "game/game_ui/panels/NetworkPrompt.h"

#include "GameUIFixture.h"

namespace GameUI {
namespace {

// An input that only keeps the restrictions, and answers a swipe as the restrictions would.
class RestrictionsOnly : public GameInput::IInput {
public:
    Engine::Camera* MainCamera() const override { return nullptr; }
    void SetMainCamera(Engine::Camera*) override {}
    RestrictionList& Restrictions() override { return _restrictions; }
    void AddRestriction(std::shared_ptr<GameInput::IInputRestriction> restriction) override {
        _restrictions.push_back(std::move(restriction));
    }
    bool HasInput() const override { return false; }
    Engine::Vector2 ScreenPosition() const override { return {}; }

    bool SwipeGoesThrough() {
        for (const auto& restriction : _restrictions)
            if (!restriction->Validate({0, 1}))
                return false;
        return true;
    }

private:
    RestrictionList _restrictions;
};

// A base of its own, so the panels (destroyed with the fixture's scene) still find it.
struct SwipeInputHolder {
    RestrictionsOnly swipes;
};

class ModalPanelTest : public ::testing::Test, protected SwipeInputHolder, protected Testing::GameUIFixture {
protected:
    ModalPanelTest() {
        PanelContext context;
        context.settings = settings.get();
        context.input = &swipes;
        context.levelsPlayed = [] { return 0; };
        factory = std::make_unique<UIFactory>(ui, templates, config, context);
        factory->SpawnRoot();
        ui.Refresh(kScreen);
    }
};

TEST_F(ModalPanelTest, NetworkPromptRetriesUntilTheConnectionIsBack) {
    std::shared_ptr<INetworkPrompt> shown = factory->GetNetworkPrompt();
    ASSERT_TRUE(shown);
    auto* prompt = dynamic_cast<Panels::NetworkPrompt*>(shown.get());
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(factory->GetNetworkPrompt(), shown) << "the prompt on screen is reused";
    EXPECT_FALSE(swipes.SwipeGoesThrough());

    int retries = 0;
    int closed = 0;
    shown->RetryClicked().Subscribe([&] { ++retries; });
    shown->Closed().Subscribe([&] { ++closed; });
    Frames(60);  // the entrance ends with the retry button
    ASSERT_TRUE(prompt->retryButton->Owner().ActiveInHierarchy());
    ASSERT_TRUE(prompt->statusOff->ActiveInHierarchy());

    Tap(CentreOf("networkPrompt/safeArea/background/retryButton"));
    EXPECT_EQ(retries, 1);
    EXPECT_FALSE(prompt->retryButton->Interactable());
    EXPECT_TRUE(prompt->IsSpinning());
    EXPECT_TRUE(prompt->statusLoading->ActiveInHierarchy());
    EXPECT_FALSE(prompt->statusOff->ActiveInHierarchy());
    // While checking, another press does nothing.
    Tap(CentreOf("networkPrompt/safeArea/background/retryButton"));
    EXPECT_EQ(retries, 1);

    // Still offline: the button and the no-connection mark come back.
    shown->SetStatus(false);
    EXPECT_TRUE(prompt->retryButton->Interactable());
    EXPECT_FALSE(prompt->IsSpinning());
    EXPECT_TRUE(prompt->statusOff->ActiveInHierarchy());
    EXPECT_FALSE(prompt->statusLoading->ActiveInHierarchy());

    Tap(CentreOf("networkPrompt/safeArea/background/retryButton"));
    EXPECT_EQ(retries, 2);
    shown->SetStatus(true);
    EXPECT_FALSE(prompt->IsSpinning());
    shown->Hide();
    shown->Hide();  // a second retry loop ends with the same Hide
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(swipes.SwipeGoesThrough());
    Frames(30);
    EXPECT_FALSE(ui.FindVisible("networkPrompt/safeArea/background/retryButton"));
    EXPECT_NE(factory->GetNetworkPrompt(), shown) << "a closed prompt is never shown again";
}

}  // namespace
}  // namespace GameUI
