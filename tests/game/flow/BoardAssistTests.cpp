// The undo and hint on the real level manager and board: undo goes back to the stage's start and no
// further, is refused behind an input lock and across a stage's end, and leaves the skip offer's swipe
// count alone; the hint shows the first move of a win (after a watched video when hints are rewarded)
// and a lost board answers "no win" and pulses.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/core/BoardAssist.h"
#include "game/flow/FlowHarness.h"
#include "game/game_input/InputLock.h"

namespace FlowTests {
namespace {

using BoardTests::Filter;

// Directions are unit steps with y growing upwards, so down is the negative y step.
constexpr Engine::Vector2Int kRight{1, 0};
constexpr Engine::Vector2Int kDown{0, -1};

// Stands in for the on-screen buttons: the tests raise its two click events as a player would, and
// the assist's answers pile up in the public fields. The restart state is read from the harness's
// UI at each call, so it follows whatever the level manager last set there.
class RecordingAssistView : public CoreMechanic::IBoardAssistView {
public:
    explicit RecordingAssistView(const RecordingUI& ui) : _ui(&ui) {}

    Engine::Event<>& UndoClicked() override { return undoClicked; }
    Engine::Event<>& HintClicked() override { return hintClicked; }
    bool IsRestartInteractable() const override { return _ui->restartInteractable; }
    void SetUndoInteractable(bool isActive) override { undoInteractable = isActive; }
    void ShowHint(Engine::Vector2Int direction) override { hints.push_back(direction); }
    void ShowNoHint() override { ++noHints; }
    void SetDeadEnd(bool isDeadEnd) override { deadEnd = isDeadEnd; }
    void HideTutorial() override {}

    Engine::Event<> undoClicked;
    Engine::Event<> hintClicked;
    bool undoInteractable = false;
    std::vector<Engine::Vector2Int> hints;
    int noHints = 0;
    bool deadEnd = false;

private:
    const RecordingUI* _ui;
};

class BoardAssistTest : public ::testing::Test {
protected:
    void StartAssist(CoreMechanic::BoardAssist::Options options = {}) {
        assist = std::make_unique<CoreMechanic::BoardAssist>(
            *h.manager, *h.builder, *h.levelManager, h.input, view, options,
            [this](std::function<void(bool)> onClose) {
                ++videos;
                onClose(watchVideo);
            },
            h.gameLifetime.Token());
        assist->Undone.Subscribe([this] { ++undos; });
        assist->HintShown.Subscribe([this](int direction) { shownDirections.push_back(direction); });
    }
    // The returned task is the running level, so a test keeps it in a local while frames are
    // stepped. An unfinished level is ended through levelCts.
    Engine::Task<> Start(const std::vector<std::string>& stages) {
        return h.levelManager->PlayLevel(FlowHarness::MakeLevel(stages), false, levelCts.Token());
    }
    // Frames until the assist has looked at the settled board.
    void Settle() { h.RunFrames(4); }

