#include "game/core/solver/HintSearch.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/core/Random.h"

#include "game/core/helpers/StageSimulator.h"
#include "game/core/solver/BoardKernel.h"
#include "game/core/solver/SearchTables.h"

namespace CoreMechanic::Solver {

using Outcome = HintAnswer::Outcome;

class HintSearch::Impl {
public:
    virtual ~Impl() = default;
    virtual void Step() = 0;

    HintAnswer answer;
    int64_t states = 1;

protected:
    void Finish(Outcome outcome, std::string reason) {
        answer.outcome = outcome;
        answer.reason = std::move(reason);
    }
    // At the end of a layer: no board left means no win anywhere; the longest hint looked for reached
    // proves nothing, so it is no hint rather than no win. True when the search ended.
    bool EndOfLayers(bool nothingLeft, int32_t depth, int32_t maxSwipes) {
        if (nothingLeft)
            Finish(Outcome::NoWin, HintSearch::kNoWinReason);
        else if (depth + 1 >= maxSwipes)
            Finish(Outcome::OverBudget, "no win within the longest hint looked for");
        return answer.outcome != Outcome::Pending;
    }
    void Found(int direction, int32_t swipes) {
        answer.outcome = Outcome::Found;
        answer.direction = direction;
        answer.swipesToWin = swipes;
    }
};

namespace {

constexpr const char* kOverBudget = "the search for a win went over its budget";

// A breadth-first layer entry: a board and the first swipe of the way that reached it.
template <typename Board>
struct Entry {
    Board board;
    int first;
};

// Ordinary, paint and sticky boards through the board kernel. Each layer's boards are packed to their
// live bytes with the first swipe of the way that reached them, sorted into buckets by the work left
// on them (BoardKernel::WorkLeft) and expanded from the least: every win found in a layer is a
// shortest one, and in the layer that holds one the boards nearest a win are tried first, so the
// search stops before most of that layer, the largest, is expanded.
class KernelSearch : public HintSearch::Impl {
public:
    KernelSearch(BoardKernel kernel, const KernelState& from, const HintBudget& budget)
        : _kernel(std::move(kernel)), _budget(budget), _visited(kFirstSlots) {
        _visited.Insert(from.Hash());
        _current[Bucket(from)].Push(from, kNoSwipe);
    }

    void Step() override {
        for (int64_t work = 0; work < _budget.statesPerStep; ++work) {
            while (_index == _current[_bucket].Size()) {
                _index = 0;
                if (++_bucket < kBuckets)
                    continue;
                if (EndOfLayers(_nextSize == 0, _depth, _budget.maxSwipes))
                    return;
                std::swap(_current, _next);
                for (Layer& layer : _next)
                    layer.Clear();
                _nextSize = 0;
                _bucket = 0;
                ++_depth;
            }
            const Layer& layer = _current[_bucket];
            const uint32_t firstSwipe = layer.Node(_index);
            layer.Read(_index++, _board);
            _kernel.SwipeEach(_board, _after, _reports);
            for (int direction = 0; direction < 4; ++direction) {
                const KernelState& state = _after[static_cast<size_t>(direction)];
                if (!_reports[static_cast<size_t>(direction)].moved || !_visited.Insert(state.Hash()))
                    continue;
                const uint32_t first = firstSwipe == kNoSwipe ? static_cast<uint32_t>(direction) : firstSwipe;
                if (state.won) {
                    Found(static_cast<int>(first), _depth + 1);
                    return;
                }
                if (++states > _budget.maxStates) {
                    Finish(Outcome::OverBudget, kOverBudget);
                    return;
                }
                _next[Bucket(state)].Push(state, first);
                ++_nextSize;
            }
        }
    }

private:
    static constexpr uint32_t kNoSwipe = 4;
    // Most hints meet a few hundred boards: the visited set starts small and grows.
    static constexpr size_t kFirstSlots = 1024;
    // Boards with more work left than the last bucket share it.
    static constexpr size_t kBuckets = 16;

    size_t Bucket(const KernelState& state) const {
        return std::min(static_cast<size_t>(_kernel.WorkLeft(state)), kBuckets - 1);
    }

    BoardKernel _kernel;
    HintBudget _budget;
    VisitedSet _visited;
    std::array<Layer, kBuckets> _current;
    std::array<Layer, kBuckets> _next;
    size_t _nextSize = 0;
    size_t _bucket = 0;
    size_t _index = 0;
    int32_t _depth = 0;
    // The board expanded and its four swipes, kept to spare their copies on each board.
    KernelState _board;
    std::array<KernelState, 4> _after;
    std::array<KernelSwipe, 4> _reports;
};

// Merge-target boards through the swipe engine: each board met is kept as a snapshot, and its swipes
// are played on the board rebuilt from it (rule set's and generator's state included). The simulator
// lives for one step only (while it exists its frame loop and tween runner are the current ones), and
// the game's generator state is put back after each step.
class ReplaySearch : public HintSearch::Impl {
public:
    ReplaySearch(BoardSnapshot from, const HintBudget& budget) : _budget(budget) {
        _seen.insert(Key(from));
        _current.push_back({std::move(from), -1});
    }

