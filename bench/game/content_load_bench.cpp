// Start-up's content load (ContentLoader::Load) over the shipped assets with the catalogue grown by
// copies of its level files under new hash codes, to show how the load grows with the catalogue:
// with a warm level index (the files settled and unchanged since it was written) and without one
// (every level file's header read). The argument is the number of catalogue levels; the "perLevel"
// counter is the time per level file.

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include "game/configs/ContentLoader.h"
#include "game/themes/ThemesConfig.h"

namespace {

namespace fs = std::filesystem;
const fs::path kShipped = MERGEWAY_ASSETS_DIR;

// Where the value of a level text's first "hashCode" member starts.
size_t HashCodeAt(const std::string& text) {
    const size_t at = text.find("\"hashCode\"");
    const size_t value = at == std::string::npos ? at : text.find_first_of("-0123456789", at);
    if (value == std::string::npos)
        throw std::runtime_error("a shipped level without a hash code");
    return value;
}

// A copy of the shipped content in a folder of its own, its catalogue grown to `levels` files, every
// file dated an hour back so that the index trusts them.
class GrownAssets {
public:
    explicit GrownAssets(int levels)
        : _root(fs::temp_directory_path() /
                ("mergeway-content-bench-" + std::to_string(getpid()) + "-" + std::to_string(levels))) {
        fs::remove_all(_root);
        fs::create_directories(_root / "assets");
        for (const char* part : {"levels", "packs", "config"})
            fs::copy(kShipped / part, _root / "assets" / part, fs::copy_options::recursive);
        std::vector<std::string> shipped;
        std::set<long long> used;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(_root / "assets"))
            if (entry.path().extension() == ".json" && entry.path().parent_path().filename() == "levels") {
                std::ifstream in(entry.path());
                shipped.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
                used.insert(std::stoll(shipped.back().substr(HashCodeAt(shipped.back()))));
            }
        long long next = 1;
        for (int copy = 0; static_cast<int>(shipped.size()) + copy < levels; ++copy) {
            std::string text = shipped[static_cast<size_t>(copy) % shipped.size()];
            const size_t value = HashCodeAt(text);
            const size_t end = text.find_first_not_of("-0123456789", value);
            while (used.contains(next))
                ++next;
            text.replace(value, end - value, std::to_string(next++));
            std::ofstream(_root / "assets" / "levels" / ("Grown_" + std::to_string(copy) + ".json")) << text;
        }
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(_root))
            if (entry.is_regular_file())
                fs::last_write_time(entry.path(), fs::file_time_type::clock::now() - std::chrono::hours(1));
    }
    ~GrownAssets() {
        std::error_code error;
        fs::remove_all(_root, error);
    }
    fs::path Assets() const { return _root / "assets"; }
    fs::path Index() const { return _root / "cache" / "levels.index"; }

private:
    fs::path _root;
};

void BM_ContentLoad(benchmark::State& state, bool indexed) {
    const GrownAssets grown(static_cast<int>(state.range(0)));
    const Themes::ThemesConfig themes = Themes::ThemesConfig::Load(kShipped / "themes");
    const fs::path index = indexed ? grown.Index() : fs::path();
    Configs::ContentLoader::Load(grown.Assets(), themes, index);  // writes the index
    size_t levels = 0;
    for (auto _ : state) {
        const Configs::ContentLoader::Content content =
            Configs::ContentLoader::Load(grown.Assets(), themes, index);
        levels = content.allContent.AllLevels().size();
        benchmark::DoNotOptimize(levels);
    }
    state.counters["perLevel"] =
        benchmark::Counter(static_cast<double>(state.iterations() * levels),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK_CAPTURE(BM_ContentLoad, warm_index, true)->Arg(1018)->Arg(3000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ContentLoad, no_index, false)->Arg(1018)->Arg(3000)->Unit(benchmark::kMillisecond);
