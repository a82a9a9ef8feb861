/*
 * Expands the kernel's states one layer at a time, so the first winning state met lies at the
 * smallest depth. Each new state gets a node that records its parent and swipe, and the packed
 * layers carry the node's number along with the state. Once a win is found, the parent chain gives
 * the swipes backwards, and a replay through Play counts their merges. State and memory limits end
 * the search early.
 */
#include "game/core/solver/Solver.h"

#include <algorithm>

#include "game/core/solver/SearchTables.h"

namespace CoreMechanic::Solver {

namespace {

// How a state was reached: the state it came from and the swipe.
struct Node {
    uint32_t parent;
    uint8_t direction;
};

}  // namespace

SolveResult Solver::Solve(const BoardKernel& kernel, const SolveOptions& options) {
    SolveResult result;
    const KernelState& start = kernel.Start();
    VisitedSet visited;
    visited.Insert(start.Hash());
    // Node 0 is the start and its own parent, which is where the walk back from a win ends.
    std::vector<Node> nodes = {{0, 0}};
    result.states = 1;
    if (start.won) {
        result.solvable = true;
        return result;
    }

    if (result.states >= options.maxStates) {
        result.limitReached = true;
        return result;
    }

    Layer current;
    Layer next;
    current.Push(start, 0);
    // The bytes held by the tables now, and whether meeting one more state could take them past the
    // bound: checked before every new state is kept, with the growth of each table counted in full.
    const auto held = [&] {
        return static_cast<int64_t>(visited.Bytes() + nodes.capacity() * sizeof(Node) + current.Bytes() +
                                    next.Bytes());
    };
    // Growth is added on top of what is held because a table that grows keeps its old buffer while
    // copying. With 65536 slots and 32768 hashes, the visited set holds 524288 bytes and asks for
    // another 1048576.
    const auto roomFor = [&](const KernelState& state) {
        const int64_t growth =
            static_cast<int64_t>(visited.GrowthBytes() + VectorGrowth(nodes, 1) + next.GrowthBytes(state));
        const int64_t now = held();
        result.memoryBytes = std::max(result.memoryBytes, now);
        return now + growth <= options.maxMemory;
    };
    int64_t expanded = 0;
    int64_t moves = 0;
    KernelState from;
    std::array<KernelState, 4> after;
    std::array<KernelSwipe, 4> reports;
    int64_t winner = -1;
    bool stopped = false;
    for (int32_t depth = 0; depth < options.maxSwipes && current.Size() > 0 && !stopped; ++depth) {
        for (size_t i = 0; i < current.Size() && !stopped; ++i) {
            ++expanded;
            current.Read(i, from);
            kernel.SwipeEach(from, after, reports);
            for (int direction = 0; direction < 4 && !stopped; ++direction) {
                const KernelState& state = after[static_cast<size_t>(direction)];
                if (!reports[static_cast<size_t>(direction)].moved)
                    continue;
                ++moves;
                // This has to come before Insert, which may itself allocate. A state that was met
                // before can therefore end the search here too.
                if (!roomFor(state)) {
                    result.limitReached = true;
                    result.memoryLimitReached = true;
                    stopped = true;
                    break;
                }
                if (!visited.Insert(state.Hash()))
                    continue;
                ++result.states;
                nodes.push_back({current.Node(i), static_cast<uint8_t>(direction)});
                const uint32_t node = static_cast<uint32_t>(nodes.size() - 1);
                if (state.won) {
                    winner = node;
                    stopped = true;
                } else if (result.states >= options.maxStates) {
                    result.limitReached = true;
                    stopped = true;
                } else {
                    next.Push(state, node);
                }
            }
        }
        // The cleared layer keeps its capacity for reuse, so its bytes still count in held().
        std::swap(current, next);
        next.Clear();
    }
    result.memoryBytes = std::max(result.memoryBytes, held());
    result.branching = expanded > 0 ? static_cast<double>(moves) / static_cast<double>(expanded) : 0;
    if (winner < 0)
        return result;
    result.solvable = true;
    // With nodes {0,0}, {0,1}, {1,2} and winner 2, this collects 2 then 1, which reverses to 1, 2:
    // right, then down.
    for (uint32_t node = static_cast<uint32_t>(winner); node != 0; node = nodes[node].parent)
        result.swipes.push_back(nodes[node].direction);
    std::reverse(result.swipes.begin(), result.swipes.end());
    Play(kernel, result.swipes, &result.merges);
    return result;
}

KernelState Solver::Play(const BoardKernel& kernel, const std::vector<int>& swipes, int32_t* merges) {
    KernelState state = kernel.Start();
    int32_t made = 0;
    for (int direction : swipes)
        made += kernel.Swipe(state, direction).merges;
    if (merges)
        *merges = made;
    return state;
}

// The range is checked before the lookup, so a direction outside 0 to 3 does not read past the
// four names.
const char* DirectionName(int direction) {
    static constexpr const char* kNames[] = {"Up", "Right", "Down", "Left"};
    return direction >= 0 && direction < 4 ? kNames[direction] : "";
}

const char* DirectionOption(int direction) {
    static constexpr const char* kNames[] = {"up", "right", "down", "left"};
    return direction >= 0 && direction < 4 ? kNames[direction] : "";
}

}  // namespace CoreMechanic::Solver
