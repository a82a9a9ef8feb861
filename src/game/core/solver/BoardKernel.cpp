/*
 * Packs a stage's entity list into a small start board and plays swipes on copies of it. The
 * constructors fill the start board and the full-floor mask through Load; from then on the kernel
 * stays constant and a swipe changes just the state handed in, so one kernel serves a whole
 * search. A swipe tries the line slide first and falls back to the step-by-step one, and Settle
 * then updates the won flag if something moved. Searches tell boards apart by the hash and order
 * them by the work left.
 */
#include "game/core/solver/BoardKernel.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <stdexcept>

#include "game/core/solver/LineSwipe.h"
#include "game/core/solver/PieceRules.h"
#include "game/core/solver/StepSwipe.h"

namespace CoreMechanic::Solver {

using Entities::EntityTypes;

std::optional<KernelRules> RulesFor(Map::LevelType type) {
    switch (type) {
        case Map::LevelType::BossMergeTarget:
            return std::nullopt;
        case Map::LevelType::BossPaint:
            return KernelRules::Paint;
        case Map::LevelType::BossSticky:
            return KernelRules::Sticky;
        // A stage kind not named above lands here, so a new kind with its own rules needs its own
        // case or it is played as an ordinary stage.
        default:
            return KernelRules::Base;
    }
}

uint64_t KernelState::Hash() const {
    // 64-bit multiply-xorshift over the live words, the pieces dealt to two lanes in turn so that the
    // multiplies of neighbouring pieces overlap; the lanes are folded together at the end.
    const auto mix = [](uint64_t hash, uint64_t word) {
        hash ^= word;
        hash *= 0xBF58476D1CE4E5B9ull;
        return hash ^ (hash >> 31);
    };
    // A piece is read as one 64-bit word: its four single bytes and the 32-bit value fill eight
    // bytes with no padding, so equal pieces give equal words.
    const auto word = [this](int i) {
        uint64_t bits;
        std::memcpy(&bits, &pieces[static_cast<size_t>(i)], sizeof bits);
        return bits;
    };
    // The shift keeps bit 0 free for the won flag: three pieces give 6 while playing and 7 once
    // won.
    uint64_t even = 0x9E3779B97F4A7C15ull ^ (uint64_t{count} << 1) ^ uint64_t { won };
    uint64_t odd = 0xD6E8FEB86659FD93ull;
    int i = 0;
    for (; i + 1 < count; i += 2) {
        even = mix(even, word(i));
        odd = mix(odd, word(i + 1));
    }
    // With an odd count the last piece has no partner: of five pieces, 0, 2 and 4 go to the even
    // lane, 1 and 3 to the odd one.
    if (i < count)
        even = mix(even, word(i));
    even = mix(even, painted[0]);
    odd = mix(odd, painted[1]);
    uint64_t hash = mix(even, odd);
    hash *= 0x94D049BB133111EBull;
    return hash ^ (hash >> 29);
}

bool KernelState::operator==(const KernelState& other) const {
    // The count is compared first, which guarantees that the other board has as many live pieces
    // to read. Order matters: the same pieces listed differently make a different board.
    return count == other.count && won == other.won && painted == other.painted &&
           std::equal(pieces.begin(), pieces.begin() + count, other.pieces.begin());
}

int32_t KernelState::Blocks() const {
    int32_t blocks = 0;
    for (uint8_t i = 0; i < count; ++i)
        blocks += pieces[i].Type() == EntityTypes::Block ? 1 : 0;
    return blocks;
}

BoardKernel::BoardKernel(const Map::LevelGrid& stage) {
    const std::optional<KernelRules> rules = RulesFor(stage.LevelType());
    if (!rules)
        throw std::invalid_argument(
            "a merge-target stage drops blocks at random; the board kernel does not cover it");
    // Must be set before Load, which reads the rules to decide whether the floor starts with
    // painted cells.
    _rules = *rules;
    Load(stage);
}

BoardKernel::BoardKernel(const Map::LevelGrid& stage, KernelRules rules) : _rules(rules) {
    Load(stage);
}

void BoardKernel::Load(const Map::LevelGrid& stage) {
    _width = stage.Size().x;
    _height = stage.Size().y;
    // The sides are tested before the product, so the multiplication sees at most 11 * 11 = 121,
    // which fits the 128 bits of the painted mask.
    if (_width < 1 || _height < 1 || _width > kMaxSide || _height > kMaxSide ||
        _width * _height > KernelState::kMaxCells)
        throw std::invalid_argument("a " + std::to_string(_width) + "x" + std::to_string(_height) +
                                    " board is outside what the board kernel holds (at most " +
                                    std::to_string(kMaxSide) + " cells a side, " +
                                    std::to_string(KernelState::kMaxCells) + " cells)");
    for (const Map::EntityDescription& description : stage.Entities()) {
        KernelPiece piece;
        piece.type = static_cast<uint8_t>(description.type);
        piece.value = description.extraValue;
        switch (description.type) {
            case EntityTypes::None:
                continue;
            case EntityTypes::BossMergeTarget:
            case EntityTypes::BossPaint:
                break;  // stands on no cell
            default: {
                const Engine::Vector2Int at = description.position;
                if (at.x < 0 || at.y < 0 || at.x >= _width || at.y >= _height)
                    continue;
                piece.x = static_cast<int8_t>(at.x);
                piece.y = static_cast<int8_t>(at.y);
            }
        }
        // Skipping comes before the capacity test, so entities left out do not use up room on the
        // board.
        if (Entities::ToString(description.type).empty())
            continue;
        if (_start.count >= KernelState::kMaxPieces)
            throw std::invalid_argument("more than " + std::to_string(KernelState::kMaxPieces) +
                                        " entities are more than the board kernel holds");
        _start.pieces[_start.count++] = piece;
    }
    for (int32_t cell = 0; cell < _width * _height; ++cell)
        SetBit(_allCells, cell);
    // Cells under blocks and walls start out painted. On a board 4 wide, a block at (2, 1) sets
    // bit 1 * 4 + 2 = 6. The test on x keeps out pieces that stand on no cell, whose index would
    // be negative.
    if (_rules == KernelRules::Paint) {
        for (uint8_t i = 0; i < _start.count; ++i) {
            const KernelPiece& piece = _start.pieces[i];
            if ((piece.Type() == EntityTypes::Block || piece.Type() == EntityTypes::Wall) && piece.x >= 0)
                SetBit(_start.painted, piece.y * _width + piece.x);
        }
    }
}

KernelSwipe BoardKernel::Swipe(KernelState& state, int direction) const {
    if (state.won || direction < 0 || direction > 3)
        return {};
    KernelSwipe report;
    // -1 means not counted, which makes Settle count the blocks itself.
    int32_t blocks = -1;
    // The sticky rules tie neighbouring lines together; they and the boards the line slide does not
    // cover are resolved step by step.
    if (_rules == KernelRules::Sticky ||
        !LineSwipe(state, _width, _height, _rules == KernelRules::Paint, direction, report, &blocks)) {
        // This plays the swipe from the same state the line slide was offered, so it depends on
        // LineSwipe leaving the board as it was when it returns false.
        report = StepSwipe(state, _width, _height, _rules, direction);
        blocks = -1;
    }
    // A swipe that moves nothing leaves the won flag untouched, so the flag can change only
    // together with the board.
    if (report.moved)
        Settle(state, blocks);
    return report;
}

void BoardKernel::SwipeEach(const KernelState& from, std::array<KernelState, 4>& to,
                            std::array<KernelSwipe, 4>& reports) const {
    std::array<int32_t, 4> blocks;
    // A won board takes the fallback too: Swipe refuses it, leaving four plain copies and four
    // empty reports. The fallback assigns all four outputs afresh, so nothing written by a
    // declined LineSwipeEach survives.
    if (from.won || _rules == KernelRules::Sticky ||
        !LineSwipeEach(from, _width, _height, _rules == KernelRules::Paint, to, reports, blocks)) {
        for (int direction = 0; direction < 4; ++direction) {
            to[static_cast<size_t>(direction)] = from;
            reports[static_cast<size_t>(direction)] = Swipe(to[static_cast<size_t>(direction)], direction);
        }
        return;
    }
    for (size_t d = 0; d < 4; ++d) {
        if (reports[d].moved)
            Settle(to[d], blocks[d]);
    }
}

// Painting is judged under the mask of real cells, so bits past the board do not count; on a 3x3
// board the second mask word is 0 and its test holds at once. Under the other rules fewer than two
// blocks wins, which includes none at all.
void BoardKernel::Settle(KernelState& state, int32_t blocks) const {
    if (_rules == KernelRules::Paint)
        state.won = (state.painted[0] & _allCells[0]) == _allCells[0] &&
                    (state.painted[1] & _allCells[1]) == _allCells[1];
    else
        state.won = (blocks >= 0 ? blocks : state.Blocks()) < 2;
}

int32_t BoardKernel::WorkLeft(const KernelState& state) const {
    if (_rules == KernelRules::Paint)
        return std::popcount(_allCells[0] & ~state.painted[0]) +
               std::popcount(_allCells[1] & ~state.painted[1]);
    // Three blocks leave 2; the clamp keeps a board without blocks at 0 instead of -1.
    return std::max(state.Blocks() - 1, 0);
}

bool BoardKernel::IsUnpainted(const KernelState& state, int32_t x, int32_t y) const {
    return _rules == KernelRules::Paint && !TestBit(state.painted, y * _width + x);
}

}  // namespace CoreMechanic::Solver