    // Member order matters: the view points into h.ui and the assist refers to both, so the assist
    // is declared after them and is destroyed first.
    FlowHarness h;
    RecordingAssistView view{h.ui};
    Engine::CancellationSource levelCts;
    std::unique_ptr<CoreMechanic::BoardAssist> assist;
    int videos = 0;
    bool watchVideo = true;
    int undos = 0;
    std::vector<int> shownDirections;
};

// On this board the swipe down drops both blocks to the bottom row as 1 . 2, and the swipe right
// then moves the 1 beside the 2. That gives two separate moves to take back, with no merge between
// unequal blocks.
TEST_F(BoardAssistTest, UndoGoesBackToTheStartAndIsRefusedBehindAnInputLock) {
    StartAssist();
    Engine::Task<> play = Start({"1 . . / . . 2 / . . ."});
    ASSERT_TRUE(h.WaitForPlay());
    Settle();
    const std::string start = h.Board();
    EXPECT_FALSE(view.undoInteractable);
    EXPECT_FALSE(assist->PressUndo()) << "nothing to undo at the stage's start";

    h.PlayerSwipe(kDown);
    Settle();
    const std::string afterDown = h.Board();
    h.PlayerSwipe(kRight);
    Settle();
    // Checks that the second swipe really moved something; otherwise the first undo below could
    // not be told from one that did nothing.
    ASSERT_NE(h.Board(), afterDown);
    EXPECT_TRUE(view.undoInteractable);

    const auto lock = std::make_shared<GameInput::InputLock>();
    h.input.AddRestriction(lock);
    Settle();
    EXPECT_FALSE(view.undoInteractable);
    // Raising the event directly bypasses the button's disabled state, so the refusal has to come
    // from the assist itself.
    view.undoClicked.Raise();
    EXPECT_EQ(undos, 0);
    std::erase(h.input.Restrictions(), lock);

    // No frame runs between lifting the lock and this click, so the undo has to go by the
    // restrictions as they are now, not by the disabled state last sent to the view.
    view.undoClicked.Raise();
    Settle();
    EXPECT_EQ(h.Board(), afterDown);
    EXPECT_TRUE(assist->PressUndo());
    Settle();
    EXPECT_EQ(h.Board(), start);
    EXPECT_FALSE(assist->PressUndo());
    EXPECT_FALSE(view.undoInteractable);
    // One undo came from the click and one from PressUndo. The refused attempts, at the start,
    // behind the lock and after the last undo, raise no Undone.
    EXPECT_EQ(undos, 2);
    // This board is never won here, so the level is cancelled and given two frames to unwind while
    // the harness still exists.
    levelCts.Cancel();
    h.RunFrames(2);
}

TEST_F(BoardAssistTest, UndoLeavesTheSkipOffersSwipeCountAlone) {
    h.settings.allowSkip = true;
    StartAssist();
    // Easy stages allow two swipes before the offer: a swipe, its undo and one more swipe make two.
    Engine::Task<> play = Start({"1 . 2 / . . ."});
    ASSERT_TRUE(h.WaitForPlay());
    h.PlayerSwipe(kDown);
    Settle();
    ASSERT_TRUE(assist->PressUndo());
    Settle();
    // An undo counted as a swipe would already have brought the offer here. One that took the
    // first swipe back off the count would leave it at one after the next swipe, and the check
    // below would fail.
    EXPECT_EQ(h.ui.skipPrompts, 0);
    h.PlayerSwipe(kDown);
    h.RunFrames(3);
    EXPECT_EQ(h.ui.skipPrompts, 1);
    levelCts.Cancel();
    h.RunFrames(2);
}

TEST_F(BoardAssistTest, UndoIsRefusedAcrossAStagesEnd) {
    StartAssist();
    Engine::Task<> play = Start({"1 1 .", "1 . 1"});
    ASSERT_TRUE(h.WaitForPlay());
    h.PlayerSwipe(kRight);
    // Asked straight after the winning swipe, without settling, to catch the gap between the win
    // and the next stage.
    EXPECT_FALSE(assist->PressUndo()) << "the stage was won";
    // Stage numbers in the flow log start at zero, so this waits for the second stage.
    ASSERT_TRUE(h.RunUntil([&] { return !Filter(h.flow, {"StageStarted 1"}).empty(); }));
    ASSERT_TRUE(h.WaitForPlay());
    Settle();
    EXPECT_FALSE(assist->PressUndo()) << "a new stage starts with nothing to undo";
    EXPECT_EQ(undos, 0);
    h.PlayerSwipe(kRight);
    ASSERT_TRUE(h.RunUntil([&] { return play.IsCompleted(); }));
}

TEST_F(BoardAssistTest, HintShowsTheFirstMoveOfAWin) {
    StartAssist();
    // Up first: a swipe right now would stop the lower block beside the wall.
    Engine::Task<> play = Start({". . . / 1 # . / . . 1"});
    ASSERT_TRUE(h.WaitForPlay());
    Settle();
    view.hintClicked.Raise();
    Settle();
    ASSERT_EQ(view.hints.size(), 1u);
    ASSERT_EQ(shownDirections.size(), 1u);
    // The event carries an index into kDirections while the view gets the vector; both must name
    // the same move.
    EXPECT_EQ(view.hints[0], Engine::kDirections[shownDirections[0]]);
    ASSERT_TRUE(assist->Answer().has_value());
    // Up brings both blocks into the top row at its two ends, then a sideways swipe merges them:
    // two swipes.
    EXPECT_EQ(assist->Answer()->swipesToWin, 2);
    EXPECT_FALSE(view.deadEnd);

    h.PlayerSwipe(view.hints[0]);
    Settle();
    // The first hint was asked for through the view's click, this one through PressHint. It must
    // be worked out from the board after the first hinted swipe.
    assist->PressHint();
    Settle();
    ASSERT_EQ(view.hints.size(), 2u);
    h.PlayerSwipe(view.hints[1]);
    ASSERT_TRUE(h.RunUntil([&] { return play.IsCompleted(); })) << "two hinted swipes win";
}

TEST_F(BoardAssistTest, ALostBoardAnswersNoWinAndPulses) {
    StartAssist();
    Engine::Task<> play = Start({"1 . 2 / . . ."});
    ASSERT_TRUE(h.WaitForPlay());
    Settle();
    // The lone 1 and 2 can never merge, and the view is told so before any hint is asked for.
    EXPECT_TRUE(view.deadEnd);
    assist->PressHint();
    Settle();
    EXPECT_EQ(view.noHints, 1);
    EXPECT_TRUE(view.hints.empty());
    EXPECT_TRUE(shownDirections.empty());
    levelCts.Cancel();
    h.RunFrames(2);
}

TEST_F(BoardAssistTest, RewardedHintsWaitForAWatchedVideo) {
    CoreMechanic::BoardAssist::Options options;
    options.rewardedHints = true;
    StartAssist(options);
    Engine::Task<> play = Start({"1 1 ."});
    ASSERT_TRUE(h.WaitForPlay());
    Settle();
    // Closing the video unwatched must still count as a video shown, but give no hint.
    watchVideo = false;
    assist->PressHint();
    Settle();
    EXPECT_EQ(videos, 1);
    EXPECT_TRUE(view.hints.empty());
    watchVideo = true;
    assist->PressHint();
    Settle();
    EXPECT_EQ(videos, 2);
    EXPECT_EQ(view.hints, std::vector<Engine::Vector2Int>{kRight});
    h.PlayerSwipe(kRight);
    ASSERT_TRUE(h.RunUntil([&] { return play.IsCompleted(); }));
}

}  // namespace
}  // namespace FlowTests
