/*
 * Registers a synthesis recipe for each clip name of five themes and builds the mixer that plays
 * them. The Add helpers wrap a recipe in a closure that the library runs later, in one go for an
 * effect and in slices for a music loop, so CreateClips itself renders no samples. The names are
 * the link to the rest of the game: themes ask for clips by these strings and SoundPlayer looks
 * them up. CreateMixer reads the theme configuration and prepares the groups and the volume
 * parameter that SoundPlayer's constructor and its theme change look for.
 */
#include "game/sounds/SoundAssets.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/Synth.h"

#include "game/sounds/SoundPlayer.h"

namespace Sounds {

namespace {

using Engine::Synth;

// Every clip is made when it is first played: a theme that never comes costs nothing. A music loop is a
// megabyte or two of samples and takes a tenth of a second to make; a one-shot well under a millisecond.
template <typename Recipe>
void Add(Engine::ClipLibrary& library, std::string name, const Recipe& recipe) {
    // The closure outlives this call, so it holds its own copies of the name and the recipe; a
    // reference would dangle, since the callers pass temporaries. The name is copied rather than
    // moved because it is needed twice, as the library's key and as the clip's own name.
    library.AddDeferred(name, [name, recipe] { return Synth::ToClip(name, Synth::Render(recipe)); });
}

// A music loop is made in slices of this many samples (a slice of its voices takes about a
// millisecond in a release build; of its level or its 16-bit samples far less), so that where there is
// one thread it can be made in idle time between frames.
constexpr size_t kMusicSliceFrames = 4096;

// Overload resolution prefers this plain function to the template when both match equally well, so
// a MusicLoop lands here and any other recipe goes to the template, with nothing to mark at the
// call. The outer closure sets up fresh working state for one making of the loop; the inner one
// does a single slice of work per call and answers nullopt until the clip is complete.
void Add(Engine::ClipLibrary& library, std::string name, const Synth::MusicLoop& loop) {
    library.AddSliced(name, [name, loop]() -> Engine::ClipLibrary::Slices {
        struct Making {
            Synth::MusicLoopRender render;
            std::vector<float> samples;  // the rendered loop, once the render is done
            std::vector<int16_t> pcm;
        };
        // The state sits behind a shared_ptr so that copies of the inner closure share one
        // progress, and so that the closure can change it although its call operator is const.
        auto making = std::make_shared<Making>(Making{Synth::MusicLoopRender(loop), {}, {}});
        return [name, making]() -> std::optional<Engine::AudioClip> {
            Making& m = *making;
            // An empty samples vector marks the render stage: calls advance the voices until
            // Advance reports the end. This relies on a finished render handing over at least one
            // sample, as the next call takes the conversion branch only when samples is filled.
            if (m.samples.empty()) {
                if (!m.render.Advance(kMusicSliceFrames))
                    return std::nullopt;
                m.samples = m.render.Take();
                // Reserving the full length now keeps push_back from reallocating and copying the
                // loop in the middle of a later slice. Conversion waits for the next call, so the
                // last render step and the first conversion step do not add up in one slice.
                m.pcm.reserve(m.samples.size());
                return std::nullopt;
            }
            // The size of pcm doubles as the position reached. For a loop of 10000 samples the
            // calls convert up to 4096, then 8192, then 10000, where min cuts the last slice
            // short; the first two answer nullopt and the third returns the clip.
            const size_t end = std::min(m.samples.size(), m.pcm.size() + kMusicSliceFrames);
            for (size_t i = m.pcm.size(); i < end; ++i)
                m.pcm.push_back(Engine::AudioClip::ToPcm16(m.samples[i]));
            if (m.pcm.size() < m.samples.size())
                return std::nullopt;
            // Moving pcm avoids copying a whole loop at the end. It also uses up the state, so
            // this inner closure is finished once it has returned a clip.
            return Engine::AudioClip(name, Synth::kSampleRate, 1, std::move(m.pcm));
        };
    });
}

// Sunrise: bright and round. Pops on C, E and G; a clear bell; a light latch; wet dabs; a major
// fanfare; a soft C-major loop.
void AddSunrise(Engine::ClipLibrary& library) {
    // These strings must match the names in the themes' data. After a rename here on its own, the
    // lookup finds nothing and the player stays silent for that clip apart from one warning in the
    // log.
    Add(library, "merge_pop_1", Synth::Pop{.frequency = 523.3f});
    Add(library, "merge_pop_2", Synth::Pop{.frequency = 659.3f});
    Add(library, "merge_pop_3", Synth::Pop{.frequency = 784.0f});
    // 1046.5 Hz is the C an octave above the first pop (2 x 523.3), so the gate stays in tune with
    // the merges.
    Add(library, "gate_chime", Synth::Chime{.frequency = 1046.5f, .partialRatio = 2.76f, .duration = 1.0f});
    Add(library, "lock_click", Synth::Click{.frequency = 2400.0f, .duration = 0.07f, .body = 0.5f});
    // The two dabs differ in pitch and in seed, so alternating them does not sound like one clip
    // repeated. The seeds are written out rather than drawn at run time, which keeps the recipe
    // the same in every run.
    Add(library, "paint_dab_1",
        Synth::Splash{.duration = 0.35f, .frequency = 600.0f, .droplets = 3, .seed = 11});
    Add(library, "paint_dab_2",
        Synth::Splash{.duration = 0.35f, .frequency = 750.0f, .droplets = 3, .seed = 23});
    Add(library, "win_fanfare",
        Synth::Jingle{.notes = {67, 72, 76, 79, 84}, .finalChord = {-12, -8, -5}, .step = 0.11f});
    Add(library, "level_whoosh",
        Synth::Whoosh{.duration = 0.6f,
                      .fromCutoff = 250.0f,
                      .toCutoff = 3000.0f,
                      .peak = 0.55f,
                      .seed = 5,
                      .level = 0.55f});
    // The slides stay shorter and lower in level than level_whoosh (0.22 s at 0.45 against 0.6 s
    // at 0.55), so a move stays in the background of a level change.
    Add(library, "slide_soft_1",
        Synth::Whoosh{
            .duration = 0.22f, .fromCutoff = 500.0f, .toCutoff = 1800.0f, .seed = 31, .level = 0.45f});
    Add(library, "slide_soft_2",
        Synth::Whoosh{
            .duration = 0.25f, .fromCutoff = 450.0f, .toCutoff = 1500.0f, .seed = 47, .level = 0.45f});
    // Read as MIDI note numbers, with 60 as middle C, the chords are C major seventh, A minor
    // seventh, F major seventh and G major.
    Add(library, "sunrise_theme",
        Synth::MusicLoop{.bpm = 92.0f,
                         .chords = {{60, 64, 67, 71}, {57, 60, 64, 67}, {53, 57, 60, 64}, {55, 59, 62, 67}},
                         .arpeggio = {0, 1, 2, 3, 4, 3, 2, 1},
                         .arpeggioDecay = 0.35f,
                         .level = 0.3f});
}

// Nebula: airy and far away. Shimmering pops on D and A; a humming fifth; a metal clank; glowing
// paint; a bell arpeggio to the stars; a slow, sparse A-minor loop.
void AddNebula(Engine::ClipLibrary& library) {
    Add(library, "merge_shimmer_1",
        Synth::Pop{.frequency = 587.3f, .glide = 1.3f, .duration = 0.3f, .sparkle = 0.5f});
    Add(library, "merge_shimmer_2",
        Synth::Pop{.frequency = 880.0f, .glide = 1.3f, .duration = 0.3f, .sparkle = 0.5f});
    // The partial at 1.5 times 392 Hz lies at 588 Hz, a fifth above and almost exactly the D of
    // merge_shimmer_1 (587.3 Hz), which ties the gate to the merges.
    Add(library, "gate_hum",
        Synth::Chime{.frequency = 392.0f,
                     .partialRatio = 1.5f,
                     .partialLevel = 0.6f,
                     .duration = 1.2f,
                     .tremolo = 0.4f});
    Add(library, "lock_clank",
        Synth::Click{.frequency = 1200.0f, .duration = 0.25f, .body = 0.7f, .metallic = 0.8f});
    Add(library, "paint_glow_1",
        Synth::Splash{
            .duration = 0.5f, .frequency = 520.0f, .droplets = 2, .noise = 0.35f, .glow = 0.6f, .seed = 3});
    Add(library, "paint_glow_2",
        Synth::Splash{
            .duration = 0.5f, .frequency = 660.0f, .droplets = 2, .noise = 0.35f, .glow = 0.6f, .seed = 9});
    Add(library, "win_cosmic",
        Synth::Jingle{.notes = {69, 76, 81, 84, 88},
                      .finalChord = {-12, -7},
                      .step = 0.13f,
                      .noteLength = 0.45f,
                      .lastNoteLength = 1.4f,
                      .bell = 0.5f});
    // The tone settings add a pitch that climbs from 180 to 900 Hz, a factor of five, on top of
    // the rising filter sweep; Sunrise's level_whoosh sets no tone.
    Add(library, "level_warp",
        Synth::Whoosh{.duration = 0.8f,
                      .fromCutoff = 200.0f,
                      .toCutoff = 4000.0f,
                      .peak = 0.6f,
                      .toneFrom = 180.0f,
                      .toneTo = 900.0f,
                      .toneLevel = 0.35f,
                      .seed = 13,
                      .level = 0.55f});
    Add(library, "slide_whoosh",
        Synth::Whoosh{.duration = 0.28f,
                      .fromCutoff = 400.0f,
                      .toCutoff = 2600.0f,
                      .resonance = 1.2f,
                      .seed = 17,
                      .level = 0.45f});
    // The twinkles are G and the C a fourth above it (2093 / 1568 is about 1.33). Both are notes
    // of this theme's A-minor scale, so they fit over the music whenever they fall.
    Add(library, "twinkle_1",
        Synth::Chime{.frequency = 1568.0f, .partialRatio = 2.76f, .duration = 0.6f, .level = 0.35f});
    Add(library, "twinkle_2",
        Synth::Chime{.frequency = 2093.0f, .partialRatio = 2.76f, .duration = 0.6f, .level = 0.35f});
    // The chords are A minor ninth, F major seventh, C major seventh and E minor seventh. At 70
    // beats a minute this is the slowest of the five loops.
    Add(library, "nebula_theme",
        Synth::MusicLoop{
            .bpm = 70.0f,
            .chords = {{57, 60, 64, 67, 71}, {53, 57, 60, 64}, {60, 64, 67, 71}, {52, 55, 59, 62}},
            .arpeggio = {0, -1, 2, -1, 4, -1, 3, 1},
            .arpeggioDecay = 0.8f,
            .arpeggioBell = 0.6f,
            .padWarmth = 0.1f,
            .level = 0.28f});
}

// Gold: rich and ringing. Coin pings a fifth apart; a bright bell; a heavy latch; a polished fanfare
// in D; a glint for the shine; a stately D-major loop.
void AddGold(Engine::ClipLibrary& library) {
    // The pings are D and A, the root and fifth of the D-major loop below: 1760 / 1174.7 is about
    // 1.5.
    Add(library, "coin_1",
        Synth::Pop{.frequency = 1174.7f, .glide = 1.05f, .duration = 0.22f, .sparkle = 0.7f});
    Add(library, "coin_2",
        Synth::Pop{.frequency = 1760.0f, .glide = 1.05f, .duration = 0.22f, .sparkle = 0.7f});
    Add(library, "gold_chime", Synth::Chime{.frequency = 1318.5f, .partialRatio = 3.0f, .duration = 1.1f});
    Add(library, "gold_latch",
        Synth::Click{.frequency = 1800.0f, .duration = 0.18f, .body = 0.8f, .metallic = 0.5f});
    Add(library, "gold_dab_1",
        Synth::Splash{.duration = 0.3f, .frequency = 880.0f, .droplets = 2, .glow = 0.4f, .seed = 41});
    Add(library, "gold_dab_2",
        Synth::Splash{.duration = 0.3f, .frequency = 990.0f, .droplets = 2, .glow = 0.4f, .seed = 43});
    Add(library, "win_gold",
        Synth::Jingle{
            .notes = {62, 66, 69, 74, 78}, .finalChord = {-12, -9, -5}, .step = 0.1f, .bell = 0.35f});
    Add(library, "level_gold",
        Synth::Whoosh{.duration = 0.55f,
                      .fromCutoff = 400.0f,
                      .toCutoff = 3500.0f,
                      .peak = 0.5f,
                      .toneFrom = 600.0f,
                      .toneTo = 1200.0f,
                      .toneLevel = 0.2f,
                      .seed = 53,
                      .level = 0.5f});
    Add(library, "slide_gold",
        Synth::Whoosh{
            .duration = 0.22f, .fromCutoff = 700.0f, .toCutoff = 2400.0f, .seed = 59, .level = 0.4f});
    // 2637 Hz is an octave above gold_chime's 1318.5 Hz, so the glint sounds as a higher echo of
    // the bell.
    Add(library, "gold_glint",
        Synth::Chime{.frequency = 2637.0f, .partialRatio = 2.0f, .duration = 0.5f, .level = 0.3f});
    // The chords are D major seventh, B minor seventh, G major seventh and A seventh; the last
    // leads back to D when the loop starts over.
    Add(library, "gold_theme",
        Synth::MusicLoop{.bpm = 84.0f,
                         .chords = {{62, 66, 69, 73}, {59, 62, 66, 69}, {55, 59, 62, 66}, {57, 61, 64, 67}},
                         .arpeggio = {0, 2, 1, 3, 4, 3, 1, 2},
                         .arpeggioDecay = 0.5f,
                         .arpeggioBell = 0.4f,
                         .level = 0.28f});
}

// Paper: dry and close. Folds and snaps, a small desk bell, a brush for paint, a pencil-light jingle
// in F, a page turn, a plucked F-major loop.
void AddPaper(Engine::ClipLibrary& library) {
    Add(library, "paper_fold_1", Synth::Click{.frequency = 3200.0f, .duration = 0.09f, .body = 0.3f});
    Add(library, "paper_fold_2", Synth::Click{.frequency = 2800.0f, .duration = 0.1f, .body = 0.35f});
    // 1396.9 Hz is an F, the key of both the paper jingle and the paper loop.
    Add(library, "paper_ding", Synth::Chime{.frequency = 1396.9f, .partialRatio = 2.4f, .duration = 0.8f});
    Add(library, "paper_snap", Synth::Click{.frequency = 1500.0f, .duration = 0.12f, .body = 0.7f});
    // The brush strokes are filtered noise sweeps (Whoosh) where the other themes use Splash for
    // paint: paper gets a dry stroke without droplets.
    Add(library, "paper_brush_1",
        Synth::Whoosh{
            .duration = 0.3f, .fromCutoff = 1500.0f, .toCutoff = 4000.0f, .seed = 67, .level = 0.45f});
    Add(library, "paper_brush_2",
        Synth::Whoosh{
            .duration = 0.3f, .fromCutoff = 1300.0f, .toCutoff = 3600.0f, .seed = 71, .level = 0.45f});
    Add(library, "win_paper",
        Synth::Jingle{.notes = {65, 69, 72, 77}, .finalChord = {-12, -8}, .step = 0.12f});
    Add(library, "level_page",
        Synth::Whoosh{.duration = 0.45f,
                      .fromCutoff = 900.0f,
                      .toCutoff = 5000.0f,
                      .peak = 0.3f,
                      .seed = 73,
                      .level = 0.5f});
    Add(library, "slide_paper",
        Synth::Whoosh{
            .duration = 0.2f, .fromCutoff = 1200.0f, .toCutoff = 3000.0f, .seed = 79, .level = 0.35f});
    // The chords are the plain triads F major, D minor, B flat major and C major. The short
    // arpeggio decay of 0.2 gives the plucked sound.
    Add(library, "paper_theme",
        Synth::MusicLoop{.bpm = 100.0f,
                         .chords = {{65, 69, 72}, {62, 65, 69}, {58, 62, 65}, {60, 64, 67}},
                         .arpeggio = {0, 1, 2, 1, 3, 1, 2, 1},
                         .arpeggioDecay = 0.2f,
                         .padLevel = 0.3f,
                         .level = 0.28f});
}

// Meadow: warm and open. Plucked pops, a cowbell-like chime, a wooden latch, dew drops, a birdsong
// jingle in G, a breeze, a lilting G-major loop.
void AddMeadow(Engine::ClipLibrary& library) {
    // The plucks are G and B, the root and third of the G-major loop; meadow_bell at 784 Hz is the
    // G an octave above the first.
    Add(library, "meadow_pluck_1",
        Synth::Pop{.frequency = 392.0f, .glide = 1.2f, .duration = 0.2f, .triangle = 0.5f});
    Add(library, "meadow_pluck_2",
        Synth::Pop{.frequency = 493.9f, .glide = 1.2f, .duration = 0.2f, .triangle = 0.5f});
    Add(library, "meadow_bell",
        Synth::Chime{.frequency = 784.0f, .partialRatio = 2.1f, .duration = 0.9f, .tremolo = 0.2f});
    Add(library, "meadow_latch", Synth::Click{.frequency = 900.0f, .duration = 0.14f, .body = 0.9f});
    Add(library, "meadow_drop_1",
        Synth::Splash{.duration = 0.4f, .frequency = 700.0f, .droplets = 4, .noise = 0.3f, .seed = 83});
    Add(library, "meadow_drop_2",
        Synth::Splash{.duration = 0.4f, .frequency = 820.0f, .droplets = 4, .noise = 0.3f, .seed = 89});
    Add(library, "win_meadow",
        Synth::Jingle{.notes = {79, 83, 86, 91, 86, 91}, .finalChord = {-12, -5}, .step = 0.09f});
    Add(library, "level_breeze",
        Synth::Whoosh{.duration = 0.9f,
                      .fromCutoff = 200.0f,
                      .toCutoff = 1400.0f,
                      .peak = 0.5f,
                      .seed = 97,
                      .level = 0.45f});
    Add(library, "slide_grass",
        Synth::Whoosh{.duration = 0.25f,
                      .fromCutoff = 600.0f,
                      .toCutoff = 2200.0f,
                      .resonance = 0.6f,
                      .seed = 101,
                      .level = 0.4f});
    // Three beats to the bar make the lilt, and the arpeggio lists six entries where the other
    // loops list eight; change the two together. The chords are G, C, D and G major seventh.
    Add(library, "meadow_theme",
        Synth::MusicLoop{.bpm = 84.0f,
                         .beatsPerBar = 3,
                         .chords = {{55, 59, 62}, {60, 64, 67}, {62, 66, 69}, {55, 59, 62, 66}},
                         .arpeggio = {0, 1, 2, 3, 2, 1},
                         .arpeggioDecay = 0.4f,
                         .padWarmth = 0.35f,
                         .level = 0.28f});
}

}  // namespace

// The five themes share one library and therefore one set of names, so a clip added to any of them
// needs a name that no other theme uses.
std::shared_ptr<Engine::ClipLibrary> SoundAssets::CreateClips() {
    auto library = std::make_shared<Engine::ClipLibrary>();
    AddSunrise(*library);
    AddNebula(*library);
    AddGold(*library);
    AddPaper(*library);
    AddMeadow(*library);
    return library;
}

std::shared_ptr<Engine::AudioMixer> SoundAssets::CreateMixer(const Themes::ThemesConfig& themes) {
    auto mixer = std::make_shared<Engine::AudioMixer>(std::string(kMixerName));
    // SoundPlayer's constructor throws when this parameter cannot be read, so the volume has to be
    // exposed before a player is built on the mixer.
    mixer->ExposeVolume(std::string(SoundPlayer::kMasterVolumeParameter), mixer->Master());
    for (const auto& theme : themes.themes) {
        const auto& group = theme->AudioOutputGroup();
        // A theme that names no group adds nothing, and a group the mixer already finds is not
        // added again: two themes that both name "Effects" share one. The groups hang under Master
        // so that the master volume, which SoundPlayer uses as its on/off switch, governs them
        // too.
        if (group && mixer->FindMatchingGroups(*group).empty())
            mixer->AddGroup(*group, mixer->Master());
    }
    return mixer;
}

}  // namespace Sounds
