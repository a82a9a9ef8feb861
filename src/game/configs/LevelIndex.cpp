/*
 * Keeps one text line per level file between starts, closed by a hash line. The constructor fills
 * the stored entries through Read, Find answers from them, Record collects a separate set for this
 * start, and Save writes that set out. Because Save writes only what was recorded, entries
 * answered by Find must be recorded again or they drop out of the file. Body and Read have to
 * agree on the order of the fields.
 */
#include "game/configs/LevelIndex.h"

#include <charconv>
#include <chrono>
#include <fstream>
#include <map>
#include <sstream>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/Hash128.h"

namespace Configs {

namespace {

namespace fs = std::filesystem;
using CoreMechanic::Map::Difficulty;
using CoreMechanic::Map::LevelType;

// Read refuses a file that does not begin with exactly this line, so a change to the line format
// needs a change here to turn old files away.
constexpr std::string_view kHeader = "mergeway level index 1\n";
// 16 MiB; Read allocates the whole file at once, and this bounds that allocation.
constexpr std::uintmax_t kLargestFile = 16u << 20;
constexpr int64_t kSettledNs = 2'000'000'000;

// The kinds and difficulties a level can have: a stored value outside them marks a bad index.
bool Known(int64_t levelType, int64_t difficulty) {
    // Super and Satisfy are tested apart from the ranges. A new enum value outside them must be
    // added here, or one level that has it makes Read refuse the whole index at the next start.
    const bool type = levelType == static_cast<int32_t>(LevelType::Super) ||
                      (levelType >= static_cast<int32_t>(LevelType::Default) &&
                       levelType <= static_cast<int32_t>(LevelType::BossSleepy));
    const bool hard = difficulty == static_cast<int32_t>(Difficulty::Satisfy) ||
                      (difficulty >= static_cast<int32_t>(Difficulty::Easy) &&
                       difficulty <= static_cast<int32_t>(Difficulty::Hard));
    return type && hard;
}

// Splits a line on tabs into a name and N more fields.
template <size_t N>
bool Fields(std::string_view line, std::string_view& name, std::string_view (&fields)[N]) {
    size_t tab = line.find('\t');
    if (tab == std::string_view::npos || tab == 0)
        return false;
    name = line.substr(0, tab);
    for (size_t i = 0; i < N; ++i) {
        const size_t start = tab + 1;
        tab = line.find('\t', start);
        // True when a field before the last has no tab after it, or when the last one has: too few
        // and too many fields are both refused. With N = 8 a line needs exactly 8 tabs.
        if ((i + 1 < N) == (tab == std::string_view::npos))
            return false;
        fields[i] = line.substr(start, i + 1 < N ? tab - start : std::string_view::npos);
    }
    return true;
}

// A whole field as a number of the type given (out of its range is no number).
template <typename Number>
bool ReadNumber(std::string_view field, Number& value) {
    const auto [at, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    // Parsing must reach the end of the field, so "12x" is refused although from_chars reads 12
    // from it.
    return error == std::errc() && at == field.data() + field.size() && !field.empty();
}

// The lines in file-name order, so the same catalogue always gives the same file.
std::string Body(const std::unordered_map<std::string, LevelIndex::Entry>& entries) {
    // The keys are views of the names in the entries and the values point at them, so nothing is
    // copied and the map must not change meanwhile.
    std::map<std::string_view, const LevelIndex::Entry*> sorted;
    for (const auto& [name, entry] : entries)
        sorted.emplace(name, &entry);
    std::ostringstream out;
    out << kHeader;
    for (const auto& [name, entry] : sorted)
        out << name << '\t' << entry->stamp.size << '\t' << entry->stamp.inode << '\t'
            << entry->stamp.modifiedNs << '\t' << entry->stamp.changedNs << '\t' << entry->hashCode << '\t'
            << static_cast<int32_t>(entry->levelType) << '\t' << static_cast<int32_t>(entry->difficulty)
            << '\t' << (entry->useInRandom ? 1 : 0) << '\n';
    return out.str();
}

}  // namespace

fs::path LevelIndex::FileFor(const fs::path& cacheDirectory, const fs::path& levelsFolder) {
    std::error_code error;
    // Made absolute and normalised as text, so "a/../levels" and "levels" name the same index.
    // Symbolic links are not resolved.
    fs::path folder = fs::absolute(levelsFolder, error);
    if (error)
        folder = levelsFolder;
    return cacheDirectory /
           ("levels-" + Engine::Hash128::Compute(folder.lexically_normal().string()).ToString() + ".index");
}

std::optional<LevelIndex::Stamp> LevelIndex::StampOf(int directory, const char* name) {
    struct stat status {};
    // With flags 0 a symbolic link is followed, so the stamp is that of the file it leads to.
    if (::fstatat(directory, name, &status, 0) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    Stamp stamp;
    stamp.size = static_cast<uint64_t>(status.st_size);
    stamp.inode = static_cast<uint64_t>(status.st_ino);
    stamp.modifiedNs = static_cast<int64_t>(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec;
    stamp.changedNs = static_cast<int64_t>(status.st_ctim.tv_sec) * 1'000'000'000 + status.st_ctim.tv_nsec;
    return stamp;
}

LevelIndex::LevelIndex(fs::path file) : _file(std::move(file)) {
    _loaded = Read();
    // Read adds entries as it goes and may fail on a later line; clearing drops those, so an index
    // counts in full or not at all.
    if (!_loaded)
        _stored.clear();
}

bool LevelIndex::Read() {
    std::error_code error;
    const std::uintmax_t size = fs::file_size(_file, error);
    if (error || size > kLargestFile)
        return false;
    std::ifstream in(_file, std::ios::binary);
    std::string bytes(static_cast<size_t>(size), '\0');
    if (!in.read(bytes.data(), static_cast<std::streamsize>(bytes.size())))
        return false;
    // The last line is the hash of everything before it.
    const size_t last = bytes.size() < 2 ? std::string::npos : bytes.rfind('\n', bytes.size() - 2);
    if (last == std::string::npos || bytes.back() != '\n')
        return false;
    const std::string_view body = std::string_view(bytes).substr(0, last + 1);
    if (Engine::Hash128::Compute(body).ToString() != bytes.substr(last + 1, bytes.size() - last - 2) ||
        body.substr(0, kHeader.size()) != kHeader)
        return false;
    for (size_t at = kHeader.size(); at < body.size();) {
        // Always found, since the body was cut just after a newline.
        const size_t end = body.find('\n', at);
        std::string_view name, fields[8];
        Entry entry;
        int32_t levelType = 0, difficulty = 0, useInRandom = 0;
        if (!Fields(body.substr(at, end - at), name, fields) || !ReadNumber(fields[0], entry.stamp.size) ||
            !ReadNumber(fields[1], entry.stamp.inode) || !ReadNumber(fields[2], entry.stamp.modifiedNs) ||
            !ReadNumber(fields[3], entry.stamp.changedNs) || !ReadNumber(fields[4], entry.hashCode) ||
            !ReadNumber(fields[5], levelType) || !ReadNumber(fields[6], difficulty) ||
            !ReadNumber(fields[7], useInRandom) || !Known(levelType, difficulty) ||
            (useInRandom != 0 && useInRandom != 1))
            return false;
        entry.levelType = static_cast<LevelType>(levelType);
        entry.difficulty = static_cast<Difficulty>(difficulty);
        entry.useInRandom = useInRandom == 1;
        _stored.emplace(std::string(name), entry);
        at = end + 1;
    }
    return true;
}

const LevelIndex::Entry* LevelIndex::Find(const std::string& name, const Stamp& stamp) const {
    auto found = _stored.find(name);
    // The pointer leads into the stored entries, which Record does not touch, so it stays good
    // while entries are being recorded.
    return found != _stored.end() && found->second.stamp == stamp ? &found->second : nullptr;
}

void LevelIndex::Record(std::string name, const Entry& entry) {
    // A name the line format cannot hold is simply never indexed: that file is read at every start.
    if (name.find_first_of("\t\n") != std::string::npos)
        return;
    // File times advance in coarse ticks: a file written moments ago could be written again within the
    // same tick and keep its stamp, so it is trusted only once its time is safely in the past.
    const int64_t now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
    // With now at 10 s, a file modified at 8.5 s is left out and one at 8 s is kept. A file dated
    // in the future is left out as well.
    if (entry.stamp.modifiedNs > now - kSettledNs)
        return;
    _recorded.insert_or_assign(std::move(name), entry);
}

bool LevelIndex::Save() const {
    // Without a loaded index the file is written even when nothing was recorded, which replaces a
    // bad one.
    if (_loaded && _recorded == _stored)
        return true;
    std::string text = Body(_recorded);
    text += Engine::Hash128::Compute(text).ToString() + '\n';
    std::error_code error;
    // The error is not looked at here: if the folder is missing, opening the temporary fails and
    // the write below reports it.
    fs::create_directories(_file.parent_path(), error);
    fs::path temporary = _file;
    // The process id keeps two running games from writing to the same temporary.
    temporary += ".tmp" + std::to_string(::getpid());
    {
        // The inner block closes the stream before the rename. The flush is tested because a full
        // disk may show only when buffered bytes are written out.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out.write(text.data(), static_cast<std::streamsize>(text.size())) || !out.flush()) {
            out.close();
            fs::remove(temporary, error);
            return false;
        }
    }
    fs::rename(temporary, _file, error);
    // Kept before the clean-up, because remove overwrites the error code.
    const bool renamed = !error;
    if (!renamed)
        fs::remove(temporary, error);
    return renamed;
}

}  // namespace Configs
