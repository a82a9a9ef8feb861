/*
 * Keeps each play counter as one integer under its own key, reached through a single bound store
 * pointer. Getters pass through Read, which filters damaged values with StoredValues, and setters
 * pass through Write; both ask Store() for the binding on each call, so rebinding takes effect at
 * once. A store must be bound before the first counter is touched.
 */
#include "game/core/helpers/Stats.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "game/core/helpers/StoredValues.h"

namespace CoreMechanic {

namespace {

// Not owned: whoever binds a store keeps it alive until it is unbound or replaced.
Engine::IKeyValueStore* g_store = nullptr;

int32_t Read(std::string_view key, int32_t defaultValue) {
    return StoredValues::ReadInt32(Stats::Store(), key, defaultValue);
}

void Write(std::string_view key, int32_t value) {
    Stats::Store().SetInt(key, value);
}

}  // namespace

void Stats::SetStore(Engine::IKeyValueStore* store) {
    g_store = store;
}

bool Stats::HasStore() {
    return g_store != nullptr;
}

Engine::IKeyValueStore& Stats::Store() {
    // Getters, setters and Atomically all pass this check, so an unbound store shows up as an
    // exception instead of a null dereference.
    if (g_store == nullptr)
        throw std::logic_error("Stats: no key-value store is bound");
    return *g_store;
}

void Stats::Atomically(const std::function<void()>& writes) {
    Store().Atomically(writes);
}

// The old binding is saved before the body overwrites it, so nested scopes unwind correctly when
// destroyed in reverse order.
Stats::ScopedStore::ScopedStore(Engine::IKeyValueStore& store) : _previous(g_store) {
    g_store = &store;
}

// The previous binding may be null, in which case the counters are unbound again.
Stats::ScopedStore::~ScopedStore() {
    g_store = _previous;
}

int32_t Stats::LevelsPlayed() {
    return Read(LevelsPlayedKey, 1);
}
void Stats::SetLevelsPlayed(int32_t value) {
    Write(LevelsPlayedKey, value);
}

int32_t Stats::RewardedLevelsPlayed() {
    return Read(RewardedLevelsPlayedKey, 0);
}
void Stats::SetRewardedLevelsPlayed(int32_t value) {
    Write(RewardedLevelsPlayedKey, value);
}

int32_t Stats::LevelsOffset() {
    return Read(LevelsOffsetKey, 0);
}
void Stats::SetLevelsOffset(int32_t value) {
    Write(LevelsOffsetKey, value);
}

int32_t Stats::RewardedPlayed() {
    return Read(RewardedPlayedKey, 0);
}
void Stats::SetRewardedPlayed(int32_t value) {
    Write(RewardedPlayedKey, value);
}

int32_t Stats::LevelsTillNextSpecial() {
    return Read(LevelsTillNextSpecialKey, -1);
}
void Stats::SetLevelsTillNextSpecial(int32_t value) {
    Write(LevelsTillNextSpecialKey, value);
}

int32_t Stats::SpecialLevelsPlayed() {
    return Read(SpecialLevelsPlayedKey, 0);
}
void Stats::SetSpecialLevelsPlayed(int32_t value) {
    Write(SpecialLevelsPlayedKey, value);
}

int32_t Stats::BossesCompleted() {
    return Read(BossesCompletedKey, 0);
}
void Stats::SetBossesCompleted(int32_t value) {
    Write(BossesCompletedKey, value);
}

int32_t Stats::PaintBossesCompleted() {
    return Read(PaintBossesCompletedKey, 0);
}
void Stats::SetPaintBossesCompleted(int32_t value) {
    Write(PaintBossesCompletedKey, value);
}

int32_t Stats::MergeBossesCompleted() {
    return Read(MergeBossesCompletedKey, 0);
}
void Stats::SetMergeBossesCompleted(int32_t value) {
    Write(MergeBossesCompletedKey, value);
}

int32_t Stats::AnalyticsLevel() {
    // Summed wide so that damaged counters cannot overflow the sum.
    const int64_t sum = static_cast<int64_t>(LevelsPlayed()) + RewardedLevelsPlayed() + LevelsOffset();
    // The clamp makes the narrowing cast exact. Counters of 5, 3 and -2 give 6, and a store with
    // no counters gives 1, since LevelsPlayed defaults to 1.
    return static_cast<int32_t>(
        std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

}  // namespace CoreMechanic
