// The four music loops, in stereo. Every event is mixed in modulo the loop
// length and every filter and reverb runs twice round the loop, so the end
// of each file flows straight into its start. Each loop lasts over a minute
// and changes on its way round, so minutes of play do not repeat every bar.
#include <cmath>

#include "instruments.h"
#include "sounds.h"

namespace {

struct Note {
    float beat;   // start, in beats from the loop's start
    int pitch;    // MIDI note number
    float beats;  // written length
};

// A minor, 3/4: sixteen bars over Am F C E Am F Dm E, two bars each.
const std::vector<Note> titleMelody = {
    {0, 69, 1},     {1, 72, 1},     {2, 76, 1},  {3, 74, 2},  {5, 72, 1},  {6, 69, 1},  {7, 72, 1},
    {8, 77, 1},     {9, 76, 3},     {12, 67, 1}, {13, 72, 1}, {14, 76, 1}, {15, 74, 1.5f}, {16.5f, 72, 0.5f},
    {17, 71, 1},    {18, 68, 1},    {19, 71, 1}, {20, 76, 1}, {21, 71, 3}, {24, 69, 1}, {25, 72, 1},
    {26, 76, 1},    {27, 81, 2},    {29, 79, 1}, {30, 77, 1}, {31, 76, 1}, {32, 74, 1}, {33, 72, 2},
    {35, 69, 1},    {36, 74, 1},    {37, 77, 1}, {38, 81, 1}, {39, 77, 1.5f}, {40.5f, 76, 0.5f}, {41, 74, 1},
    {42, 71, 1},    {43, 74, 1},    {44, 68, 1}, {45, 64, 1.5f}, {46.5f, 68, 1.5f}};

// The answer in the second half: the same harmony, the line turned round and
// falling where the first rose, ending on the open fifth that leads home.
const std::vector<Note> titleAnswer = {
    {0, 76, 2},     {2, 72, 1},     {3, 69, 1},  {4, 72, 1},  {5, 71, 1},  {6, 69, 2},  {8, 72, 1},
    {9, 77, 2},     {11, 76, 1},    {12, 76, 1}, {13, 74, 1}, {14, 72, 1}, {15, 67, 2}, {17, 72, 1},
    {18, 71, 2},    {20, 68, 1},    {21, 64, 3}, {24, 72, 1}, {25, 76, 1}, {26, 81, 1}, {27, 79, 1.5f},
    {28.5f, 77, 0.5f}, {29, 76, 1}, {30, 77, 2}, {32, 81, 1}, {33, 84, 2}, {35, 81, 1}, {36, 77, 2},
    {38, 74, 1},    {39, 74, 1},    {40, 72, 1}, {41, 69, 1}, {42, 71, 2}, {44, 68, 1}, {45, 71, 1},
    {46, 76, 2}};

const std::vector<std::vector<int>> titleChords = {{45, 52, 60}, {41, 48, 57}, {36, 43, 52}, {40, 47, 56},
                                                   {45, 52, 60}, {41, 48, 57}, {38, 45, 53}, {40, 47, 56}};

std::vector<float> frequencies(const std::vector<int>& pitches, int transpose)
{
    std::vector<float> out;
    for (int p : pitches)
        out.push_back(noteFrequency(p + transpose));
    return out;
}

Channels silentLoop(float seconds)
{
    return Channels(2, Signal(size_t(samplesFor(seconds)), 0.0f));
}

struct Voicing {
    float atBeat;       // where the line starts in the loop
    int transpose;      // semitones
    float detuneCents;  // an old comb, slightly out of true
    float gain;
    float pan;
};

void mixMelody(Channels& out, const std::vector<Note>& melody, float beatSeconds, const Voicing& voicing, Rng& rng)
{
    float detune = std::pow(2.0f, voicing.detuneCents / 1200);
    for (const Note& n : melody) {
        float ring = std::max(2.5f, n.beats * beatSeconds + 1.5f);
        int start = samplesFor((voicing.atBeat + n.beat) * beatSeconds + 0.012f * bipolar(rng));
        float accent = 0.8f + 0.2f * uniform(rng);
        mixPanned(out, musicBoxNote(noteFrequency(n.pitch + voicing.transpose) * detune, ring, rng), start,
                  voicing.gain * accent, voicing.pan);
    }
}

// Pads, one chord after another from atSeconds, spread across the field.
void mixChordPads(Channels& out, const std::vector<std::vector<int>>& chords, float atSeconds, float chordSeconds,
                  int transpose, float gain, Rng& rng)
{
    for (size_t c = 0; c < chords.size(); ++c) {
        int start = samplesFor(atSeconds + float(c) * chordSeconds - 1.0f);
        for (float pan : {-0.6f, 0.6f}) {
            Signal pad = padChord(frequencies(chords[c], transpose), chordSeconds + 2.0f, 1.5f, 2.0f, rng);
            mixPanned(out, pad, start, gain * 0.7f, pan);
        }
    }
}

// The room's own air: a separate breath of high noise in each channel, so
// the top of the band is never empty and the two sides never quite agree.
void mixAir(Channels& out, float gain, float lowest, int breathCycles, Rng& rng)
{
    for (size_t c = 0; c < 2; ++c) {
        Signal air = airLoop(int(out[c].size()), lowest, breathCycles + int(c), rng);
        for (size_t i = 0; i < air.size(); ++i)
            out[c][i] += gain * air[i];
    }
}

struct Bowing {
    int pitch;        // MIDI note
    float atSeconds;  // start in the loop
    float seconds;
    float gain;
    float pan;
};

// Bowed notes, each swelling in slowly and mixed round the loop's end.
void mixBowed(Channels& out, const std::vector<Bowing>& notes, Rng& rng)
{
    for (const Bowing& n : notes)
        mixPanned(out, bowedString(noteFrequency(n.pitch), n.seconds, n.seconds * 0.35f, rng),
                  samplesFor(n.atSeconds), n.gain, n.pan);
}

// The title: the melody on a music box with its slightly untrue double, then
// its answer an octave lower with the melody's first half faint above it,
// far to the right; below both, the pads, and in the second half the bass.
Channels titleTheme()
{
    const float beat = 0.7f;
    const float half = 48 * beat;
    Rng rng{100};
    Channels out = silentLoop(2 * half);
    mixMelody(out, titleMelody, beat, {0, 0, 0, 0.32f, 0.15f}, rng);
    mixMelody(out, titleMelody, beat, {0, 0, 9, 0.10f, -0.35f}, rng);
    mixMelody(out, titleAnswer, beat, {48, -12, 0, 0.30f, -0.15f}, rng);
    mixMelody(out, titleAnswer, beat, {48, -12, -7, 0.08f, 0.4f}, rng);
    std::vector<Note> above(titleMelody.begin(), titleMelody.begin() + 21);
    mixMelody(out, above, beat, {48, 0, 5, 0.07f, 0.7f}, rng);
    for (int round = 0; round < 2; ++round)
        for (size_t c = 0; c < titleChords.size(); ++c) {
            float root = noteFrequency(titleChords[c][0] + 12);
            float at = float(round) * half + float(c * 6) * beat;
            for (int bar = 0; bar < 2; ++bar)
                mixPanned(out, musicBoxNote(root, 3.0f, rng), samplesFor(at + float(bar * 3) * beat), 0.14f, -0.2f);
            if (round == 1)
                mixPanned(out, lowStringNote(noteFrequency(titleChords[c][0]), 6.0f), samplesFor(at), 0.12f, 0.1f);
        }
    mixChordPads(out, titleChords, 0, 6 * beat, -12, 0.22f, rng);
    mixChordPads(out, titleChords, half, 6 * beat, -12, 0.18f, rng);
    // Strings hold a chord tone under each two bars: one line in the first
    // half, a second above it in the answer; a small glass bell marks the
    // answer's chords an octave and a half over the music box.
    std::vector<Bowing> strings;
    for (int round = 0; round < 2; ++round)
        for (size_t c = 0; c < titleChords.size(); ++c) {
            float at = float(round) * half + float(c * 6) * beat - 0.4f;
            strings.push_back({titleChords[c][2] + 12, at, 6 * beat + 1.2f, 0.040f, -0.45f});
            if (round == 1) {
                strings.push_back({titleChords[c][1] + 24, at + 0.3f, 6 * beat + 1.0f, 0.026f, 0.5f});
                mixPanned(out, glassBell(noteFrequency(titleChords[c][0] + 36), 3.5f), samplesFor(at + 0.4f), 0.05f,
                          0.6f);
            }
        }
    mixBowed(out, strings, rng);
    addStereoReverb(out, 0.85f, 0.35f, 0.9f);
    mixAir(out, 0.010f, 5000, 3, rng);
    return out;
}

// The drone of the house: a low root with its overtones, and a second tone a
// semitone above that swells in and out so the two beat against each other.
// The second tone leans to one side as it swells and to the other as it ebbs.
void mixDrone(Channels& out, float root, int breathingCycles, uint64_t seed)
{
    Rng rng{seed};
    int size = int(out[0].size());
    double base = loopCycles(root, size), rub = loopCycles(root * 1.0595f, size);
    float phaseA = uniform(rng) * 2 * Pi, phaseB = uniform(rng) * 2 * Pi;
    for (int i = 0; i < size; ++i) {
        double cycle = 2 * M_PI * double(i) / size, a = cycle * base, b = cycle * rub;
        float swell = 0.5f - 0.5f * float(std::cos(cycle * breathingCycles + phaseB));
        float lean = 0.5f + 0.4f * float(std::sin(cycle * (breathingCycles + 1) + phaseA));
        float body = float(std::sin(a + phaseA) + 0.5 * std::sin(2 * a) + 0.2 * std::sin(3 * a + phaseA));
        float low = 0.25f * body * (0.8f + 0.2f * float(std::sin(cycle * 3)));
        float beating = 0.12f * swell * float(std::sin(b) + 0.3 * std::sin(2 * b));
        out[0][size_t(i)] += 0.7f * low + 1.4f * beating * lean;
        out[1][size_t(i)] += 0.7f * low + 1.4f * beating * (1 - lean);
    }
}

float randomPan(Rng& rng) { return 0.8f * bipolar(rng); }

void mixCreaks(Channels& out, int count, Rng& rng)
{
    int slot = int(out[0].size()) / count;
    for (int c = 0; c < count; ++c) {
        float seconds = 0.7f + 0.9f * uniform(rng), rate = 22 + 40 * uniform(rng);
        Signal sound = creak(seconds, rate, rng);
        lowPassSignal(sound, 3500 + 2500 * uniform(rng), false);
        int start = c * slot + int(float(slot) * 0.7f * uniform(rng));
        mixPanned(out, sound, start, 0.06f + 0.06f * uniform(rng), randomPan(rng));
    }
}

void mixLowNotes(Channels& out, const std::vector<int>& pitches, float gain, Rng& rng)
{
    int slot = int(out[0].size()) / int(pitches.size());
    for (size_t n = 0; n < pitches.size(); ++n) {
        int start = int(n) * slot + int(float(slot) * 0.5f * uniform(rng));
        mixPanned(out, lowStringNote(noteFrequency(pitches[n]), 9.0f), start, gain, 0.5f * bipolar(rng));
    }
}

// Slow knocks somewhere far off in the house, from one side.
void mixDistantKnocks(Channels& out, int count, float atSeconds, Rng& rng)
{
    float pan = randomPan(rng);
    for (int k = 0; k < count; ++k) {
        Signal knock = woodKnock(120, 0.4f, rng);
        lowPassSignal(knock, 700, false);
        mixPanned(out, knock, samplesFor(atSeconds + 0.55f * float(k)), 0.12f, pan);
    }
}

struct Knocks {
    int count;
    float atSeconds;
};

struct HouseParameters {
    float seconds;
    int rootNote;
    int breathingCycles;
    float windCentre;
    int gusts;
    int creaks;
    std::vector<int> lowNotes;
    std::vector<Knocks> knocks;  // none in the first house: a pattern this plain would be heard coming round
    std::vector<Bowing> harmonics;  // thin high strings, bowed near the bridge, far off
    uint64_t seed;
};

Channels houseAmbience(const HouseParameters& house)
{
    Rng rng{house.seed};
    Channels out = silentLoop(house.seconds);
    int size = int(out[0].size());
    mixDrone(out, noteFrequency(house.rootNote), house.breathingCycles, house.seed + 1);
    // Wind through two gaps: one low on the left, one high and thin on the right.
    Signal windLeft = windLoop(size, house.windCentre, house.gusts, rng);
    Signal windRight = windLoop(size, house.windCentre * 1.13f, house.gusts + 1, rng);
    Signal whistle = windLoop(size, house.windCentre * 3.1f, house.gusts + 2, rng);
    Channels distant = silentLoop(house.seconds);
    mixCreaks(distant, house.creaks, rng);
    mixLowNotes(distant, house.lowNotes, 0.22f, rng);
    for (const Knocks& knocks : house.knocks)
        mixDistantKnocks(distant, knocks.count, knocks.atSeconds, rng);
    mixBowed(distant, house.harmonics, rng);
    for (int bell = 0; bell < 2; ++bell)
        mixPanned(distant, glassBell(noteFrequency(house.rootNote + 51 + 3 * bell), 4.0f),
                  samplesFor(house.seconds * (0.3f + 0.45f * float(bell))), 0.04f, bell == 0 ? -0.7f : 0.7f);
    addStereoReverb(distant, 0.9f, 0.5f, 1.4f);
    for (size_t i = 0; i < size_t(size); ++i) {
        out[0][i] += 0.36f * windLeft[i] + 0.12f * windRight[i] + 0.02f * whistle[i] + distant[0][i];
        out[1][i] += 0.12f * windLeft[i] + 0.3f * windRight[i] + 0.07f * whistle[i] + distant[1][i];
    }
    mixAir(out, 0.014f, 4500, house.breathingCycles + 2, rng);
    return out;
}

// A phrase of the title, slowed, flattened and far away: a memory.
void mixTitleEcho(Channels& out, std::vector<Note> fragment, float atSeconds, float pan, Rng& rng)
{
    const float beat = 1.6f;
    Channels echo(2, Signal(out[0].size(), 0.0f));
    float first = fragment.front().beat;
    for (Note& n : fragment)
        n.beat -= first;
    mixMelody(echo, fragment, beat, {atSeconds / beat, 0, -35, 0.10f, pan}, rng);
    for (Signal& channel : echo)
        lowPassSignal(channel, 1400, true);
    addStereoReverb(echo, 0.95f, 0.6f, 1.2f);
    for (size_t c = 0; c < 2; ++c)
        for (size_t i = 0; i < out[c].size(); ++i)
            out[c][i] += echo[c][i];
}

// The dirge: four heavy chords down from A, each bent by a clashing tone,
// a bell tolling a falling line through them; then the same descent voiced
// higher and darker, the bell answered by a second, smaller one, strings
// rising over it and a glass bell above all. The loop is turned round so
// that it begins inside the first chord as it is held, after its soft
// second toll: the level runs on across the seam instead of restarting.
Channels dirge()
{
    const float chordSeconds = 7.5f;
    Rng rng{400};
    const std::vector<std::vector<int>> chords = {
        {33, 40, 48, 58}, {31, 38, 46, 49}, {29, 36, 44, 47}, {28, 35, 44, 41},
        {33, 45, 48, 51}, {30, 42, 45, 48}, {29, 41, 44, 47}, {28, 40, 44, 46}};
    const int tolls[] = {69, 67, 65, 64, 69, 66, 65, 63};
    Channels out = silentLoop(float(chords.size()) * chordSeconds);
    std::vector<Bowing> strings;
    for (size_t c = 0; c < chords.size(); ++c) {
        float at = float(c) * chordSeconds;
        bool answer = c >= 4;
        for (float pan : {-0.5f, 0.5f}) {
            Signal pad = padChord(frequencies(chords[c], 0), chordSeconds + 3, 2.5f, 3, rng);
            mixPanned(out, pad, samplesFor(at - 1.5f), answer ? 0.22f : 0.25f, pan);
        }
        mixPanned(out, lowStringNote(noteFrequency(chords[c][0]), 9), samplesFor(at), 0.3f, 0);
        mixPanned(out, bellStrike(noteFrequency(tolls[c]), 9), samplesFor(at + 0.2f), 0.2f, -0.25f);
        // The half-chord toll comes only now and then, softer, a fifth up.
        if (c % 3 != 2)
            mixPanned(out, bellStrike(noteFrequency(tolls[c] + 7), 6), samplesFor(at + chordSeconds / 2 + 0.2f),
                      0.09f, 0.3f);
        if (answer) {
            mixPanned(out, bellStrike(noteFrequency(tolls[c] + 12), 6), samplesFor(at + chordSeconds * 0.3f), 0.07f,
                      0.55f);
            strings.push_back({chords[c][2] + 24, at - 0.8f, chordSeconds + 1.6f, 0.05f, -0.55f});
            strings.push_back({chords[c][3] + 24, at - 0.5f, chordSeconds + 1.3f, 0.04f, 0.55f});
            mixPanned(out, glassBell(noteFrequency(tolls[c] + 24), 4), samplesFor(at + chordSeconds * 0.65f), 0.035f,
                      -0.6f);
        } else if (c >= 2) {
            strings.push_back({chords[c][1] + 24, at - 0.8f, chordSeconds + 1.6f, 0.03f, 0.0f});
        }
    }
    mixBowed(out, strings, rng);
    addStereoReverb(out, 0.95f, 0.45f, 1.0f);
    mixAir(out, 0.010f, 4000, 2, rng);
    rotateLoop(out, samplesFor(chordSeconds * 0.5f + 0.9f));
    return out;
}

}  // namespace

Channels makeMusic(int number)
{
    Channels out;
    if (number == 0)
        out = titleTheme();
    else if (number == 3)
        out = dirge();
    else if (number == 1)
        out = houseAmbience({62, 33, 2, 480, 3, 9, {38, 37, 41, 36, 38, 34}, {},
                             {{81, 4, 13, 0.022f, -0.6f}, {82, 22, 11, 0.018f, 0.6f}, {80, 40, 14, 0.02f, -0.2f}},
                             200});
    else {
        Rng rng{300};
        out = houseAmbience({68, 31, 3, 380, 5, 11, {36, 39, 34, 36, 33, 39}, {{3, 9}, {2, 44}},
                             {{79, 8, 12, 0.02f, 0.6f}, {80, 30, 12, 0.018f, -0.6f}, {78, 50, 13, 0.02f, 0.1f}},
                             300});
        mixTitleEcho(out, {titleMelody.begin(), titleMelody.begin() + 10}, 18, -0.4f, rng);
        mixTitleEcho(out, {titleAnswer.begin() + 21, titleAnswer.begin() + 30}, 48, 0.4f, rng);
    }
    masterStereoTo(out, MusicLoudness, PeakCeilingDb);
    return out;
}
