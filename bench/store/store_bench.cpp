// Cost of one durable integer write and of one read on the SQLite store, cycling over 1,000 keys.

#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include "engine/store/SqliteStore.h"

namespace {

// Both benchmarks start with a StoreFile, which picks its own directory and builds the key strings
// outside the timed loop. They open a store on its path and walk the keys with a growing index.
// The StoreFile has to be declared first, so that the store is destroyed before the directory is
// removed.
constexpr int KeyCount = 1000;

class StoreFile {
public:
    StoreFile() {
        // The process id and a random number keep concurrent runs apart.
        _directory =
            std::filesystem::temp_directory_path() / ("mergeway-store-bench-" + std::to_string(getpid()) +
                                                      "-" + std::to_string(std::random_device{}()));
        for (int i = 0; i < KeyCount; ++i)
            _keys.push_back("Key" + std::to_string(i));
    }
    ~StoreFile() {
        // With an error_code, remove_all reports a file system failure instead of throwing it out
        // of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(_directory, ignored);
    }
    StoreFile(const StoreFile&) = delete;
    StoreFile& operator=(const StoreFile&) = delete;

    std::filesystem::path Path() const { return _directory / "progress.db"; }
    // Wraps round, so index 1000 gives Key0 again.
    const std::string& Key(int64_t i) const { return _keys[static_cast<size_t>(i % KeyCount)]; }

private:
    std::filesystem::path _directory;
    std::vector<std::string> _keys;
};

void BM_SqliteStoreSetInt(benchmark::State& state) {
    StoreFile file;
    Engine::SqliteStore store(file.Path());
    int64_t i = 0;
    for (auto _ : state) {
        store.SetInt(file.Key(i), i);
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SqliteStoreSetInt)->Unit(benchmark::kMicrosecond);

void BM_SqliteStoreGetInt(benchmark::State& state) {
    StoreFile file;
    Engine::SqliteStore store(file.Path());
    // Filled outside the timing, so the reads look up keys already written.
    for (int i = 0; i < KeyCount; ++i)
        store.SetInt(file.Key(i), i);
    int64_t i = 0;
    int64_t sum = 0;
    for (auto _ : state) {
        sum += store.GetInt(file.Key(i), 0);
        ++i;
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SqliteStoreGetInt)->Unit(benchmark::kMicrosecond);

}  // namespace
