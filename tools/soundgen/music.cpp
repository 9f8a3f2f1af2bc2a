// The four music loops. Every event is mixed in modulo the loop length and
// every filter and reverb runs twice round the loop, so the end of each
// file flows straight into its start.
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

const std::vector<std::vector<int>> titleChords = {{45, 52, 60}, {41, 48, 57}, {36, 43, 52}, {40, 47, 56},
                                                   {45, 52, 60}, {41, 48, 57}, {38, 45, 53}, {40, 47, 56}};

std::vector<float> frequencies(const std::vector<int>& pitches, int transpose)
{
    std::vector<float> out;
    for (int p : pitches)
        out.push_back(noteFrequency(p + transpose));
    return out;
}

void mixMelody(Signal& out, const std::vector<Note>& melody, float beatSeconds, float detuneCents, float gain, Rng& rng)
{
    float detune = std::pow(2.0f, detuneCents / 1200);
    for (const Note& n : melody) {
        float ring = std::max(2.5f, n.beats * beatSeconds + 1.5f);
        int start = samplesFor(n.beat * beatSeconds + 0.012f * bipolar(rng));
        float accent = 0.8f + 0.2f * uniform(rng);
        mixWrapped(out, musicBoxNote(noteFrequency(n.pitch) * detune, ring, rng), start, gain * accent);
    }
}

void mixChordPads(Signal& out, const std::vector<std::vector<int>>& chords, float chordSeconds, int transpose,
                  float gain, Rng& rng)
{
    for (size_t c = 0; c < chords.size(); ++c) {
        Signal pad = padChord(frequencies(chords[c], transpose), chordSeconds + 2.0f, 1.5f, 2.0f, rng);
        mixWrapped(out, pad, samplesFor(float(c) * chordSeconds - 1.0f), gain);
    }
}

Signal titleTheme()
{
    const float beat = 0.7f;
    Rng rng{100};
    Signal out(size_t(samplesFor(48 * beat)), 0.0f);
    mixMelody(out, titleMelody, beat, 0, 0.32f, rng);
    mixMelody(out, titleMelody, beat, 9, 0.10f, rng);  // an old comb, slightly out of true
    for (size_t c = 0; c < titleChords.size(); ++c) {
        float root = noteFrequency(titleChords[c][0] + 12);
        for (int bar = 0; bar < 2; ++bar)
            mixWrapped(out, musicBoxNote(root, 3.0f, rng), samplesFor(float(c * 6 + bar * 3) * beat), 0.14f);
    }
    mixChordPads(out, titleChords, 6 * beat, -12, 0.22f, rng);
    addReverb(out, 0.85f, 0.35f, 0.9f, true);
    return out;
}

// The drone of the house: a low root with its overtones, and a second tone a
// semitone above that swells in and out so the two beat against each other.
void mixDrone(Signal& out, float root, int breathingCycles, uint64_t seed)
{
    Rng rng{seed};
    int size = int(out.size());
    double base = loopCycles(root, size), rub = loopCycles(root * 1.0595f, size);
    float phaseA = uniform(rng) * 2 * Pi, phaseB = uniform(rng) * 2 * Pi;
    for (int i = 0; i < size; ++i) {
        double cycle = 2 * M_PI * double(i) / size, a = cycle * base, b = cycle * rub;
        float swell = 0.5f - 0.5f * float(std::cos(cycle * breathingCycles + phaseB));
        float body = float(std::sin(a + phaseA) + 0.5 * std::sin(2 * a) + 0.2 * std::sin(3 * a + phaseA));
        out[size_t(i)] += 0.25f * body * (0.8f + 0.2f * float(std::sin(cycle * 3))) +
                          0.12f * swell * float(std::sin(b) + 0.3 * std::sin(2 * b));
    }
}

void mixCreaks(Signal& out, int count, Rng& rng)
{
    for (int c = 0; c < count; ++c) {
        float seconds = 0.7f + 0.9f * uniform(rng), rate = 22 + 40 * uniform(rng);
        Signal sound = creak(seconds, rate, rng);
        lowPassSignal(sound, 1800 + 1500 * uniform(rng), false);
        int slot = int(out.size()) / count;
        mixWrapped(out, sound, c * slot + int(float(slot) * 0.7f * uniform(rng)), 0.06f + 0.06f * uniform(rng));
    }
}

