/*
 * Turns stage and level JSON into Level objects and replaces files on disk as a whole. Load gets
 * its JSON through ReadJson, lets LevelJson parse it, and wraps a lone stage in a one-stage Level.
 * WriteAtomically works through a local TemporaryFile, whose destructor cleans up on an early
 * exit. Its order of write, fsync, close, rename and Committed keeps the target untouched until
 * the new text is complete.
 */
#include "game/core/map/LevelFile.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/JsonText.h"

#include "game/core/map/LevelFormatError.h"
#include "game/core/map/LevelJson.h"

namespace CoreMechanic::Map {

namespace {

[[noreturn]] void ThrowErrno(const std::string& what) {
    throw std::system_error(errno, std::generic_category(), what);
}

// Closes the descriptor and removes the temporary file unless the write went through.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::filesystem::path& target) {
        // A hidden name beside the target, so the rename stays on one file system.
        std::string leaf = target.filename().string();
        // For a target "a.json" the pattern becomes ".a.json.tmp-XXXXXX". mkstemp needs the six
        // X's at the end and overwrites them in place, hence the writable, null-terminated _name.
        leaf.insert(leaf.begin(), '.');
        leaf.append(".tmp-XXXXXX");
        std::string pattern = (target.parent_path() / leaf).string();
        _name.assign(pattern.begin(), pattern.end());
        _name.push_back('\0');
        _fd = mkstemp(_name.data());
        if (_fd < 0)
            ThrowErrno("cannot create a temporary file beside " + target.string());
    }
    ~TemporaryFile() {
        if (_fd >= 0)
            close(_fd);
        if (!_committed)
            unlink(_name.data());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    int Descriptor() const { return _fd; }
    const char* Name() const { return _name.data(); }
    // Forgets the descriptor before closing it, so the destructor does not close it a second time
    // when this throws.
    void Close() {
        int fd = _fd;
        _fd = -1;
        if (close(fd) != 0)
            ThrowErrno(std::string("cannot close ") + Name());
    }
    void Committed() { _committed = true; }

private:
    std::vector<char> _name;
    int _fd = -1;
    bool _committed = false;
};

}  // namespace

nlohmann::ordered_json LevelFile::ReadJson(const std::filesystem::path& path) {
    try {
        return Engine::ReadJsonFile<nlohmann::ordered_json>(path);
    } catch (const Engine::InputError& error) {
        throw LevelFormatError("", path.string() + ": " + error.what());
    }
}

void LevelFile::WriteAtomically(const std::filesystem::path& path, std::string_view text) {
    TemporaryFile temporary(path);
    // Keep the target's permissions; mkstemp creates the file readable by its owner only.
    struct stat existing {};
    // The mask drops the file-type bits: 0100644 becomes 0644. When there is no target yet, stat
    // fails and the owner-only mode stays.
    if (stat(path.c_str(), &existing) == 0)
        fchmod(temporary.Descriptor(), existing.st_mode & 07777);

    size_t written = 0;
    // write may take only part of the text, so the loop goes on from what was accepted. A signal
    // before any byte was written (EINTR) just repeats the call.
    while (written < text.size()) {
        ssize_t n = write(temporary.Descriptor(), text.data() + written, text.size() - written);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ThrowErrno(std::string("cannot write ") + temporary.Name());
        }
        written += static_cast<size_t>(n);
    }
    // Flushed before the rename, so the target's name never points at text that is not yet on
    // disk.
    if (fsync(temporary.Descriptor()) != 0)
        ThrowErrno(std::string("cannot flush ") + temporary.Name());
    temporary.Close();
    if (rename(temporary.Name(), path.c_str()) != 0)
        ThrowErrno("cannot replace " + path.string());
    temporary.Committed();
}

std::shared_ptr<Level> LevelFile::Load(const std::filesystem::path& path) {
    // Stays outside the try block: ReadJson already puts the path in its message, and the handler
    // below would add it again.
    nlohmann::ordered_json json = ReadJson(path);
    const std::string name = path.stem().string();
    try {
        if (LevelJson::IsLevelObject(json))
            return std::make_shared<Level>(LevelJson::LevelFromJson(json, name));
        // A lone stage plays as a level of one stage with the stage's own kind, hash and difficulty.
        LevelGrid stage = LevelJson::StageFromJson(json);
        stage.SetName(name);
        // These are read before the stage is moved into the vector, since a moved-from stage can
        // no longer be relied on.
        const Difficulty difficulty = stage.Difficulty();
        const int32_t hashCode = stage.HashCode();
        const LevelType levelType = stage.LevelType();
        std::vector<LevelGrid> stages;
        stages.push_back(std::move(stage));
        auto level = std::make_shared<Level>(std::move(stages), difficulty, hashCode, levelType);
        level->SetName(name);
        return level;
    } catch (const LevelFormatError& error) {
        throw error.WithContext(path.string());
    }
}

}  // namespace CoreMechanic::Map