    void Step() override {
        const Engine::RandomScope keepGameRandom(Engine::Random::Global().State());
        StageSimulator simulator;
        for (int64_t work = 0; work < _budget.replaysPerStep; ++work) {
            if (_index == _current.size() * 4) {
                if (EndOfLayers(_next.empty(), _depth, _budget.maxSwipes))
                    return;
                _current.swap(_next);
                _next.clear();
                _index = 0;
                ++_depth;
            }
            const Entry<BoardSnapshot>& entry = _current[_index / 4];
            const int direction = static_cast<int>(_index % 4);
            ++_index;
            simulator.Start(entry.board);
            if (!simulator.Swipe(Engine::kDirections[direction]).moved)
                continue;
            const int first = entry.first < 0 ? direction : entry.first;
            if (simulator.Won()) {
                Found(first, _depth + 1);
                return;
            }
            BoardSnapshot reached = simulator.Snapshot();
            if (!_seen.insert(Key(reached)).second)
                continue;
            if (++states > _budget.maxReplays) {
                Finish(Outcome::OverBudget, kOverBudget);
                return;
            }
            _next.push_back({std::move(reached), first});
        }
    }

private:
    // What decides the rest of the play: the pieces, the rule set's count of swipes and the generator.
    static std::string Key(const BoardSnapshot& board) {
        std::string key;
        for (int32_t word : board.rules)
            key += std::to_string(word) + ",";
        key += ":" + std::to_string(board.random.s0) + "," + std::to_string(board.random.s1) + "," +
               std::to_string(board.random.s2) + "," + std::to_string(board.random.s3);
        for (const Map::EntityDescription& piece : board.entities)
            key += ";" + std::to_string(static_cast<int>(piece.type)) + "@" +
                   std::to_string(piece.position.x) + "," + std::to_string(piece.position.y) + "=" +
                   std::to_string(piece.extraValue);
        return key;
    }

    HintBudget _budget;
    std::unordered_set<std::string> _seen;
    std::vector<Entry<BoardSnapshot>> _current;
    std::vector<Entry<BoardSnapshot>> _next;
    size_t _index = 0;
    int32_t _depth = 0;
};

// An answer known before any search.
class Answered : public HintSearch::Impl {
public:
    Answered(Outcome outcome, std::string reason) { Finish(outcome, std::move(reason)); }
    void Step() override {}
};

// The kernel's state of the snapshot's board: its pieces, and on a paint board the painted cells of
// the paint rules' map (one entry per cell, -1 for a cell still to paint).
KernelState KernelStart(const BoardKernel& kernel, const BoardSnapshot& from) {
    KernelState state = kernel.Start();
    const int32_t cells = from.size.x * from.size.y;
    if (kernel.Rules() == KernelRules::Paint && from.rules.size() >= static_cast<size_t>(cells)) {
        state.painted = {};
        for (int32_t cell = 0; cell < cells; ++cell) {
            if (from.rules[static_cast<size_t>(cell)] != -1)
                state.painted[static_cast<size_t>(cell >> 6)] |= uint64_t{1} << (cell & 63);
        }
    }
    return state;
}

std::unique_ptr<HintSearch::Impl> Make(const BoardSnapshot& from, const HintBudget& budget) {
    const std::optional<KernelRules> rules = RulesFor(from.levelType);
    if (!rules)
        return std::make_unique<ReplaySearch>(from, budget);
    try {
        BoardKernel kernel(from.AsStage(), *rules);
        KernelState start = KernelStart(kernel, from);
        return std::make_unique<KernelSearch>(std::move(kernel), start, budget);
    } catch (const std::invalid_argument& error) {
        return std::make_unique<Answered>(Outcome::Unsupported, error.what());
    }
}

}  // namespace

HintSearch::HintSearch(const BoardSnapshot& from, HintBudget budget) : _impl(Make(from, budget)) {}
HintSearch::~HintSearch() = default;
HintSearch::HintSearch(HintSearch&&) noexcept = default;
HintSearch& HintSearch::operator=(HintSearch&&) noexcept = default;

bool HintSearch::Step() {
    if (!Done())
        _impl->Step();
    return Done();
}

bool HintSearch::Done() const {
    return _impl->answer.outcome != Outcome::Pending;
}

const HintAnswer& HintSearch::Answer() const {
    return _impl->answer;
}

int64_t HintSearch::States() const {
    return _impl->states;
}

HintAnswer HintSearch::Run(const BoardSnapshot& from, HintBudget budget) {
    HintSearch search(from, budget);
    while (!search.Step()) {
    }
    return search.Answer();
}

bool HintSearch::IsPlainlyLost(const BoardSnapshot& board) {
    const std::optional<KernelRules> rules = RulesFor(board.levelType);
    if (!rules || *rules == KernelRules::Paint)
        return false;
    // The sum of 2^value as binary digits with carries: one block's worth is a single set digit.
    std::map<int64_t, int64_t> digits;
    int32_t blocks = 0;
    for (const Map::EntityDescription& piece : board.entities) {
        if (piece.type == Entities::EntityTypes::MathGate)
            return false;
        if (piece.type == Entities::EntityTypes::Block) {
            ++blocks;
            ++digits[piece.extraValue];
        }
    }
    if (blocks < 2)
        return false;
    int32_t set = 0;
    for (auto it = digits.begin(); it != digits.end(); ++it) {
        if (it->second > 1)
            digits[it->first + 1] += it->second / 2;
        set += static_cast<int32_t>(it->second % 2);
    }
    return set > 1;
}

}  // namespace CoreMechanic::Solver
