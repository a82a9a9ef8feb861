#pragma once
// The hint: the first swipe of a shortest win from a board met during play (a BoardSnapshot), found
// by breadth-first search over the stage's own rules. Ordinary, paint and sticky boards are searched
// through the board kernel; merge-target boards, whose drops the generator decides, through the real
// swipe engine (StageSimulator): every board met is kept as a snapshot (the generator's state in it)
// and each of its swipes is played on the board rebuilt from it.
//
// The search is resumable: Step() does at most `budget.statesPerStep` states of work and returns, so
// the game can spread it over frames (the web build has no threads). A search that meets more than
// `budget.maxStates` states (`maxReplays` replays) answers OverBudget ("no hint") instead of going on.

#include <cstdint>
#include <memory>
#include <string>

#include "game/core/board/BoardSnapshot.h"

namespace CoreMechanic::Solver {

struct HintBudget {
    // Distinct boards (kernel) or replays (merge-target) the whole search may meet.
    int64_t maxStates = 300'000;
    // Boards expanded by one Step() (each tries its four swipes).
    int64_t statesPerStep = 200;
    // Longest win looked for.
    int32_t maxSwipes = 40;
    // Merge-target boards: each swipe tried is played through the swipe engine, so they count apart.
    int64_t maxReplays = 4'000;
    int64_t replaysPerStep = 4;
};

struct HintAnswer {
    enum class Outcome { Pending, Found, NoWin, OverBudget, Unsupported };

    Outcome outcome = Outcome::Pending;
    // 0 up, 1 right, 2 down, 3 left; -1 unless Found.
    int direction = -1;
    int32_t swipesToWin = 0;
    // Why there is no direction (empty when Found).
    std::string reason;
};

class HintSearch {
public:
    // The reason of a NoWin answer.
    static constexpr const char* kNoWinReason = "no win can be reached from this board: undo or restart";

    explicit HintSearch(const BoardSnapshot& from, HintBudget budget = {});
    ~HintSearch();
    HintSearch(HintSearch&&) noexcept;
    HintSearch& operator=(HintSearch&&) noexcept;

    // One slice of the search; true once the answer is known (further calls do nothing).
    bool Step();
    bool Done() const;
    const HintAnswer& Answer() const;
    // States met so far.
    int64_t States() const;

    // Steps the search to its answer (the tool and tests).
    static HintAnswer Run(const BoardSnapshot& from, HintBudget budget = {});

    // A board that can be told lost without a search: under the ordinary and sticky rules, with no gate
    // to change a value, merging keeps the sum of 2^value of the blocks, so two or more blocks whose sum
    // is no power of two can never become one.
    static bool IsPlainlyLost(const BoardSnapshot& board);

    class Impl;

private:
    std::unique_ptr<Impl> _impl;
};

}  // namespace CoreMechanic::Solver
