#pragma once
// WAV files of 16-bit PCM, mono or stereo: reading clips the game ships or a developer drops in, and
// writing clips out to listen to (the synthesizer's sounds, for one). Anything else (8-bit, float,
// compressed, more channels, a truncated file) is an AudioClipError naming the file and the problem.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace Engine {

class WavFile {
public:
    // The clip is named after the file's stem.
    static AudioClip Read(const std::filesystem::path& file);
    // `source` names the bytes in error messages.
    static AudioClip Decode(std::span<const uint8_t> bytes, const std::string& source, std::string clipName);

    // Throws AudioClipError when the file cannot be written.
    static void Write(const std::filesystem::path& file, const AudioClip& clip);
    static std::vector<uint8_t> Encode(const AudioClip& clip);
};

}  // namespace Engine
