// WAV files and clips: what is written reads back the same, and every file the engine cannot play is
// a clear error naming the file and the problem.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClipError.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/audio/WavFile.h"
#include "engine/store/TempDirectory.h"

using Engine::AudioClip;
using Engine::AudioClipError;
using Engine::WavFile;

namespace {

// Three stereo frames, so 6 samples and 12 data bytes; the error cases below count on that size.
// The values include both 16-bit extremes, to catch sign and byte-order mistakes.
AudioClip Stereo() {
    return AudioClip("stereo", 22050, 2, {0, -1, 32767, -32768, 1234, -4321});
}

// Overwrites two bytes in place, low byte first as WAV requires. The vector must already reach
// past at + 1, since nothing grows it.
void PutU16(std::vector<uint8_t>& bytes, size_t at, uint16_t value) {
    bytes[at] = static_cast<uint8_t>(value & 0xFF);
    bytes[at + 1] = static_cast<uint8_t>(value >> 8);
}

// Writes the low half first, so 10 becomes the bytes 10, 0, 0, 0.
void PutU32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
    PutU16(bytes, at, static_cast<uint16_t>(value & 0xFFFF));
    PutU16(bytes, at + 2, static_cast<uint16_t>(value >> 16));
}

TEST(WavFileTest, WrittenClipsReadBackTheSame) {
    TempDirectory directory;
    const AudioClip clips[] = {
        Stereo(), AudioClip::FromFloat("mono", 44100, 1, std::vector<float>{0.0f, 0.5f, -1.0f, 1.0f})};
    for (const AudioClip& clip : clips) {
        SCOPED_TRACE(clip.Name());
        // The clip's name becomes the file's stem, which is where Read must get the name back
        // from.
        const auto file = directory.Path() / (clip.Name() + ".wav");
        WavFile::Write(file, clip);
        AudioClip read = WavFile::Read(file);
        EXPECT_EQ(read.Name(), clip.Name());
        EXPECT_EQ(read.SampleRate(), clip.SampleRate());
        EXPECT_EQ(read.Channels(), clip.Channels());
        // The mono clip was converted to 16-bit before it was written, so the comparison can be
        // exact.
        EXPECT_EQ(read.Samples(), clip.Samples());
        // The header takes 44 bytes: 12 for RIFF, 24 for the fmt chunk and 8 for the data chunk's
        // header. Samples take 2 bytes each, so the stereo clip makes 44 + 12 = 56.
        EXPECT_EQ(std::filesystem::file_size(file), 44 + clip.Samples().size() * 2);
    }
}

TEST(WavFileTest, SkipsOtherChunksAndTheirPadding) {
    std::vector<uint8_t> bytes = WavFile::Encode(Stereo());
    // A "LIST" chunk of odd size (padded to even) between fmt and data.
    const std::vector<uint8_t> list = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
    // Offset 36 is the end of the fmt chunk (12 + 24). The inserted chunk declares 3 bytes but
    // occupies 4 after its header; a reader that ignored the padding would look for "data" one
    // byte too early.
    bytes.insert(bytes.begin() + 36, list.begin(), list.end());
    // The RIFF size leaves out the first 8 bytes, so the file grown from 56 to 68 bytes must
    // declare 60.
    PutU32(bytes, 4, static_cast<uint32_t>(bytes.size() - 8));
    EXPECT_EQ(WavFile::Decode(bytes, "listed.wav", "listed").Samples(), Stereo().Samples());
}

TEST(WavFileTest, FilesTheEngineCannotPlayAreClearErrors) {
    // Each case damages its own copy of this valid file, so the reported problem can be traced to
    // that one change.
    const std::vector<uint8_t> good = WavFile::Encode(Stereo());
    struct Case {
        std::string name;
        std::vector<uint8_t> bytes;
        std::string problem;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", {}, "not a WAV file"});
    {
        auto bytes = good;
        bytes[8] = 'A';  // "AAVE"
        cases.push_back({"not wave", bytes, "not a WAV file"});
    }
    {
        auto bytes = good;
        PutU16(bytes, 20, 3);  // IEEE float
        cases.push_back({"float", bytes, "sample format 3"});
    }
    {
        auto bytes = good;
        // Offset 34 holds the bits per sample.
        PutU16(bytes, 34, 8);
        cases.push_back({"8-bit", bytes, "8-bit samples"});
    }
    {
        auto bytes = good;
        PutU16(bytes, 22, 3);
        // The bytes per frame at offset 32 are changed along with the channel count, 3 * 2 = 6, so
        // the header agrees with itself and only the channel count is wrong.
        PutU16(bytes, 32, 6);
        cases.push_back({"three channels", bytes, "3 channels"});
    }
    {
        auto bytes = good;
        // The data chunk still declares 12 bytes, but only 8 are left, and the message must give
        // both numbers.
        bytes.resize(bytes.size() - 4);
        cases.push_back({"truncated", bytes, "chunk 'data' is truncated (8 of 12 bytes)"});
    }
    {
        auto bytes = good;
        // Keeps the RIFF header and the whole fmt chunk, and cuts just before the data chunk.
        bytes.resize(36);
        cases.push_back({"no data", bytes, "no data chunk"});
    }
    {
        auto bytes = good;
        bytes[12] = 'x';  // the fmt chunk is now an unknown chunk
        cases.push_back({"no fmt", bytes, "no fmt chunk"});
    }
    {
        auto bytes = good;
        PutU32(bytes, 40, 10);  // 2.5 stereo frames
        // The file is cut to match the declared 10 bytes; the chunk is therefore complete, and the
        // fault is the half frame, not truncation.
        bytes.resize(44 + 10);
        cases.push_back({"partial frame", bytes, "not a whole number of frames"});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            // Decode gets the path only for its messages; no such file exists on disk.
            WavFile::Decode(c.bytes, "sounds/" + c.name + ".wav", c.name);
            ADD_FAILURE() << "decoded";
        } catch (const AudioClipError& error) {
            std::string message = error.what();
            EXPECT_NE(message.find("sounds/" + c.name + ".wav: "), std::string::npos) << message;
            EXPECT_NE(message.find(c.problem), std::string::npos) << message;
        }
    }
}

