/*
 * Turns WAV bytes into an AudioClip and back. Read loads a whole file and hands it to Decode,
 * which walks the chunks once, remembers the format and sample bytes, and validates them after the
 * walk, so the two chunks may come in either order. Write goes the other way: Encode builds a
 * complete 44-byte header plus samples in memory before the file is touched. The small helpers fix
 * the byte order as little-endian whatever the host uses.
 */
#include "engine/audio/WavFile.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>
#include <string_view>

#include "engine/audio/AudioClipError.h"

namespace Engine {

namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;

// Low byte first: 0x44 0xAC gives 0xAC44, which is 44100. No bounds check here or in ReadU32 and
// TagIs, so callers check the length first.
uint16_t ReadU16(std::span<const uint8_t> bytes, size_t at) {
    return static_cast<uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

uint32_t ReadU32(std::span<const uint8_t> bytes, size_t at) {
    // Widened before shifting, since a byte of 0x80 or more moved up 24 bits does not fit a signed
    // int.
    return static_cast<uint32_t>(bytes[at]) | (static_cast<uint32_t>(bytes[at + 1]) << 8) |
           (static_cast<uint32_t>(bytes[at + 2]) << 16) | (static_cast<uint32_t>(bytes[at + 3]) << 24);
}

bool TagIs(std::span<const uint8_t> bytes, size_t at, std::string_view tag) {
    return std::equal(tag.begin(), tag.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at),
                      [](char a, uint8_t b) { return static_cast<uint8_t>(a) == b; });
}

// Keeps the low 16 bits of the value and drops the rest.
void PutU16(std::vector<uint8_t>& out, uint32_t value) {
    out.push_back(static_cast<uint8_t>(value & 0xFF));
    out.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
}

void PutU32(std::vector<uint8_t>& out, uint32_t value) {
    PutU16(out, value & 0xFFFF);
    PutU16(out, value >> 16);
}

void PutTag(std::vector<uint8_t>& out, std::string_view tag) {
    for (char c : tag)
        out.push_back(static_cast<uint8_t>(c));
}

}  // namespace

AudioClip WavFile::Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw AudioClipError(file.string() + ": cannot be opened");
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        throw AudioClipError(file.string() + ": cannot be read");
    return Decode(bytes, file.string(), file.stem().string());
}

AudioClip WavFile::Decode(std::span<const uint8_t> bytes, const std::string& source, std::string clipName) {
    auto fail = [&](const std::string& problem) { return AudioClipError(source + ": " + problem); };
    // The length test comes first so that the tag reads stay in bounds. The RIFF size at offset 4
    // is not checked.
    if (bytes.size() < 12 || !TagIs(bytes, 0, "RIFF") || !TagIs(bytes, 8, "WAVE"))
        throw fail("not a WAV file (no RIFF/WAVE header)");

    struct Format {
        uint16_t tag, channels, blockAlign, bits;
        uint32_t sampleRate;
    };
    std::optional<Format> format;
    std::optional<std::span<const uint8_t>> data;
    size_t at = 12;
    // A chunk header takes 8 bytes; a shorter tail ends the walk without an error.
    while (at + 8 <= bytes.size()) {
        std::string tag(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                        bytes.begin() + static_cast<std::ptrdiff_t>(at + 4));
        uint32_t size = ReadU32(bytes, at + 4);
        size_t body = at + 8;
        // Compared by subtraction, which cannot wrap because the loop condition keeps body within
        // the bytes.
        if (size > bytes.size() - body)
            throw fail("chunk '" + tag + "' is truncated (" + std::to_string(bytes.size() - body) + " of " +
                       std::to_string(size) + " bytes)");
        auto chunk = bytes.subspan(body, size);
        if (tag == "fmt ") {
            if (size < 16)
                throw fail("fmt chunk of " + std::to_string(size) + " bytes (16 at least)");
            // Ordered as the struct's fields, not as in the file: the sample rate at offset 4
            // comes last. If a chunk repeats, the later one wins.
            format = Format{ReadU16(chunk, 0), ReadU16(chunk, 2), ReadU16(chunk, 12), ReadU16(chunk, 14),
                            ReadU32(chunk, 4)};
            if (format->tag == kFormatExtensible) {
                // The sub-format GUID starts with the plain format tag.
                if (size < 40)
                    throw fail("extensible fmt chunk of " + std::to_string(size) + " bytes (40 at least)");
                format->tag = ReadU16(chunk, 24);
            }
        } else if (tag == "data") {
            data = chunk;
        }
        // A 5-byte chunk at 12 has its body at 20 and the next header at 26. A missing final pad
        // byte just ends the loop.
        at = body + size + (size & 1);  // chunks are padded to an even size
    }
    if (!format)
        throw fail("no fmt chunk");
    if (format->tag != kFormatPcm)
        throw fail("sample format " + std::to_string(format->tag) + " (only PCM is played)");
    if (format->bits != 16)
        throw fail(std::to_string(format->bits) + "-bit samples (only 16-bit PCM is played)");
    if (format->channels != 1 && format->channels != 2)
        throw fail(std::to_string(format->channels) + " channels (mono or stereo are played)");
    if (format->sampleRate == 0 || format->sampleRate > 384000)
        throw fail("sample rate " + std::to_string(format->sampleRate));
    // 2 for mono, 4 for stereo. With the channel check above, this also rules out a zero divisor
    // in the frame check below.
    if (format->blockAlign != format->channels * 2)
        throw fail("block align " + std::to_string(format->blockAlign) + " does not fit " +
                   std::to_string(format->channels) + " channels of 16 bits");
    if (!data)
        throw fail("no data chunk");
    // 10 bytes of stereo leave a remainder of 2 and are refused; an empty chunk passes and gives a
    // clip without samples.
    if (data->size() % format->blockAlign != 0)
        throw fail("data chunk of " + std::to_string(data->size()) +
                   " bytes is not a whole number of frames");

    std::vector<int16_t> samples(data->size() / 2);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>(ReadU16(*data, i * 2));
    return AudioClip(std::move(clipName), static_cast<int>(format->sampleRate), format->channels,
                     std::move(samples));
}

void WavFile::Write(const std::filesystem::path& file, const AudioClip& clip) {
    // Encoded before opening, because opening truncates an existing file.
    std::vector<uint8_t> bytes = Encode(clip);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes buffered bytes, so the single check below catches a failed open, write or
    // flush.
    out.close();
    if (!out)
        throw AudioClipError(file.string() + ": cannot be written");
}

std::vector<uint8_t> WavFile::Encode(const AudioClip& clip) {
    const auto& samples = clip.Samples();
    const uint32_t dataSize = static_cast<uint32_t>(samples.size() * 2);
    const uint32_t channels = static_cast<uint32_t>(clip.Channels());
    const uint32_t rate = static_cast<uint32_t>(clip.SampleRate());
    std::vector<uint8_t> out;
    out.reserve(44 + dataSize);
    PutTag(out, "RIFF");
    // Counts everything after this field, hence 44 - 8 = 36: 100 stereo frames are 400 data bytes
    // and give 436.
    PutU32(out, 36 + dataSize);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutU32(out, 16);
    PutU16(out, kFormatPcm);
    PutU16(out, channels);
    PutU32(out, rate);
    PutU32(out, rate * channels * 2);  // bytes per second
    PutU16(out, channels * 2);         // bytes per frame
    PutU16(out, 16);
    PutTag(out, "data");
    // Two bytes per sample keep this even, so no pad byte follows the data.
    PutU32(out, dataSize);
    for (int16_t sample : samples)
        PutU16(out, static_cast<uint16_t>(sample));
    return out;
}

}  // namespace Engine
