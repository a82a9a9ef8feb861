/*
 * Measures a stage in three passes: Explore builds the graph of reachable boards, SwipesTo walks
 * it backwards from chosen boards to get distances, and simulated players then swipe at random
 * from the start. A board is known by its index, shared by the graph's arrays and the distance
 * lists, with the start at 0. The dead share and the count of best first swipes come from the
 * graph; the random win rate uses just the kernel.
 */
#include "game/core/solver/Difficulty.h"

#include <array>
#include <random>
#include <unordered_map>
#include <vector>

namespace CoreMechanic::Solver {

namespace {

constexpr uint32_t kNoBoard = UINT32_MAX;

// The reachable boards as a graph: each board's four swipes (kNoBoard where a swipe changes nothing,
// or leads past the state limit), breadth-first from the start. `open` marks the boards with a swipe
// that led past the limit: where it leads is not known.
struct Space {
    // The three vectors run in parallel, but `next` and `open` gain an entry when a board is
    // expanded, so they match `boards` in length only once Explore is done.
    std::vector<KernelState> boards;
    std::vector<std::array<uint32_t, 4>> next;
    std::vector<bool> open;
    bool complete = true;
};

Space Explore(const BoardKernel& kernel, int64_t maxStates) {
    Space space;
    // Boards are told apart by their 64-bit hash alone; the full boards are not compared.
    std::unordered_map<uint64_t, uint32_t> seen;
    space.boards.push_back(kernel.Start());
    seen.emplace(kernel.Start().Hash(), 0);
    // The list of boards is its own queue: new ones are appended while the loop runs. Boards are
    // reached by index and copied before a swipe, since an append may move the storage.
    for (size_t at = 0; at < space.boards.size(); ++at) {
        space.next.push_back({kNoBoard, kNoBoard, kNoBoard, kNoBoard});
        space.open.push_back(false);
        if (space.boards[at].won)
            continue;
        for (int direction = 0; direction < 4; ++direction) {
            KernelState board = space.boards[at];
            if (!kernel.Swipe(board, direction).moved)
                continue;
            // The index offered is the one the board gets if it is appended below, so nothing may
            // be added to `boards` in between.
            const auto [found, added] =
                seen.emplace(board.Hash(), static_cast<uint32_t>(space.boards.size()));
            if (added) {
                if (static_cast<int64_t>(space.boards.size()) >= maxStates) {
                    // The entry must go, as its index belongs to no stored board. With a limit of
                    // 3 the fourth board is refused, yet swipes to the three known ones are still
                    // linked. The start is stored whatever the limit.
                    seen.erase(found);
                    space.complete = false;
                    space.open[at] = true;
                    continue;
                }
                space.boards.push_back(board);
            }
            space.next[at][static_cast<size_t>(direction)] = found->second;
        }
    }
    return space;
}

// Each board's fewest swipes to a board `target` picks (-1: none), breadth-first backwards.
template <typename Target>
std::vector<int32_t> SwipesTo(const Space& space, Target target) {
    const size_t count = space.boards.size();
    // Predecessors are kept in one flat array: those of board b fill `before` from firstBefore[b]
    // up to firstBefore[b + 1]. For swipes 0 to 1, 0 to 2 and 1 to 2 the offsets become 0, 0, 1, 3
    // and `before` holds 0, 0, 1.
    std::vector<uint32_t> firstBefore(count + 1, 0);
    for (const auto& swipes : space.next) {
        for (uint32_t to : swipes) {
            if (to != kNoBoard)
                ++firstBefore[to + 1];
        }
    }
    for (size_t i = 0; i < count; ++i)
        firstBefore[i + 1] += firstBefore[i];
    std::vector<uint32_t> before(firstBefore.back());
    // Write positions are a separate copy, because the offsets are still needed for the walk
    // below.
    std::vector<uint32_t> filled(firstBefore.begin(), firstBefore.end() - 1);
    for (size_t from = 0; from < count; ++from) {
        for (uint32_t to : space.next[from]) {
            if (to != kNoBoard)
                before[filled[to]++] = static_cast<uint32_t>(from);
        }
    }
    // -1 also serves as the not-yet-visited mark. A board listed twice as a predecessor, having
    // two swipes to the same place, is thus queued once.
    std::vector<int32_t> distance(count, -1);
    std::vector<uint32_t> queue;
    for (size_t i = 0; i < count; ++i) {
        if (target(i)) {
            distance[i] = 0;
            queue.push_back(static_cast<uint32_t>(i));
        }
    }
    // All targets start at distance 0 and the queue grows in order of distance, so the first visit
    // gives the fewest swipes.
    for (size_t head = 0; head < queue.size(); ++head) {
        const uint32_t board = queue[head];
        for (uint32_t i = firstBefore[board]; i < firstBefore[board + 1]; ++i) {
            const uint32_t from = before[i];
            if (distance[from] < 0) {
                distance[from] = distance[board] + 1;
                queue.push_back(from);
            }
        }
    }
    return distance;
}

}  // namespace

Difficulty MeasureDifficulty(const BoardKernel& kernel, const DifficultyOptions& options) {
    Difficulty difficulty;
    const Space space = Explore(kernel, options.maxStates);
    difficulty.reachable = static_cast<int64_t>(space.boards.size());
    difficulty.complete = space.complete;
    const std::vector<int32_t> toWin = SwipesTo(space, [&space](size_t i) { return space.boards[i].won; });
    // A board that may lead past the limit is not counted dead.
    const std::vector<int32_t> toWinOrUnknown =
        space.complete ? toWin
                       : SwipesTo(space, [&space](size_t i) { return space.boards[i].won || space.open[i]; });
    int64_t dead = 0;
    for (int32_t swipes : toWinOrUnknown)
        dead += swipes < 0 ? 1 : 0;
    // The start is always among the boards, so the divisor is at least 1.
    difficulty.deadShare = static_cast<double>(dead) / static_cast<double>(difficulty.reachable);
    // Skipped when the start is already won (0) or no win was found (-1). If the start needs 5
    // swipes, a first swipe counts when it leads to a board needing 4; two swipes to the same
    // board count as two.
    if (toWin[0] > 0) {
        for (uint32_t to : space.next[0]) {
            if (to != kNoBoard && toWin[to] == toWin[0] - 1)
                ++difficulty.optimalFirstMoves;
        }
    }

    difficulty.randomPlayers = options.randomPlayers;
    difficulty.randomSwipes = options.randomSwipes;
    difficulty.randomSeed = options.randomSeed;
    // One generator serves all players in turn, so changing the number of swipes allowed also
    // shifts the choices of later players.
    std::mt19937_64 random(options.randomSeed);
    int32_t wins = 0;
    for (int32_t player = 0; player < options.randomPlayers; ++player) {
        KernelState board = kernel.Start();
        for (int32_t swipe = 0; swipe < options.randomSwipes && !board.won; ++swipe) {
            std::array<KernelState, 4> after;
            int moving = 0;
            for (int direction = 0; direction < 4; ++direction) {
                // A swipe that moves nothing leaves `moving` as it is, and the next direction
                // overwrites its slot. If just right and left move, they end up in slots 0 and 1
                // and the draw is between those.
                after[static_cast<size_t>(moving)] = board;
                if (kernel.Swipe(after[static_cast<size_t>(moving)], direction).moved)
                    ++moving;
            }
            // Has to come before the draw, whose range would otherwise be 0 to -1, which the
            // distribution does not allow.
            if (moving == 0)
                break;
            board = after[static_cast<size_t>(std::uniform_int_distribution<int>(0, moving - 1)(random))];
        }
        wins += board.won ? 1 : 0;
    }
    difficulty.randomWin = options.randomPlayers > 0
                               ? static_cast<double>(wins) / static_cast<double>(options.randomPlayers)
                               : 0;
    return difficulty;
}

}  // namespace CoreMechanic::Solver
