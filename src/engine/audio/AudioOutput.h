#pragma once
// Where an AudioDevice sends its sound.

namespace Engine {

enum class AudioOutput {
    // An OpenAL output device: the system's default device, or OpenAL Soft's null device when
    // ALSOFT_DRIVERS=null selects it.
    Device,
    // No output device: OpenAL mixes everything as usual and the engine discards the result at the pace
    // of real time, so clips start, play for their length and end exactly as they would on a device.
    Silent,
    // No OpenAL at all: sources accept every call and never play.
    None,
};

}  // namespace Engine
