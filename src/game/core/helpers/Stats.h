#pragma once
// The game's persistent play counters, as a static facade over the key-value store: levels played,
// bonus packs and bonus levels, the countdown to the next special level, boss levels beaten, and the
// level number analytics report. Nothing is cached: every read goes to the store and every write is
// stored at once, so a value written by one part of the game is seen at once by every other.
//
// The composition root binds the game's store before it creates any level provider; the providers
// keep their own positions and generator states in the same store (Stats::Store()).

#include <cstdint>
#include <functional>
#include <string_view>

#include "engine/store/IKeyValueStore.h"

namespace CoreMechanic {

class Stats {
public:
    // The default of every stored generator state, so a fresh installation always sees the same first
    // shuffles, mutations and special-level counts.
    static constexpr std::string_view DefaultRandomState =
        R"({"s0":-84652898,"s1":1108502381,"s2":626203079,"s3":1209481446})";

    static constexpr std::string_view LevelsPlayedKey = "LevelsPlayed";
    static constexpr std::string_view RewardedLevelsPlayedKey = "RewardedLevelsPlayed";
    static constexpr std::string_view LevelsOffsetKey = "LevelsOffset";
    static constexpr std::string_view RewardedPlayedKey = "RewardedPlayed";
    static constexpr std::string_view LevelsTillNextSpecialKey = "LevelsTillNextSpecial";
    static constexpr std::string_view SpecialLevelsPlayedKey = "SpecialLevelsPlayed";
    static constexpr std::string_view BossesCompletedKey = "BossesCompleted";
    static constexpr std::string_view PaintBossesCompletedKey = "PaintBossesCompleted";
    static constexpr std::string_view MergeBossesCompletedKey = "MergeBossesCompleted";

    // Binds the store every counter reads and writes (null unbinds). The store must outlive the binding.
    static void SetStore(Engine::IKeyValueStore* store);
    static bool HasStore();
    // The bound store; throws std::logic_error when none is bound.
    static Engine::IKeyValueStore& Store();
    // Store().Atomically(writes): several counters (and provider keys) changed by one event commit
    // together or not at all.
    static void Atomically(const std::function<void()>& writes);

    // Binds a store for the lifetime of the object and puts the previous binding back afterwards.
    class ScopedStore {
    public:
        explicit ScopedStore(Engine::IKeyValueStore& store);
        ~ScopedStore();
        ScopedStore(const ScopedStore&) = delete;
        ScopedStore& operator=(const ScopedStore&) = delete;

    private:
        Engine::IKeyValueStore* _previous;
    };

    // Number of the level being played (ordinary, special and bonus slots), shown as the level number.
    // Default 1.
    static int32_t LevelsPlayed();
    static void SetLevelsPlayed(int32_t value);
    // Bonus-pack levels completed or passed over. Default 0.
    static int32_t RewardedLevelsPlayed();
    static void SetRewardedLevelsPlayed(int32_t value);
    // Correction of the analytics level number (declined and played packs). Default 0; may be negative.
    static int32_t LevelsOffset();
    static void SetLevelsOffset(int32_t value);
    // Bonus slots used up (packs finished or declined). Default 0.
    static int32_t RewardedPlayed();
    static void SetRewardedPlayed(int32_t value);
    // Ordinary levels still to play before the next special level; <= 0: the current level is the
    // special one. Default -1 (never drawn).
    static int32_t LevelsTillNextSpecial();
    static void SetLevelsTillNextSpecial(int32_t value);
    // Special levels and bonus slots completed. Default 0.
    static int32_t SpecialLevelsPlayed();
    static void SetSpecialLevelsPlayed(int32_t value);
    // Paint and merge-target boss levels completed, together and apart. Default 0.
    static int32_t BossesCompleted();
    static void SetBossesCompleted(int32_t value);
    static int32_t PaintBossesCompleted();
    static void SetPaintBossesCompleted(int32_t value);
    static int32_t MergeBossesCompleted();
    static void SetMergeBossesCompleted(int32_t value);

    // LevelsPlayed + RewardedLevelsPlayed + LevelsOffset: the level number reported to analytics and
    // used to gate advertisements and the rate-us prompt.
    static int32_t AnalyticsLevel();
};

}  // namespace CoreMechanic
