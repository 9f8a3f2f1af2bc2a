/*
 * Feeds small WAVE files built in memory to parseWave and checks what it accepts, what it rejects
 * and which format fields and byte counts it reports. The tests compose their bytes with waveFile
 * and formatBody and hand them to parse, which runs the reader over a heap copy of its own. The
 * copy is freed on return, so the tests compare lengths and fields, not sample contents.
 */
#include <gtest/gtest.h>

#include "audio/sound.h"
#include "audio/sound_fixtures.h"

namespace {

// After an accepted parse wave.samples is null, so a test may read the format fields and
// sampleBytes but must not follow the pointer.
struct ParseResult {
    bool accepted = false;
    WaveData wave;
    std::string reason;
};

// Parses a private, exactly sized copy so that any read past the end shows
// under AddressSanitizer.
ParseResult parse(const std::vector<uint8_t>& file)
{
    auto copy = std::make_unique<uint8_t[]>(file.size() + (file.empty() ? 1 : 0));
    std::copy(file.begin(), file.end(), copy.get());
    ParseResult result;
    const char* reason = "";
    result.accepted = parseWave(copy.get(), file.size(), result.wave, reason);
    result.reason = reason;
    if (result.accepted) {
        EXPECT_GE(result.wave.samples, copy.get());
        EXPECT_LE(result.wave.samples + result.wave.sampleBytes, copy.get() + file.size());
        result.wave.samples = nullptr;  // the copy dies here
    }
    return result;
}

const std::vector<uint8_t> fourSamples = pcm16({100, -200, 300, -400});

}  // namespace

TEST(WaveReader, SixteenByteFormatChunkLoads)
{
    ParseResult result = parse(waveFile({{"fmt ", formatBody(1, 1, 22050, 16)}, {"data", fourSamples}}));
    ASSERT_TRUE(result.accepted) << result.reason;
    EXPECT_EQ(result.wave.channels, 1);
    EXPECT_EQ(result.wave.samplesPerSecond, 22050u);
    EXPECT_EQ(result.wave.blockAlign, 2);
    EXPECT_EQ(result.wave.bitsPerSample, 16);
    EXPECT_EQ(result.wave.sampleBytes, 8u);
    EXPECT_FALSE(result.wave.dataCutShort);
}

TEST(WaveReader, WrongAverageRateIsRecomputed)
{
    // Two 16-bit channels give a block of 4 bytes, so the stored rate of 7 must come back as 11025
    // * 4 = 44100.
    ParseResult result =
        parse(waveFile({{"fmt ", formatBody(1, 2, 11025, 16, /*averageRate=*/7)}, {"data", fourSamples}}));
    ASSERT_TRUE(result.accepted) << result.reason;
    EXPECT_EQ(result.wave.averageBytesPerSecond, 11025u * 4);
}

TEST(WaveReader, OddChunksAreSkippedWithTheirPadByte)
{
    // The format chunk is 19 bytes (padded to 20), then a 3-byte chunk: the
    // data search must land on "data" and not one byte short.
    std::vector<uint8_t> format = formatBody(1, 1, 8000, 8);
    format.insert(format.end(), {0, 0, 0x55});
    ParseResult result = parse(waveFile({{"fmt ", format}, {"junk", {1, 2, 3}}, {"data", {128, 129, 130}}}));
    ASSERT_TRUE(result.accepted) << result.reason;
    EXPECT_EQ(result.wave.sampleBytes, 3u);
}

TEST(WaveReader, RejectsWhatTheLoaderCannotPlay)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> file;
    };
    std::vector<uint8_t> listInfo = {'I', 'N', 'F', 'O', 'I', 'S', 'F', 'T', 4, 0, 0, 0, 't', 'e', 's', 't'};
    // With no channels or zero bits the computed block alignment would be 0 as well, so those
    // cases pass 2 to leave a single bad field. The LIST case is well formed and fails for its
    // order alone. A form size of 28 covers WAVE (4), the format chunk's header (8) and its body
    // (16), which leaves the data chunk outside.
    const Case cases[] = {
        {"list chunk before the format", waveFile({{"LIST", listInfo}, {"fmt ", formatBody(1, 1, 8000, 16)}, {"data", fourSamples}})},
        {"non-PCM tag", waveFile({{"fmt ", formatBody(3, 1, 8000, 32)}, {"data", fourSamples}})},
        {"no channels", waveFile({{"fmt ", formatBody(1, 0, 8000, 16, -1, 2)}, {"data", fourSamples}})},
        {"zero rate", waveFile({{"fmt ", formatBody(1, 1, 0, 16)}, {"data", fourSamples}})},
        {"zero block alignment", waveFile({{"fmt ", formatBody(1, 1, 8000, 16, -1, 0)}, {"data", fourSamples}})},
        {"zero bits", waveFile({{"fmt ", formatBody(1, 1, 8000, 0, -1, 2)}, {"data", fourSamples}})},
        {"no data chunk", waveFile({{"fmt ", formatBody(1, 1, 8000, 16)}, {"junk", fourSamples}})},
        {"not a WAVE form", [] {
             std::vector<uint8_t> file = waveFile({{"fmt ", formatBody(1, 1, 8000, 16)}, {"data", fourSamples}});
             file[8] = 'A';
             return file;
         }()},
        {"format chunk at the very end", waveFile({{"fmt ", formatBody(1, 1, 8000, 16)}})},
        {"format size past the end", waveFile({{"fmt ", formatBody(1, 1, 8000, 16), 0xFFFFFFF0}, {"data", fourSamples}})},
        {"data beyond the form's declared end", waveFile({{"fmt ", formatBody(1, 1, 8000, 16)}, {"data", fourSamples}}, 28)},
        {"empty file", {}},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(parse(c.file).accepted) << c.name;
}

TEST(WaveReader, DataChunkLongerThanTheFileKeepsWhatIsThere)
{
    // One byte too many, then the largest signed and unsigned 32-bit sizes, where adding an offset
    // in 32 bits could overflow. The form size is at its maximum too, so the file's real end is
    // the limit that applies.
    for (int64_t declared : {int64_t{9}, int64_t{0x7FFFFFFF}, int64_t{0xFFFFFFFF}}) {
        ParseResult result =
            parse(waveFile({{"fmt ", formatBody(1, 1, 8000, 16)}, {"data", fourSamples, declared}}, 0xFFFFFFFF));
        ASSERT_TRUE(result.accepted) << declared;
        EXPECT_EQ(result.wave.sampleBytes, 8u) << declared;
        EXPECT_TRUE(result.wave.dataCutShort) << declared;
    }
}

TEST(WaveReader, EveryTruncationIsSafe)
{
    const std::vector<uint8_t> whole = waveFile({{"fmt ", formatBody(1, 1, 8000, 16)}, {"data", fourSamples}});
    // The whole file is 52 bytes and its samples start at 44. A cut at 43 breaks the data chunk's
    // header and must be rejected; a cut at 44 is accepted with 0 sample bytes, and one at 47 with
    // 3, though that is no whole number of samples.
    const size_t dataStart = whole.size() - fourSamples.size();
    for (size_t length = 0; length <= whole.size(); ++length) {
        ParseResult result = parse(std::vector<uint8_t>(whole.begin(), whole.begin() + length));
        EXPECT_EQ(result.accepted, length >= dataStart) << length;
        if (result.accepted) {
            EXPECT_EQ(result.wave.sampleBytes, length - dataStart) << length;
        }
    }
}
