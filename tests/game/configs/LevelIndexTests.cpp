// LevelIndex: what it keeps between starts, and that it trusts nothing it cannot vouch for.

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "engine/store/TempDirectory.h"

#include "game/configs/LevelIndex.h"

namespace fs = std::filesystem;
using Configs::LevelIndex;
using CoreMechanic::Map::Difficulty;
using CoreMechanic::Map::LevelType;

namespace {

constexpr int64_t kLongAgoNs = 1'700'000'000'000'000'000;  // November 2023: long settled

// Every entry made here carries the same stamp, so alpha and beta in the tests differ by name and
// content but not by stamp.
LevelIndex::Entry MakeEntry(int32_t hashCode, LevelType type, Difficulty difficulty, bool useInRandom) {
    LevelIndex::Entry entry;
    entry.stamp = {512, 0xC000000000000077u, kLongAgoNs,
                   kLongAgoNs + 5};  // an inode with its top bits set, as overlays give
    entry.hashCode = hashCode;
    entry.levelType = type;
    entry.difficulty = difficulty;
    entry.useInRandom = useInRandom;
    return entry;
}

// Binary mode gives the bytes back unchanged, which the comparison of whole index files below
// depends on. A file that cannot be opened reads as an empty string.
std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void WriteAll(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

}  // namespace

TEST(LevelIndex, KeepsEntriesByNameAndStampBetweenStarts) {
    const TempDirectory folder("mergeway-level-index");
    const fs::path file = folder.Path() / "cache" / "levels.index";
    const LevelIndex::Entry alpha = MakeEntry(-7, LevelType::Super, Difficulty::Satisfy, true);
    const LevelIndex::Entry beta = MakeEntry(2147483647, LevelType::BossSleepy, Difficulty::Hard, false);
    {
        // This index lives in its own scope, so the one opened after it can know only what Save
        // put on disk. The cache folder is not made by the test either: Save has to create it.
        LevelIndex index(file);
        EXPECT_FALSE(index.Loaded());
        index.Record("Alpha.json", alpha);
        index.Record("Beta.json", beta);
        // The index file separates its members with tabs, so a tab inside a name would shift the
        // members after it.
        index.Record("Tab\tname.json", beta);  // not representable: never indexed
        LevelIndex::Entry fresh = alpha;
        // Only the modification time is moved to the present, while changedNs stays long ago: a
        // recent modification alone is enough to keep an entry out.
        fresh.stamp.modifiedNs = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                     std::chrono::system_clock::now().time_since_epoch())
                                     .count();
        index.Record("Fresh.json", fresh);  // just written: not trusted yet
        ASSERT_TRUE(index.Save());
    }
    LevelIndex index(file);
    ASSERT_TRUE(index.Loaded());
    // An assertion rather than an expectation, because the next line dereferences the result and a
    // null has to end the test first.
    ASSERT_NE(index.Find("Alpha.json", alpha.stamp), nullptr);
    EXPECT_EQ(*index.Find("Alpha.json", alpha.stamp), alpha);
    ASSERT_NE(index.Find("Beta.json", beta.stamp), nullptr);
    EXPECT_EQ(*index.Find("Beta.json", beta.stamp), beta);
    EXPECT_EQ(index.Find("Tab\tname.json", beta.stamp), nullptr);
    EXPECT_EQ(index.Find("Fresh.json", alpha.stamp), nullptr);
    EXPECT_EQ(index.Find("Gamma.json", alpha.stamp), nullptr);
    // Any part of the stamp that differs means the file changed.
    for (auto change : std::initializer_list<std::function<void(LevelIndex::Stamp&)>>{
             [](auto& s) { ++s.size; }, [](auto& s) { ++s.inode; }, [](auto& s) { ++s.modifiedNs; },
             [](auto& s) { ++s.changedNs; }}) {
        // Each round starts from a fresh copy, so exactly one member is off, and by only one. A
        // lookup that skipped any of the four would still find the entry.
        LevelIndex::Stamp stamp = alpha.stamp;
        change(stamp);
        EXPECT_EQ(index.Find("Alpha.json", stamp), nullptr);
    }

    // What a start records replaces the file: a level gone from the folder is gone from the index.
    index.Record("Beta.json", beta);
    // Alpha was loaded and even found above, but only Record carries an entry into the next save,
    // and this index has recorded Beta alone.
    ASSERT_TRUE(index.Save());
    const LevelIndex again(file);
    EXPECT_EQ(again.Find("Alpha.json", alpha.stamp), nullptr);
    EXPECT_NE(again.Find("Beta.json", beta.stamp), nullptr);
    for (const fs::directory_entry& entry : fs::directory_iterator(file.parent_path()))
        EXPECT_EQ(entry.path(), file) << "no temporary is left behind";
}

TEST(LevelIndex, IgnoresAFileItCannotVouchFor) {
    const TempDirectory folder("mergeway-level-index");
    const fs::path file = folder.Path() / "levels.index";
    // The hash code 11 is picked so that it can be found in the saved text between its two tabs
    // and altered there.
    const LevelIndex::Entry alpha = MakeEntry(11, LevelType::Lock, Difficulty::Medium, false);
    {
        LevelIndex index(file);
        index.Record("Alpha.json", alpha);
        ASSERT_TRUE(index.Save());
    }
    const std::string good = ReadAll(file);
    // The position found is that of the leading tab, so the digits of 11 sit at +1 and +2.
    const size_t hashCode = good.find("\t11\t");
    ASSERT_NE(hashCode, std::string::npos);
    struct Case {
        const char* name;
        std::string text;
    };
    std::string altered = good;
    altered[hashCode + 2] = '2';  // hash code 12, the checksum left as it was
    // Each text breaks the good file in one way: nothing at all, the last five bytes gone, one
    // digit changed under an unchanged checksum, or another first line with every entry after it
    // intact.
    const Case cases[] = {
        {"empty", ""},
        {"cut off", good.substr(0, good.size() - 5)},
        {"a member altered", altered},
        {"another format", "mergeway level index 0" + good.substr(good.find('\n'))},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        WriteAll(file, test.text);
        // A bad file is no error for the constructor: the index just starts out empty and remains
        // usable.
        LevelIndex index(file);
        EXPECT_FALSE(index.Loaded());
        EXPECT_EQ(index.Find("Alpha.json", alpha.stamp), nullptr);
        // The next save writes a sound file again.
        index.Record("Alpha.json", alpha);
        ASSERT_TRUE(index.Save());
        // Equal to the last byte, so the saved text depends on the recorded entries alone, with no
        // trace of when it was written or of the bad file it replaced.
        EXPECT_EQ(ReadAll(file), good);
    }
}
