#pragma once
// The engine's small synthesizer: short game sounds and seamless music loops rendered as mono float
// samples in [-1, 1] at kSampleRate, from a handful of parameters each. Everything is deterministic
// (noise comes from the recipe's seed, never from the game's generator), so the same recipe gives the
// same samples on every run and machine. Each sound starts and ends at silence; a music loop is
// rendered around a circle, so note tails that pass its end sound again at its start and the loop joins
// without a seam. Every render is scaled so that its peak is the recipe's level.
//
//     auto pop = Engine::Synth::Render(Engine::Synth::Pop{.frequency = 523.0f});
//     library.Add(Engine::Synth::ToClip("merge_pop_1", pop));

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace Engine {

class Synth {
public:
    static constexpr int kSampleRate = 44100;

    // A bubbly blip: a sine (with some triangle) whose pitch glides up from `frequency` by `glide`
    // while it decays fast. `sparkle` adds a trembling third partial (a shimmer).
    struct Pop {
        float frequency = 523.0f;
        float glide = 1.5f;
        float duration = 0.16f;
        float triangle = 0.25f;
        float sparkle = 0.0f;
        float level = 0.8f;
    };

    // A latch: a noise tick, a short high ring at `frequency` and a low knock (`body`). `metallic`
    // adds inharmonic partials below the ring that decay more slowly (a clank).
    struct Click {
        float frequency = 2400.0f;
        float duration = 0.07f;
        float body = 0.5f;
        float metallic = 0.0f;
        float level = 0.7f;
    };

    // A bell: two partials, `frequency` and `frequency` × `partialRatio`, the upper one fading first.
    // `tremolo` (0 to 1) pulses the sound at 5 Hz (a hum).
    struct Chime {
        float frequency = 1046.5f;
        float partialRatio = 2.76f;
        float partialLevel = 0.5f;
        float duration = 1.0f;
        float tremolo = 0.0f;
        float level = 0.6f;
    };

    // Air: noise through a resonant band-pass whose centre sweeps from `fromCutoff` to `toCutoff`,
    // swelling to its loudest at `peak` (a fraction of the duration). A tone gliding from `toneFrom` to
    // `toneTo` at `toneLevel` can ride on it (a warp).
    struct Whoosh {
        float duration = 0.25f;
        float fromCutoff = 500.0f;
        float toCutoff = 1800.0f;
        float resonance = 0.8f;  // the filter's Q
        float peak = 0.35f;
        float toneFrom = 0.0f;
        float toneTo = 0.0f;
        float toneLevel = 0.0f;
        uint32_t seed = 1;
        float level = 0.5f;
    };

    // A few plucked notes one after another (MIDI note numbers), the last one held longer and joined by
    // `finalChord` (semitone offsets from it). `bell` adds an inharmonic partial to every note.
    struct Jingle {
        std::vector<int> notes = {67, 72, 76, 79, 84};
        std::vector<int> finalChord = {};
        float step = 0.11f;
        float noteLength = 0.3f;
        float lastNoteLength = 1.0f;
        float bell = 0.0f;
        float level = 0.7f;
    };

    // Paint: a burst of noise whose brightness falls away, a few droplet blips around `frequency`, and
    // an optional soft tone an octave up (`glow`).
    struct Splash {
        float duration = 0.35f;
        float frequency = 600.0f;
        int droplets = 3;
        float noise = 0.6f;
        float glow = 0.0f;
        uint32_t seed = 7;
        float level = 0.6f;
    };

    // A loop of bars, one chord (MIDI note numbers) per bar: a soft pad holding the chord, a bass on
    // the chord's root at the start and middle of each bar, and an arpeggio. `arpeggio` is the pattern
    // of one bar, one entry per step: an index into the chord (past its end: the chord again an octave
    // up), or -1 for a rest.
    struct MusicLoop {
        float bpm = 90.0f;
        int beatsPerBar = 4;
        int stepsPerBeat = 2;
        std::vector<std::vector<int>> chords = {{60, 64, 67}};
        std::vector<int> arpeggio = {0, 1, 2, 1, 0, 1, 2, 1};
        int arpeggioTranspose = 12;
        float arpeggioDecay = 0.35f;  // seconds
        float arpeggioBell = 0.0f;
        float padWarmth = 0.2f;  // triangle in the pad
        float padLevel = 0.5f;
        float arpeggioLevel = 0.45f;
        float bassLevel = 0.35f;
        float level = 0.3f;
    };

    static std::vector<float> Render(const Pop& pop);
    static std::vector<float> Render(const Click& click);
    static std::vector<float> Render(const Chime& chime);
    static std::vector<float> Render(const Whoosh& whoosh);
    static std::vector<float> Render(const Jingle& jingle);
    static std::vector<float> Render(const Splash& splash);
    static std::vector<float> Render(const MusicLoop& loop);

    // A music loop rendered a part at a time, for a thread that must not stop for the whole loop (the
    // web's one): each Advance renders at most `frames` samples of the loop's voices, in the order
    // Render takes them, then looks for the loop's peak and scales it to its level, `frames` samples a
    // call each, so the samples are exactly Render's and no call walks the whole loop.
    class MusicLoopRender {
    public:
        explicit MusicLoopRender(const MusicLoop& loop);  // throws as Length does
        // Does up to `frames` more samples of the current step; true once the loop is ready to Take.
        bool Advance(size_t frames);
        bool Done() const { return _current == _voices.size() && _out.size() == _mix.size(); }
        // The loop, normalised to its level; std::logic_error before it is Done.
        std::vector<float> Take();

    private:
        struct Voice {
            size_t start = 0, length = 0, rendered = 0;
            std::function<double(double t)> next;  // one call per sample, t in seconds from its start
        };
        std::vector<double> _mix;
        std::vector<Voice> _voices;
        size_t _current = 0;
        float _level;
        // After the voices: the peak of the first `_scanned` samples, then the scaled samples.
        size_t _scanned = 0;
        float _peak = 0;
        std::vector<float> _out;
    };

    // Seconds a render lasts: the duration, the jingle's notes and last note, the loop's bars.
    static float Length(const Jingle& jingle);
    static float Length(const MusicLoop& loop);

    static float MidiToFrequency(float note);
    // Mono at kSampleRate.
    static AudioClip ToClip(std::string name, std::span<const float> samples);
};

}  // namespace Engine
