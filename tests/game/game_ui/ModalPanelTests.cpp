// The modal panels built from the shipped UI data: the network prompt, and what every modal panel
// owes the board (its input lock for exactly as long as it exists).

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

#include "game/game_input/IInput.h"
#include "game/game_ui/panels/NetworkPrompt.h"
#include "game/game_ui/panels/RateUsUI.h"
#include "game/services/UrlOpener.h"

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
    Services::RecordingUrlOpener opener;
};

constexpr const char* kStorePage = "https://store.test/store/apps/details?id=com.mergeway.game";

class ModalPanelTest : public ::testing::Test, protected SwipeInputHolder, protected Testing::GameUIFixture {
protected:
    ModalPanelTest() {
        PanelContext context;
        context.settings = settings.get();
        context.input = &swipes;
        context.urlOpener = &opener;
        context.storePageLink = kStorePage;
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

// What one rate-us popup reported, and what it opened, when the player chose `stars` (0: none) and
// then pressed rate (or close) with a listener that hides it on Rated, as the SDK wrapper does.
struct RateOutcome {
    std::vector<int> rated;
    std::vector<std::string> opened;
    int closed = 0;
};

class RateUsTest : public ModalPanelTest {
protected:
    RateOutcome Answer(int stars, const char* pressed) {
        opener.opened.clear();
        RateOutcome outcome;
        std::shared_ptr<IRateUsUI> shown = factory->GetRateUs();
        EXPECT_TRUE(shown);
        if (!shown)
            return outcome;
        std::shared_ptr<IRateUsUI> held = shown;
        shown->Rated().Subscribe([&outcome, &held](int rate) {
            outcome.rated.push_back(rate);
            if (held)
                std::exchange(held, nullptr)->Hide();
        });
        shown->Closed().Subscribe([&outcome, &held] {
            ++outcome.closed;
            held.reset();
        });
        Frames(60);
        EXPECT_FALSE(swipes.SwipeGoesThrough());
        if (stars > 0)
            Tap(CentreOf("rateUs/safeArea/card/stars/star" + std::to_string(stars)));
        Tap(CentreOf(std::string("rateUs/safeArea/card/") + pressed));
        outcome.opened = opener.opened;
        EXPECT_TRUE(swipes.SwipeGoesThrough());
        Frames(2);
        EXPECT_FALSE(ui.FindVisible("rateUs/safeArea/card"));
        EXPECT_TRUE(dynamic_cast<Engine::Component&>(*shown).Owner().IsDestroyed());
        return outcome;
    }
};

TEST_F(RateUsTest, HighRatingsOpenTheStorePageAndEveryAnswerIsReportedOnce) {
    struct Case {
        int stars;
        const char* pressed;
        int reported;
        bool opensStore;
    };
    const Case cases[] = {
        {1, "rateButton", 1, false},  {3, "rateButton", 3, false}, {4, "rateButton", 4, true},
        {5, "rateButton", 5, true},   {0, "rateButton", 0, false}, {0, "closeButton", 0, false},
        {5, "closeButton", 0, false},  // stars chosen but closed: no rating
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.stars) + " then " + c.pressed);
        const RateOutcome outcome = Answer(c.stars, c.pressed);
        EXPECT_EQ(outcome.rated, std::vector<int>{c.reported});
        EXPECT_EQ(outcome.closed, 1);
        EXPECT_EQ(outcome.opened,
                  c.opensStore ? std::vector<std::string>{kStorePage} : std::vector<std::string>{});
    }
}

TEST_F(RateUsTest, StarsCanBeChangedAndASecondRateIsIgnored) {
    std::shared_ptr<IRateUsUI> shown = factory->GetRateUs();
    auto* panel = dynamic_cast<Panels::RateUsUI*>(shown.get());
    ASSERT_NE(panel, nullptr);
    std::vector<int> rated;
    shown->Rated().Subscribe([&rated](int rate) { rated.push_back(rate); });
    Frames(60);
    Tap(CentreOf("rateUs/safeArea/card/stars/star5"));
    Tap(CentreOf("rateUs/safeArea/card/stars/star2"));
    EXPECT_EQ(panel->Rate(), 2);
    auto sprite = [panel](int i) {
        return dynamic_cast<Engine::UI::Image*>(panel->stars[i]->TargetGraphic())->SpriteName();
    };
    EXPECT_EQ(sprite(1), panel->activatedStar);
    EXPECT_EQ(sprite(2), panel->deactivatedStar);
    Tap(CentreOf("rateUs/safeArea/card/rateButton"));
    Tap(CentreOf("rateUs/safeArea/card/rateButton"));
    EXPECT_EQ(rated, std::vector<int>{2});
    // Hidden later (by its listener, or the close button): nothing more is reported.
    Tap(CentreOf("rateUs/safeArea/card/closeButton"));
    EXPECT_EQ(rated, std::vector<int>{2});
    EXPECT_TRUE(swipes.SwipeGoesThrough());
}

}  // namespace
}  // namespace GameUI
