#pragma once
// Where an AudioDevice sends its sound.

namespace Engine {

enum class AudioOutput {
    // An OpenAL output device: the system's default device, or OpenAL Soft's null device when
    // ALSOFT_DRIVERS=null selects it.
    Device,
    // No output device: no OpenAL context is made (it would cost megabytes for nothing heard); sources
    // keep time themselves, so clips start, play for their length at their pitch and end as they would
    // on a device.
    Silent,
    // Sound off: sources accept every call and never play.
    None,
};

}  // namespace Engine