TEST(WavFileTest, MissingFileIsAClearError) {
    TempDirectory directory;
    const auto file = directory.Path() / "missing.wav";
    try {
        WavFile::Read(file);
        ADD_FAILURE() << "read";
    } catch (const AudioClipError& error) {
        EXPECT_EQ(std::string(error.what()), file.string() + ": cannot be opened");
    }
    // Write does not create missing parent directories; it reports them as an error.
    EXPECT_THROW(WavFile::Write(directory.Path() / "no" / "such" / "dir.wav", Stereo()), AudioClipError);
}

TEST(AudioClipTest, RefusesWhatItCannotPlayAndClampsFloats) {
    // Three samples cannot be shared out evenly between two channels.
    EXPECT_THROW(AudioClip("odd", 44100, 2, {1, 2, 3}), std::invalid_argument);
    EXPECT_THROW(AudioClip("surround", 44100, 6, {}), std::invalid_argument);
    EXPECT_THROW(AudioClip("rate", 0, 1, {}), std::invalid_argument);

    AudioClip clip = AudioClip::FromFloat("loud", 8000, 1, std::vector<float>{1.5f, -2.0f, 0.5f});
    // Floats are clamped to -1..1 and scaled by 32767, so -2.0 becomes -32767, not -32768, and 0.5
    // gives 16383.5, which rounds to 16384.
    EXPECT_EQ(clip.Samples(), (std::vector<int16_t>{32767, -32767, 16384}));
    EXPECT_FLOAT_EQ(clip.Length(), 3.0f / 8000.0f);
}

TEST(ClipLibraryTest, FindsClipsByNameAndWritesThemForListening) {
    Engine::ClipLibrary library;
    library.Add(Stereo());
    // The alias shares the same clip object under a second key, so the lookups below compare equal
    // as pointers.
    library.Add("alias", library.Find("stereo"));
    EXPECT_EQ(library.Find("alias"), library.Find("stereo"));
    EXPECT_EQ(library.Find("missing"), nullptr);
    // Names come back sorted, not in the order they were added.
    EXPECT_EQ(library.Names(), (std::vector<std::string>{"alias", "stereo"}));
    EXPECT_THROW(library.Add("null", nullptr), std::invalid_argument);

    TempDirectory directory;
    // Files are named after the library key, not the clip's own name, so the shared clip is
    // written twice. The "clips" directory is created on the way.
    library.WriteWavFiles(directory.Path() / "clips");
    EXPECT_EQ(WavFile::Read(directory.Path() / "clips" / "alias.wav").Samples(), Stereo().Samples());
    EXPECT_TRUE(std::filesystem::exists(directory.Path() / "clips" / "stereo.wav"));
}

TEST(ClipLibraryTest, MakesADeferredClipOnceWhenFirstFoundOrPrepared) {
    Engine::ClipLibrary library;
    int made = 0;
    library.AddDeferred("later", [&made] {
        ++made;
        return Stereo();
    });
    EXPECT_TRUE(library.Contains("later"));
    EXPECT_FALSE(library.IsMade("later"));
    EXPECT_EQ(made, 0) << "nothing is made before it is needed";

    const std::shared_ptr<const AudioClip> clip = library.Find("later");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Samples(), Stereo().Samples());
    // A later Find returns the same object, which shows that the made clip is kept.
    EXPECT_EQ(library.Find("later"), clip);
    EXPECT_EQ(made, 1);
    EXPECT_TRUE(library.IsMade("later"));

    // Prepared in the background: the Find after it waits for that clip instead of making another.
    std::atomic<int> background = 0;
    // The counter is atomic because the maker may run on another thread. It is captured by
    // reference, so it must live until the maker has finished.
    library.AddDeferred("prepared", [&background] {
        ++background;
        return Stereo();
    });
    library.Prepare("prepared");
    // Neither preparing a clip twice nor preparing an unknown name is an error, and the second
    // call must not start another make.
    library.Prepare("prepared");
    library.Prepare("missing");
    EXPECT_NE(library.Find("prepared"), nullptr);
    EXPECT_EQ(background.load(), 1);

    EXPECT_THROW(library.AddDeferred("none", nullptr), std::invalid_argument);
    library.AddDeferred("unwritten", [] { return Stereo(); });
    TempDirectory directory;
    // Writing makes the clips that are still deferred, so none is left out for never having been
    // looked up.
    library.WriteWavFiles(directory.Path());
    EXPECT_EQ(WavFile::Read(directory.Path() / "unwritten.wav").Samples(), Stereo().Samples());
}

}  // namespace