void mixLowNotes(Signal& out, const std::vector<int>& pitches, float gain, Rng& rng)
{
    int slot = int(out.size()) / int(pitches.size());
    for (size_t n = 0; n < pitches.size(); ++n) {
        int start = int(n) * slot + int(float(slot) * 0.5f * uniform(rng));
        mixWrapped(out, lowStringNote(noteFrequency(pitches[n]), 9.0f), start, gain);
    }
}

// Slow knocks somewhere far off in the house.
void mixDistantKnocks(Signal& out, int count, float atSeconds, Rng& rng)
{
    for (int k = 0; k < count; ++k) {
        Signal knock = woodKnock(120, 0.4f, rng);
        lowPassSignal(knock, 700, false);
        mixWrapped(out, knock, samplesFor(atSeconds + 0.55f * float(k)), 0.12f);
    }
}

struct HouseParameters {
    float seconds;
    int rootNote;
    int breathingCycles;
    float windCentre;
    int gusts;
    int creaks;
    std::vector<int> lowNotes;
    int knocks;  // none in the first house: a pattern this plain would be heard coming round
    float knocksAt;
    uint64_t seed;
};

Signal houseAmbience(const HouseParameters& house)
{
    Rng rng{house.seed};
    Signal out(size_t(samplesFor(house.seconds)), 0.0f);
    mixDrone(out, noteFrequency(house.rootNote), house.breathingCycles, house.seed + 1);
    Signal wind = windLoop(int(out.size()), house.windCentre, house.gusts, rng);
    Signal whistle = windLoop(int(out.size()), house.windCentre * 3.1f, house.gusts + 1, rng);
    Signal distant(out.size(), 0.0f);
    mixCreaks(distant, house.creaks, rng);
    mixLowNotes(distant, house.lowNotes, 0.22f, rng);
    mixDistantKnocks(distant, house.knocks, house.knocksAt, rng);
    addReverb(distant, 0.9f, 0.5f, 1.4f, true);
    for (size_t i = 0; i < out.size(); ++i)
        out[i] += 0.4f * wind[i] + 0.06f * whistle[i] + distant[i];
    return out;
}

// The title's opening bars, slowed, flattened and far away: a memory.
void mixTitleEcho(Signal& out, float atSeconds, Rng& rng)
{
    std::vector<Note> fragment(titleMelody.begin(), titleMelody.begin() + 10);
    for (Note& n : fragment)
        n.beat += atSeconds / 1.6f;
    Signal echo(out.size(), 0.0f);
    mixMelody(echo, fragment, 1.6f, -35, 0.10f, rng);
    lowPassSignal(echo, 1400, true);
    addReverb(echo, 0.95f, 0.6f, 1.2f, true);
    for (size_t i = 0; i < out.size(); ++i)
        out[i] += echo[i];
}

// The dirge: four heavy chords down from A, each bent by a clashing tone,
// with a bell tolling through them.
Signal dirge()
{
    const float chordSeconds = 8;
    Rng rng{400};
    Signal out(size_t(samplesFor(4 * chordSeconds)), 0.0f);
    const std::vector<std::vector<int>> chords = {{33, 40, 48, 58}, {31, 38, 46, 49}, {29, 36, 44, 47}, {28, 35, 44, 41}};
    for (size_t c = 0; c < chords.size(); ++c) {
        Signal pad = padChord(frequencies(chords[c], 0), chordSeconds + 3, 2.5f, 3, rng);
        mixWrapped(out, pad, samplesFor(float(c) * chordSeconds - 1.5f), 0.35f);
        mixWrapped(out, lowStringNote(noteFrequency(chords[c][0]), 9), samplesFor(float(c) * chordSeconds), 0.3f);
    }
    for (int toll = 0; toll < 8; ++toll) {
        float gain = toll % 2 == 0 ? 0.22f : 0.14f;
        mixWrapped(out, bellStrike(noteFrequency(69), 9), samplesFor(float(toll) * chordSeconds / 2 + 0.2f), gain);
    }
    lowPassSignal(out, 4000, true);
    addReverb(out, 0.95f, 0.45f, 1.0f, true);
    return out;
}

}  // namespace

Signal makeMusic(int number)
{
    Signal out;
    if (number == 0)
        out = titleTheme();
    else if (number == 3)
        out = dirge();
    else if (number == 1)
        out = houseAmbience({36, 33, 1, 480, 2, 5, {38, 37, 41}, 0, 0, 200});
    else {
        Rng rng{300};
        out = houseAmbience({36, 31, 2, 380, 3, 6, {36, 39, 34}, 3, 9, 300});
        mixTitleEcho(out, 18, rng);
    }
    masterTo(out, MusicLoudness, PeakCeilingDb, true);
    return out;
}
