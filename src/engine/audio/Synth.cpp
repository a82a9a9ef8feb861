/*
 * Turns sets of sound parameters into mono float samples. The one-shot renders build a sound from
 * oscillators, filtered noise and decaying envelopes, then call FadeEdges before Normalize, so
 * that the peak is measured on the faded sound and ends up exactly at the level. Jingles and music
 * loops add overlapping notes into a buffer of doubles first. A music loop is queued as a list of
 * voices by the MusicLoopRender constructor, then mixed, measured and scaled by Advance; the
 * whole-loop Render drives the same class in one call. Renders share nothing but a constant sine
 * table.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <stdexcept>

namespace Engine {

namespace {

// A double, so that dividing by the rate is never an integer division.
constexpr double kRate = Synth::kSampleRate;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

// ---------------------------------------------------------------------------------------------------
// Building blocks

size_t Frames(double seconds) {
    // Written as a negated comparison so that NaN is refused too, along with zero, negative and
    // infinite durations. The result is rounded to the nearest frame: 0.16 s gives 7056.
    if (!(seconds > 0.0) || !std::isfinite(seconds))
        throw std::invalid_argument("Synth: a duration of " + std::to_string(seconds) + " s");
    return static_cast<size_t>(std::lround(seconds * kRate));
}

// sin of a fraction of a turn in [0, 1), from a table with linear interpolation (error below 1e-6):
// the music loops add up millions of partials, and std::sin would make start-up wait for them.
double SineOfTurn(double turn) {
    constexpr int kSize = 4096;
    // One entry more than kSize, so that interpolating from the last index can read index + 1. The
    // table is filled once, on first use.
    static const std::array<double, kSize + 1> table = [] {
        std::array<double, kSize + 1> values{};
        for (int i = 0; i <= kSize; ++i)
            values[static_cast<size_t>(i)] = std::sin(kTwoPi * i / kSize);
        return values;
    }();
    double position = turn * kSize;
    // Turn can round up to exactly 1.0 for a tiny negative phase; the limit then gives index 4095
    // with fraction 1, which reads the last entry instead of one past it.
    size_t index = std::min(static_cast<size_t>(position), static_cast<size_t>(kSize - 1));
    double fraction = position - static_cast<double>(index);
    return table[index] + (table[index + 1] - table[index]) * fraction;
}

// Converts radians to a fraction of a turn. Using floor rather than truncation keeps negative
// phases in range: a quarter turn back is -0.25, which becomes 0.75.
double Turn(double phase) {
    double turns = phase / kTwoPi;
    return turns - std::floor(turns);
}

double Sine(double phase) {
    return SineOfTurn(Turn(phase));
}

// A triangle wave in step with the sine: 0 at the start of a turn, 1 at a quarter.
double TriangleOfTurn(double turn) {
    // Shifting by a quarter turn puts the peak at 0.5: turn 0 gives 1 - 4 * 0.25 = 0, turn 0.25
    // gives 1, and turn 0.75 gives -1.
    double shifted = turn < 0.75 ? turn + 0.25 : turn - 0.75;
    return 1.0 - 4.0 * std::abs(shifted - 0.5);
}

double Triangle(double phase) {
    return TriangleOfTurn(Turn(phase));
}

// An oscillator that advances one sample at a time, for the long voices of the music loops.
class Oscillator {
public:
    explicit Oscillator(double frequency) : _step(frequency / kRate) {}
    double Sine() const { return SineOfTurn(_turn); }
    double Triangle() const { return TriangleOfTurn(_turn); }
    // Subtracts at most one turn per step, so the frequency must be below the sample rate for
    // _turn to stay under 1, as the table lookup expects.
    void Advance() {
        _turn += _step;
        if (_turn >= 1.0)
            _turn -= 1.0;
    }

private:
    double _turn = 0;
    double _step;
};

// A raised-cosine ramp from 0 at u = 0 to 1 at u = 1.
double Smooth(double u) {
    // Values outside 0 to 1 are held at the ends, so callers can pass an elapsed or remaining time
    // divided by a ramp length without limiting it first.
    if (u <= 0.0)
        return 0.0;
    if (u >= 1.0)
        return 1.0;
    return 0.5 - 0.5 * std::cos(std::numbers::pi * u);
}

// White noise in [-1, 1] from a 32-bit xorshift of its own.
class Noise {
public:
    // A zero state would stay zero through every shift and xor, so seed 0 is replaced.
    explicit Noise(uint32_t seed) : _state(seed != 0 ? seed : 0x9E3779B9u) {}
    double Next() {
        _state ^= _state << 13;
        _state ^= _state >> 17;
        _state ^= _state << 5;
        // The divisor is half of the largest 32-bit value, which maps the state onto the range -1
        // to 1.
        return static_cast<double>(_state) / 2147483647.5 - 1.0;
    }

private:
    uint32_t _state;
};

// A state-variable filter (trapezoidal form): stays stable while its cutoff moves every sample.
class Filter {
public:
    struct Output {
        double low, band;
    };
    Output Process(double input, double cutoff, double q) {
        // The cutoff is kept below half the sample rate, where the tangent would grow without
        // bound, and above 10 Hz. The coefficients are worked out again on each call because the
        // cutoff may have moved; q must not be 0.
        double g = std::tan(std::numbers::pi * std::clamp(cutoff, 10.0, kRate * 0.45) / kRate);
        double k = 1.0 / q;
        double a1 = 1.0 / (1.0 + g * (g + k));
        double a2 = g * a1;
        double a3 = g * a2;
        double v3 = input - _ic2;
        double v1 = a1 * _ic1 + a2 * v3;
        double v2 = _ic2 + a2 * _ic1 + a3 * v3;
        // The two integrator states carry the filter from sample to sample, so one Filter serves
        // one signal and its samples must be fed in order.
        _ic1 = 2.0 * v1 - _ic1;
        _ic2 = 2.0 * v2 - _ic2;
        return {v2, v1};
    }

private:
    double _ic1 = 0, _ic2 = 0;
};

// Fades the first `attack` and last `release` seconds in and out, so a sound starts and ends at 0.
void FadeEdges(std::vector<float>& samples, double attack, double release) {
    // The added 1 makes each fade at least one sample long, so the first and last samples are
    // multiplied by 0 even for a zero fade time. In a sound shorter than its fades, both are cut
    // to its length and their gains multiply.
    const size_t in = std::min(samples.size(), static_cast<size_t>(attack * kRate) + 1);
    const size_t out = std::min(samples.size(), static_cast<size_t>(release * kRate) + 1);
    for (size_t i = 0; i < in; ++i)
        samples[i] *= static_cast<float>(Smooth(static_cast<double>(i) / static_cast<double>(in)));
    for (size_t i = 0; i < out; ++i)
        samples[samples.size() - 1 - i] *=
            static_cast<float>(Smooth(static_cast<double>(i) / static_cast<double>(out)));
}

void Normalize(std::vector<float>& samples, float level) {
    float peak = 0;
    for (float sample : samples)
        peak = std::max(peak, std::abs(sample));
    // Silence has no peak to scale by; it is left as it is, which avoids dividing by 0.
    if (peak <= 0)
        return;
    // The level is limited to 1, so the result stays within -1 to 1. A peak of 1.6 with a level of
    // 0.8 gives a scale of 0.5.
    float scale = std::clamp(level, 0.0f, 1.0f) / peak;
    for (float& sample : samples)
        sample *= scale;
}

// A plucked note: sine with a little triangle, optionally a bell partial; 4 ms attack, exponential
// decay over `length`, ending at 0. One sample per call.
class Pluck {
public:
    // The decays are turned into one factor per sample, so Next multiplies instead of calling
    // std::exp. The main decay has fallen to exp(-1 / 0.28), about 0.03, by the end of the length;
    // the bell partial has its own faster decay on top of that.
    Pluck(double length, double frequency, double bell)
        : _length(length),
          _bell(bell),
          _main(frequency),
          _partial(frequency * 2.76),
          _decayStep(std::exp(-1.0 / (length * 0.28 * kRate))),
          _bellStep(std::exp(-1.0 / (length * 0.12 * kRate))) {}

    size_t Frames() const { return static_cast<size_t>(_length * kRate); }

    // Holds its own time and phases, so it must be called once per sample in order. The last 15 ms
    // are ramped down because the exponential alone would stop above 0.
    double Next() {
        double t = static_cast<double>(_index++) / kRate;
        double tone = _main.Sine() + 0.25 * _main.Triangle() + _bell * _partial.Sine() * _bellDecay;
        double envelope = Smooth(t / 0.004) * _decay * Smooth((_length - t) / 0.015);
        _main.Advance();
        _partial.Advance();
        _decay *= _decayStep;
        _bellDecay *= _bellStep;
        return tone * envelope;
    }

private:
    double _length, _bell;
    Oscillator _main, _partial;
    double _decay = 1, _decayStep, _bellDecay = 1, _bellStep;
    size_t _index = 0;
};

std::vector<float> ToFloat(const std::vector<double>& samples) {
    return std::vector<float>(samples.begin(), samples.end());
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// One-shots

std::vector<float> Synth::Render(const Pop& pop) {
    std::vector<float> out(Frames(pop.duration));
    // Six time constants fit into the duration, so the sound has decayed to exp(-6), about 0.0025,
    // at its end.
    const double decay = pop.duration / 6.0;
    double phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        // Starts at the base frequency and approaches frequency * glide with a time constant of 25
        // ms. With 523 Hz and a glide of 1.5 it heads for 784.5 Hz and is near 688 Hz after 25 ms.
        double frequency = pop.frequency * (1.0 + (pop.glide - 1.0) * (1.0 - std::exp(-t / 0.025)));
        // The phase is summed step by step because the frequency changes; multiplying the current
        // frequency by t would bend the pitch further than intended.
        phase += kTwoPi * frequency / kRate;
        double tone = Sine(phase) + pop.triangle * Triangle(phase);
        tone +=
            pop.sparkle * Sine(3.0 * phase + 0.6 * Sine(kTwoPi * 17.0 * t)) * std::exp(-t / (decay * 1.6));
        out[i] = static_cast<float>(tone * std::exp(-t / decay));
    }
    FadeEdges(out, 0.002, 0.012);
    Normalize(out, pop.level);
    return out;
}

std::vector<float> Synth::Render(const Click& click) {
    std::vector<float> out(Frames(click.duration));
    // A fixed seed gives equal clicks the same tick each time.
    Noise noise(0xC11C);
    Filter filter;
    for (size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        double tick = filter.Process(noise.Next(), click.frequency * 1.5, 3.0).band * std::exp(-t / 0.003);
        double ring = Sine(kTwoPi * click.frequency * t) * std::exp(-t / 0.010);
        double knock = click.body * Sine(kTwoPi * 140.0 * t) * std::exp(-t / 0.022);
        double metal = 0;
        if (click.metallic > 0) {
            // The partials sit at 1, 2.41 and 3.93 times half the ring's frequency, so for 2400 Hz
            // at 1200, 2892 and 4716 Hz. Their decay follows the duration: 0.07 s gives a time
            // constant of 15.4 ms, against 10 ms for the ring.
            double base = click.frequency * 0.5;
            metal = Sine(kTwoPi * base * t) + 0.7 * Sine(kTwoPi * base * 2.41 * t) +
                    0.45 * Sine(kTwoPi * base * 3.93 * t);
            metal *= click.metallic * 0.5 * std::exp(-t / (click.duration * 0.22));
        }
        out[i] = static_cast<float>(2.0 * tick + ring + knock + metal);
    }
    FadeEdges(out, 0.0005, 0.006);
    Normalize(out, click.level);
    return out;
}

std::vector<float> Synth::Render(const Chime& chime) {
    std::vector<float> out(Frames(chime.duration));
    for (size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        double low = Sine(kTwoPi * chime.frequency * t) * std::exp(-t / (chime.duration * 0.25));
        double high = chime.partialLevel * Sine(kTwoPi * chime.frequency * chime.partialRatio * t) *
                      std::exp(-t / (chime.duration * 0.1));
        // The gain moves between 1 and 1 - tremolo, starting at 1 and reaching its lowest after
        // 0.1 s; a tremolo of 1 dips to silence.
        double pulse = 1.0 - chime.tremolo * (0.5 - 0.5 * std::cos(kTwoPi * 5.0 * t));
        out[i] = static_cast<float>((low + high) * pulse);
    }
    FadeEdges(out, 0.003, 0.03);
    Normalize(out, chime.level);
    return out;
}

std::vector<float> Synth::Render(const Whoosh& whoosh) {
    std::vector<float> out(Frames(whoosh.duration));
    Noise noise(whoosh.seed);
    Filter filter;
    // Kept away from 0 and 1 because the envelope divides by both peak and 1 - peak.
    const double peak = std::clamp(static_cast<double>(whoosh.peak), 0.05, 0.95);
    // The sweep is exponential, so equal times cover equal pitch intervals: from 500 to 1800 Hz
    // the middle is about 949 Hz, not 1150. Both cutoffs must be above 0.
    const double sweep = std::log(whoosh.toCutoff / whoosh.fromCutoff);
    double tonePhase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        double u = static_cast<double>(i) / static_cast<double>(out.size());
        // Rises to its loudest at `peak`, then falls back to silence at the end.
        double a = u < peak ? 0.5 * u / peak : 0.5 + 0.5 * (u - peak) / (1.0 - peak);
        // The variable a runs from 0 to 0.5 before the peak and from 0.5 to 1 after it, so the
        // squared sine is 1 at the peak. With a peak of 0.35, u = 0.675 gives a = 0.75 and an
        // envelope of 0.5.
        double envelope = std::pow(Sine(std::numbers::pi * a), 2.0);
        double cutoff = whoosh.fromCutoff * std::exp(sweep * u);
        double air = filter.Process(noise.Next(), cutoff, whoosh.resonance).band;
        double tone = 0;
        // Skipping this without a tone also keeps the default toneFrom of 0 out of the division;
        // with a tone level set, both tone frequencies must be above 0.
        if (whoosh.toneLevel > 0) {
            double frequency = whoosh.toneFrom * std::pow(whoosh.toneTo / whoosh.toneFrom, u);
            tonePhase += kTwoPi * frequency / kRate;
            tone = whoosh.toneLevel * Sine(tonePhase);
        }
        out[i] = static_cast<float>((air + tone) * envelope);
    }
    FadeEdges(out, 0.002, 0.01);
    Normalize(out, whoosh.level);
    return out;
}

float Synth::Length(const Jingle& jingle) {
    // Without this check, size() - 1 would wrap around for an empty list.
    if (jingle.notes.empty())
        throw std::invalid_argument("Synth: a jingle without notes");
    // The last note starts after all the steps before it: five notes 0.11 s apart with a last note
    // of 1 s last 0.44 + 1 = 1.44 s.
    return jingle.step * static_cast<float>(jingle.notes.size() - 1) + jingle.lastNoteLength;
}

std::vector<float> Synth::Render(const Jingle& jingle) {
    std::vector<double> mix(Frames(Length(jingle)), 0.0);
    for (size_t n = 0; n < jingle.notes.size(); ++n) {
        bool last = n + 1 == jingle.notes.size();
        double length = last ? jingle.lastNoteLength : jingle.noteLength;
        // Each start is computed from the note's number, not added up, so rounding to frames does
        // not accumulate over the notes.
        size_t start = static_cast<size_t>(std::lround(jingle.step * static_cast<double>(n) * kRate));
        std::vector<int> chord = {0};
        if (last)
            chord.insert(chord.end(), jingle.finalChord.begin(), jingle.finalChord.end());
        for (int offset : chord) {
            double frequency = MidiToFrequency(static_cast<float>(jingle.notes[n] + offset));
            // The chord notes are quieter so that the melody note stands out. An offset of 0 in
            // finalChord counts as a melody note and plays at full weight.
            double weight = offset == 0 ? 1.0 : 0.45;
            Pluck pluck(length, frequency, jingle.bell);
            // Notes may ring over the following ones, but whatever would pass the end of the
            // buffer is cut; FadeEdges then softens the cut.
            const size_t end = std::min(mix.size(), start + pluck.Frames());
            for (size_t i = start; i < end; ++i)
                mix[i] += weight * pluck.Next();
        }
    }
    std::vector<float> out = ToFloat(mix);
    FadeEdges(out, 0.001, 0.02);
    Normalize(out, jingle.level);
    return out;
}

std::vector<float> Synth::Render(const Splash& splash) {
    std::vector<float> out(Frames(splash.duration));
    Noise noise(splash.seed);
    Filter filter;
    // Droplets land in the first half, each a little higher than the one before.
    struct Droplet {
        double start, frequency;
    };
    std::vector<Droplet> droplets;
    for (int d = 0; d < splash.droplets; ++d) {
        // These draws come from the same generator as the burst below, so changing the number of
        // droplets also changes the burst's noise.
        double jitter = 0.5 * (noise.Next() + 1.0);
        // Each droplet has a slot of its own and the jitter moves it by at most 0.6 of a slot, so
        // the order is kept. With three droplets in 0.35 s, the latest possible start is 0.35 *
        // (0.05 + 0.4 * 2.6 / 3), about 0.139 s.
        double start = splash.duration * (0.05 + 0.4 * (d + jitter * 0.6) / std::max(1, splash.droplets));
        droplets.push_back({start, splash.frequency * (1.0 + 0.25 * d + 0.1 * jitter)});
    }
    const double decay = splash.duration / 4.0;
    for (size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        // The low-pass cutoff falls from 5000 Hz towards 600 Hz, which darkens the burst as it
        // fades.
        double cutoff = 600.0 + 4400.0 * std::exp(-t / (splash.duration * 0.25));
        double burst = splash.noise * filter.Process(noise.Next(), cutoff, 0.7).low * std::exp(-t / decay);
        double drops = 0;
        for (const Droplet& droplet : droplets) {
            double dt = t - droplet.start;
            if (dt < 0 || dt > 0.08)
                continue;
            double frequency = droplet.frequency * (1.0 + 0.8 * (1.0 - std::exp(-dt / 0.02)));
            drops += Sine(kTwoPi * frequency * dt) * Smooth(dt / 0.002) * std::exp(-dt / 0.018) *
                     Smooth((0.08 - dt) / 0.01);
        }
        double glow = splash.glow * Sine(kTwoPi * splash.frequency * 2.0 * t) * Smooth(t / 0.05) *
                      std::exp(-t / (splash.duration * 0.4));
        out[i] = static_cast<float>(burst + 0.6 * drops + glow);
    }
    FadeEdges(out, 0.002, 0.02);
    Normalize(out, splash.level);
    return out;
}

// ---------------------------------------------------------------------------------------------------
// Music

float Synth::Length(const MusicLoop& loop) {
    // The negated comparison refuses a NaN tempo as well as zero and negative ones.
    if (loop.chords.empty() || loop.beatsPerBar < 1 || !(loop.bpm > 0))
        throw std::invalid_argument("Synth: a music loop needs chords, beats per bar and a tempo");
    // One chord lasts one bar: four chords of four beats at 90 bpm give 16 * 60 / 90, about 10.67
    // s.
    return static_cast<float>(loop.chords.size()) * static_cast<float>(loop.beatsPerBar) * 60.0f / loop.bpm;
}

std::vector<float> Synth::Render(const MusicLoop& loop) {
    MusicLoopRender render(loop);
    // The largest possible budget lets one call run through mixing, measuring and scaling, so Take
    // finds the loop done.
    render.Advance(std::numeric_limits<size_t>::max());
    return render.Take();
}

// Only queues voices and renders none of them. Length runs first, in the initialiser of _mix, and
// refuses a bad tempo before the divisions below. With the defaults a beat is 29400 frames, a step
// 14700 and a bar 117600.
Synth::MusicLoopRender::MusicLoopRender(const MusicLoop& loop)
    : _mix(Frames(Length(loop)), 0.0), _level(loop.level) {
    const double beat = 60.0 / loop.bpm;
    const double bar = beat * loop.beatsPerBar;
    const int steps = loop.beatsPerBar * std::max(1, loop.stepsPerBeat);
    const double step = bar / steps;
    auto at = [](double seconds) { return static_cast<size_t>(std::lround(seconds * kRate)); };
    auto add = [this](size_t start, size_t length, std::function<double(double)> next) {
        _voices.push_back(Voice{.start = start, .length = length, .rendered = 0, .next = std::move(next)});
    };

    for (size_t b = 0; b < loop.chords.size(); ++b) {
        const std::vector<int>& chord = loop.chords[b];
        // An empty chord adds no voices but still takes up its bar, in which the tails of earlier
        // bars go on sounding.
        if (chord.empty())
            continue;
        const double barStart = bar * static_cast<double>(b);

        // Pad: the chord held for the bar, two slightly detuned voices per note, swelling in and
        // releasing into the next bar.
        const double attack = std::min(0.4, bar * 0.3), release = 1.0;
        // The pair of voices beats slowly: a 440 Hz note sounds at about 439 and 441 Hz.
        const double detune = std::pow(2.0, 4.0 / 1200.0);  // 4 cents either way
        std::vector<Oscillator> voices;
        for (int note : chord) {
            double frequency = MidiToFrequency(static_cast<float>(note));
            voices.emplace_back(frequency / detune);
            voices.emplace_back(frequency * detune);
        }
        // Shares the pad level among the chord's notes and the two voices of each, so that a
        // larger chord is not louder by its size alone.
        const double weight = loop.padLevel * 0.5 / static_cast<double>(chord.size());
        add(at(barStart), at(bar + release),
            [voices = std::move(voices), attack, release, bar, weight,
             warmth = loop.padWarmth](double t) mutable {
                double envelope =
                    Smooth(t * (1.0 / attack)) * (t < bar ? 1.0 : Smooth(1.0 - (t - bar) * (1.0 / release)));
                double tone = 0;
                for (Oscillator& voice : voices) {
                    tone += voice.Sine() + warmth * voice.Triangle();
                    voice.Advance();
                }
                return weight * tone * envelope;
            });

        // Bass: the root an octave or two down, on the first beat and the middle of the bar.
        int root = *std::min_element(chord.begin(), chord.end());
        // Ends below MIDI note 48 whatever the chord: a root of 60 becomes 48, then 36, while a
        // root of 45 stays.
        while (root >= 48)
            root -= 12;
        const double bassFrequency = MidiToFrequency(static_cast<float>(root));
        for (double offset : {0.0, bar * 0.5}) {
            // Each bass note runs 0.25 s into the next one, and its last 0.2 s fade out, so the
            // two overlap without a click.
            const double length = bar * 0.5 + 0.25;
            add(at(barStart + offset), at(length),
                [root = Oscillator(bassFrequency), octave = Oscillator(bassFrequency * 2.0), length, bar,
                 level = loop.bassLevel](double t) mutable {
                    double envelope =
                        Smooth(t / 0.02) * std::exp(-t / (bar * 0.4)) * Smooth((length - t) / 0.2);
                    double tone = root.Sine() + 0.15 * octave.Sine();
                    root.Advance();
                    octave.Advance();
                    return level * tone * envelope;
                });
        }

        // Arpeggio: the bar's pattern over the chord.
        for (int s = 0; s < steps && !loop.arpeggio.empty(); ++s) {
            // A pattern shorter than the bar repeats and a longer one is cut off at the bar's end,
            // since each bar starts again at entry 0.
            int index = loop.arpeggio[static_cast<size_t>(s) % loop.arpeggio.size()];
            if (index < 0)
                continue;
            // Index 4 in the chord 60, 64, 67 picks 4 % 3 = 1, the 64, and raises it by 4 / 3 = 1
            // octave; with a transpose of 12 the note is 88.
            const int size = static_cast<int>(chord.size());
            int note =
                chord[static_cast<size_t>(index % size)] + 12 * (index / size) + loop.arpeggioTranspose;
            double frequency = MidiToFrequency(static_cast<float>(note));
            Pluck pluck(loop.arpeggioDecay, frequency, loop.arpeggioBell);
            const size_t frames = pluck.Frames();
            add(at(barStart + step * s), frames,
                [pluck, level = loop.arpeggioLevel](double) mutable { return level * 0.5 * pluck.Next(); });
        }
    }
}

// One budget passes through three stages: mixing the voices, finding the peak, scaling into _out.
// What one stage leaves over goes to the next in the same call, and the members remember where
// each stage stopped.
bool Synth::MusicLoopRender::Advance(size_t frames) {
    while (frames > 0 && _current < _voices.size()) {
        Voice& voice = _voices[_current];
        // The part of the voice still to come, or less when the budget ends first. In the default
        // loop the last arpeggio note starts at frame 102900 of 117600, so its frame 14700 lands
        // on index 0.
        const size_t count = std::min(frames, voice.length - voice.rendered);
        // Around a circle of the loop's frames: note tails past its end sound again at its start.
        size_t index = (voice.start + voice.rendered) % _mix.size();
        for (size_t i = 0; i < count; ++i) {
            // The voice's function keeps its own phases, so it is called once for each frame, in
            // order; the time continues from rendered when a voice is split between calls.
            _mix[index] += voice.next(static_cast<double>(voice.rendered + i) / kRate);
            if (++index == _mix.size())
                index = 0;
        }
        voice.rendered += count;
        frames -= count;
        if (voice.rendered == voice.length) {
            voice.next = nullptr;  // its state is no longer needed
            ++_current;
        }
    }
    // The level as Normalize finds it, over the samples as floats.
    const size_t scan = std::min(frames, _mix.size() - _scanned);
    for (size_t i = _scanned; i < _scanned + scan; ++i)
        _peak = std::max(_peak, std::abs(static_cast<float>(_mix[i])));
    _scanned += scan;
    frames -= scan;
    // Budget left at this point means that the scan has reached the end, so _peak is final and
    // each part is scaled by the same factor.
    if (frames > 0 && _out.size() < _mix.size()) {
        if (_out.capacity() < _mix.size())
            _out.reserve(_mix.size());
        const float scale = _peak > 0 ? std::clamp(_level, 0.0f, 1.0f) / _peak : 1.0f;
        const size_t end = _out.size() + std::min(frames, _mix.size() - _out.size());
        for (size_t i = _out.size(); i < end; ++i)
            _out.push_back(static_cast<float>(_mix[i]) * scale);
    }
    return Done();
}

// Hands the samples over by moving them, so a render gives them out once; a second Take returns an
// empty vector.
std::vector<float> Synth::MusicLoopRender::Take() {
    if (!Done())
        throw std::logic_error("Synth: a music loop taken before it is rendered");
    _mix.clear();
    return std::move(_out);
}

// ---------------------------------------------------------------------------------------------------

float Synth::MidiToFrequency(float note) {
    // Equal temperament around note 69 at 440 Hz: twelve notes up doubles the frequency, so 81 is
    // 880 Hz, and 60 is about 261.6 Hz.
    return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f);
}

AudioClip Synth::ToClip(std::string name, std::span<const float> samples) {
    return AudioClip::FromFloat(std::move(name), kSampleRate, 1, samples);
}

}  // namespace Engine
