/*
 * Writes float channels as a 16-bit PCM wave file and reads such files back. Writing builds the
 * whole file in memory, a 44-byte header and then interleaved frames, before saving it. Reading
 * loads all the bytes, checks the fixed header fields, walks the chunks to the data and splits the
 * frames into channels again. Both directions scale by 32767 and use little-endian words.
 */
#include "wavfile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

static void putWord(std::vector<uint8_t>& bytes, uint32_t value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes.push_back(uint8_t(value >> (8 * i)));
}

static void putTag(std::vector<uint8_t>& bytes, const char* tag) { bytes.insert(bytes.end(), tag, tag + 4); }

bool writeWave(const std::string& path, const Channels& channels)
{
    // Needs at least one channel, and the others no shorter than the first, whose length sets the
    // frame count.
    uint32_t count = uint32_t(channels.size()), frames = uint32_t(channels[0].size());
    uint32_t dataBytes = frames * count * 2;
    std::vector<uint8_t> bytes;
    putTag(bytes, "RIFF");
    // The RIFF size leaves out its own 8-byte head: 100 mono frames give 200 data bytes, 236 here
    // and a 244-byte file.
    putWord(bytes, 36 + dataBytes, 4);
    putTag(bytes, "WAVE");
    putTag(bytes, "fmt ");
    putWord(bytes, 16, 4);
    putWord(bytes, 1, 2);  // PCM
    putWord(bytes, count, 2);
    putWord(bytes, SampleRate, 4);
    putWord(bytes, SampleRate * 2 * count, 4);
    putWord(bytes, 2 * count, 2);
    putWord(bytes, 16, 2);
    putTag(bytes, "data");
    putWord(bytes, dataBytes, 4);
    for (uint32_t i = 0; i < frames; ++i)
        for (const Signal& channel : channels) {
            long value = std::lround(std::clamp(channel[i], -1.0f, 1.0f) * 32767.0f);
            putWord(bytes, uint32_t(int16_t(value)) & 0xFFFF, 2);
        }
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(out);
}

static uint32_t wordAt(const std::vector<uint8_t>& bytes, size_t at, int size)
{
    uint32_t value = 0;
    for (int i = 0; i < size; ++i)
        value |= uint32_t(bytes[at + size_t(i)]) << (8 * i);
    return value;
}

bool readWave(const std::string& path, Channels& channels, std::string& error)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The iterators read the buffer directly and leave the stream's flags alone, so a failed open
    // still shows here.
    if (!in.good() && !in.eof()) {
        error = path + ": cannot be read";
        return false;
    }
    if (bytes.size() < 44 || std::memcmp(bytes.data(), "RIFF", 4) || std::memcmp(bytes.data() + 8, "WAVEfmt ", 8)) {
        error = path + ": not a RIFF WAVE file with \"fmt \" first";
        return false;
    }
    uint32_t count = wordAt(bytes, 22, 2);
    if (wordAt(bytes, 20, 2) != 1 || (count != 1 && count != 2) || wordAt(bytes, 34, 2) != 16 ||
        wordAt(bytes, 24, 4) != SampleRate) {
        error = path + ": not 16-bit mono or stereo PCM at the generator's rate";
        return false;
    }
    // A 16-byte format chunk puts the next chunk at 36; chunks before the data are stepped over by
    // their 8-byte head plus stated size.
    size_t at = 20 + wordAt(bytes, 16, 4);
    while (at + 8 <= bytes.size() && std::memcmp(bytes.data() + at, "data", 4))
        at += 8 + wordAt(bytes, at + 4, 4);
    if (at + 8 > bytes.size()) {
        error = path + ": no data chunk";
        return false;
    }
    // The stated size is capped by the bytes left, and an incomplete last frame is dropped: 10
    // stereo bytes give 2 frames.
    size_t frames = std::min<size_t>(wordAt(bytes, at + 4, 4), bytes.size() - at - 8) / (2 * count);
    channels.assign(count, Signal(frames));
    for (size_t i = 0; i < frames; ++i)
        for (size_t c = 0; c < count; ++c)
            channels[c][i] = float(int16_t(wordAt(bytes, at + 8 + 2 * (i * count + c), 2))) / 32767.0f;
    return true;
}
