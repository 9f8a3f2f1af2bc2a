// Hand-made bad files through the game's own loaders: each loads what is
// sound or is rejected, with one message naming the file and the fault.
// Every file is handed over in an exactly sized block, so a read past its
// end shows under AddressSanitizer.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "audio/channels.h"
#include "audio/sound.h"
#include "audio/sound_fixtures.h"
#include "gfx/gfx_fixture.h"
#include "gfx/image_pack.h"
#include "gfx/sprite.h"
#include "platform/backend.h"
#include "platform/platform.h"
#include "settings/settings.h"
#include "shell/records.h"

namespace {

std::vector<uint8_t> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

// Takes head by value and returns the grown copy, so a caller can extend a shared vector such as a
// picture's bytes without changing the original.
std::vector<uint8_t> joined(std::vector<uint8_t> head, const std::vector<uint8_t>& tail)
{
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

// What a loader made of one bad file.
struct Outcome {
    bool loaded = false;   // the sound plays / at least one picture / the values were read
    std::string warnings;  // what went to standard error
};

// The expectation for one file: whether it loads, and words the warning
// holds (empty: no warning at all).
struct BadFile {
    std::string name;
    std::vector<uint8_t> bytes;
    // True may go with a message: a file can load in part and still be warned about.
    bool loads;
    std::string message;
};

// Checks one outcome against its file. The path is the one the loader is expected to print, so
// each test passes it in the form its loader uses. The checks are EXPECTs, so one bad case does
// not stop the rest of a table.
void expectOutcome(const BadFile& file, const Outcome& outcome, const std::string& path)
{
    EXPECT_EQ(outcome.loaded, file.loads) << file.name << "\n" << outcome.warnings;
    // Without expected words the output must be wholly empty, so a needless warning about a sound
    // file fails too.
    if (file.message.empty()) {
        EXPECT_EQ(outcome.warnings, "") << file.name;
        return;
    }
    EXPECT_NE(outcome.warnings.find(path), std::string::npos) << file.name << ": " << outcome.warnings;
    EXPECT_NE(outcome.warnings.find(file.message), std::string::npos) << file.name << ": " << outcome.warnings;
    // Each message ends in one newline, so the count shows that a single fault is not reported
    // twice or followed by further complaints.
    EXPECT_EQ(std::count(outcome.warnings.begin(), outcome.warnings.end(), '\n'), 1) << file.name << ": "
                                                                                       << outcome.warnings;
}

// One folder serves as data and save directory; the records start fresh.
class BadFiles : public ::testing::Test {
protected:
    // A member, so it exists before the constructor body asks for its path and is destroyed only
    // after the destructor body has pointed the directories away from it.
    TemporaryFolder folder{"gloamhall-bad-files"};

    BadFiles() { useFolder(folder.path.string()); }
    ~BadFiles() override { useFolder(""); }
    // Run on the way in and on the way out, so that neither the records nor the directories of one
    // test reach the next.
    static void useFolder(const std::string& path)
    {
        resetAllRecords();
        platform::setDirectoryOptions(path, path);
    }
};

// ---- WAV files, through the load of a sound slot ---------------------------

const std::vector<uint8_t> samples = pcm16({0, 900, -900, 30000, -30000, 1, 2, 3});
// Channels, rate and bits of the sound format that the cases share: mono, 22050 samples a second,
// 16 bits. The faulty formats below change a value of it or its length.
const std::vector<uint8_t> monoFormat = formatBody(1, 1, 22050, 16);

// Cuts the good format body or fills it up with zeros. At 14 bytes the two-byte sample size at the
// end is missing altogether, at 15 half of it is.
std::vector<uint8_t> formatOfSize(size_t size)
{
    std::vector<uint8_t> body = monoFormat;
    body.resize(size, 0);
    return body;
}

// A file whose RIFF header is followed by raw form bytes, for chunk layouts
// the fixture would pad.
std::vector<uint8_t> rawForm(const std::vector<uint8_t>& form)
{
    std::vector<uint8_t> file = bytesOf("RIFF");
    // The stated size matches the bytes that follow, so the layout of the chunks is the only thing
    // wrong with such a file.
    appendU32(file, static_cast<uint32_t>(form.size()));
    return joined(file, form);
}

// Puts count chunks without a body between format and data. Each is a bare header of 8 bytes, so
// 10,000 of them make the reader step over 80,000 bytes before it meets the samples.
std::vector<uint8_t> tinyChunksThenData(int count)
{
    std::vector<TestChunk> chunks = {{"fmt ", monoFormat}};
    for (int i = 0; i < count; ++i)
        chunks.push_back({"tiny", {}});
    chunks.push_back({"data", samples});
    return waveFile(chunks);
}

std::vector<BadFile> badWaves()
{
    // Starts with the form type only; rawForm puts the RIFF header in front.
    std::vector<uint8_t> oddUnpadded = bytesOf("WAVE");
    for (const TestChunk& chunk : {TestChunk{"fmt ", monoFormat}, TestChunk{"odd ", {1, 2, 3}},
                                   TestChunk{"data", samples}}) {
        oddUnpadded = joined(oddUnpadded, bytesOf(chunk.id));
        appendU32(oddUnpadded, static_cast<uint32_t>(chunk.body.size()));
        // A reader that skips to the next even offset lands one byte late. With a 16-byte format
        // the odd body ends at offset 39 of the form, where "data" begins, but the reader goes on
        // at 40 and sees "ata", hence the expected "no data chunk".
        oddUnpadded = joined(oddUnpadded, chunk.body);  // no pad byte after the odd chunk
    }
    // The cuts below count from the start of this file: 6 bytes end inside the RIFF size, 12 end
    // right after "WAVE", and 30 leave the format chunk's 8-byte header and 10 bytes of its body.
    const std::vector<uint8_t> whole = waveFile({{"fmt ", monoFormat}, {"data", samples}});
    // A third value in a chunk is the size it claims, and a second argument to waveFile the size
    // the RIFF header claims. A data size that is too large still plays, with a warning; a RIFF
    // size that is too large plays silently; a RIFF size of 0 hides the chunks. The cases with 0
    // channels and 0 bits state a block alignment of 2, so that a zero there cannot be what gets
    // the file refused.
    return {
        {"empty file", {}, false, "no RIFF WAVE form"},
        {"header cut inside RIFF", std::vector<uint8_t>(whole.begin(), whole.begin() + 6), false, "no RIFF WAVE form"},
        {"header cut after WAVE", std::vector<uint8_t>(whole.begin(), whole.begin() + 12), false,
         "the form holds no chunk"},
        {"format chunk cut short", std::vector<uint8_t>(whole.begin(), whole.begin() + 30), false, "cut short"},
        {"format chunk of size 0", waveFile({{"fmt ", {}}, {"data", samples}}), false, "not a PCM format"},
        {"format chunk of size 14", waveFile({{"fmt ", formatOfSize(14)}, {"data", samples}}), false,
         "shorter than the 16 bytes"},
        {"format chunk of size 15", waveFile({{"fmt ", formatOfSize(15)}, {"data", samples}}), false,
         "shorter than the 16 bytes"},
        {"0 channels", waveFile({{"fmt ", formatBody(1, 0, 22050, 16, -1, 2)}, {"data", samples}}), false,
         "no channels, rate, block size or sample size"},
        {"rate 0", waveFile({{"fmt ", formatBody(1, 1, 0, 16)}, {"data", samples}}), false, "no channels, rate"},
        {"0 bits", waveFile({{"fmt ", formatBody(1, 1, 22050, 0, -1, 2)}, {"data", samples}}), false,
         "no channels, rate"},
        {"block alignment 0", waveFile({{"fmt ", formatBody(1, 1, 22050, 16, -1, 0)}, {"data", samples}}), false,
         "no channels, rate"},
        {"block alignment 3 for 16-bit mono", waveFile({{"fmt ", formatBody(1, 1, 22050, 16, -1, 3)}, {"data", samples}}),
         false, "cannot be played"},
        {"data chunk before the format", waveFile({{"data", samples}, {"fmt ", monoFormat}}), false, "not a PCM format"},
        {"no format chunk", waveFile({{"data", samples}}), false, "the format is cut short"},
        {"data size past the end", waveFile({{"fmt ", monoFormat}, {"data", samples, 4000}}), true, "cut short"},
        {"data size 0xFFFFFFFF", waveFile({{"fmt ", monoFormat}, {"data", samples, 0xFFFFFFFF}}), true, "cut short"},
        {"data size 0", waveFile({{"fmt ", monoFormat}, {"data", {}}}), false, "holds no whole sample"},
        {"RIFF size past the end", waveFile({{"fmt ", monoFormat}, {"data", samples}}, 4000), true, ""},
        {"RIFF size 0xFFFFFFFF", waveFile({{"fmt ", monoFormat}, {"data", samples}}, 0xFFFFFFFF), true, ""},
        {"RIFF size 0", waveFile({{"fmt ", monoFormat}, {"data", samples}}, 0), false, "no data chunk"},
        {"odd chunk with its pad byte", waveFile({{"fmt ", monoFormat}, {"odd ", {1, 2, 3}}, {"data", samples}}), true,
         ""},
        {"odd chunk without its pad byte", rawForm(oddUnpadded), false, "no data chunk"},
        {"10,000 tiny chunks before the data", tinyChunksThenData(10000), true, ""},
    };
}

// Writes each file to the same path in the folder, loads it as the game would and takes a slot
// number of 0 or more as success.
TEST_F(BadFiles, WaveFilesPlayWhatIsSoundOrAreRefusedByName)
{
    for (const BadFile& file : badWaves()) {
        folder.write("sound/se/1.wav", file.bytes);
        // The loader takes its file from this global, not from an argument. The name has
        // backslashes while the file is written with forward slashes; dataFilePath gives the form
        // expected in the warning.
        std::snprintf(soundFileName, sizeof soundFileName, "sound\\se\\1.wav");
        testing::internal::CaptureStderr();
        const int32_t slot = loadSoundIntoSlot(-1);
        Outcome outcome{slot >= 0, testing::internal::GetCapturedStderr()};
        expectOutcome(file, outcome, platform::dataFilePath(soundFileName));
        // Empties every slot after each case, so that the sounds that did load do not pile up over
        // the table. The release is called for unused slots too.
        for (SoundSlot& entry : soundSlots) {
            platform::releaseSoundBuffer(entry.buffer);
            entry = SoundSlot{};
        }
    }
}

// ---- Image packs, loaded into a bank ----------------------------------------

std::string packHeaderText(const std::vector<std::string>& fields)
{
    // Each field is closed by a space and a q: the fields 2 and 70 become "2 q70 q", and the first
    // image follows directly.
    std::string header;
    for (const std::string& field : fields)
        header += field + " q";
    return header;
}

// Fields and images are not checked against each other, which is what lets a case state a wrong
// count or length. Field 0 is the count, and field n + 1 the length of image n.
std::vector<uint8_t> pack(const std::vector<std::string>& fields, const std::vector<std::vector<uint8_t>>& images)
{
    std::vector<uint8_t> bytes = bytesOf(packHeaderText(fields));
    for (const std::vector<uint8_t>& image : images)
        bytes = joined(bytes, image);
    return bytes;
}

// A real PNG file of a 2 by 2 picture, as the platform writes it.
std::vector<uint8_t> smallPng(const TemporaryFolder& folder)
{
    const uint32_t pixels[4] = {0xFF102030, 0xFF405060, 0x80708090, 0xFFFFFFFF};
    const std::string path = (folder.path / "small.png").string();
    // An EXPECT, since the fatal ASSERT forms return without a value and cannot stand in a
    // function that returns one.
    EXPECT_TRUE(platform::writePng(path, pixels, 2, 2));
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Overwrites width and height in the PNG's first chunk, at offsets 16 and 20, highest byte first:
// 100000 becomes 00 01 86 A0. The chunk's checksum stays as it was, so the case also needs the
// size to be the fault that gets named. The picture must have at least 24 bytes.
std::vector<uint8_t> withClaimedSize(std::vector<uint8_t> png, uint32_t width, uint32_t height)
{
    for (int i = 0; i < 4; ++i) {
        png[16 + i] = static_cast<uint8_t>(width >> (24 - 8 * i));
        png[20 + i] = static_cast<uint8_t>(height >> (24 - 8 * i));
    }
    return png;
}

// A GIF whose logical screen is 2 by 3 and whose one frame is side square.
std::vector<uint8_t> gifWithFrame(uint16_t side)
{
    std::vector<uint8_t> gif = bytesOf("GIF89a");
    for (uint16_t value : {2, 3})
        appendU16(gif, value);
    gif.insert(gif.end(), {0, 0, 0, 0x2C});
    // The zeros are typed because a braced list in a range for needs one common type; plain 0
    // beside side would not compile.
    for (uint16_t value : {uint16_t{0}, uint16_t{0}, side, side})
        appendU16(gif, value);
    gif.insert(gif.end(), {0, 2, 2, 0x4C, 0x01, 0, 0x3B});
    return gif;
}

std::vector<BadFile> badPacks(const std::vector<uint8_t>& png)
{
    // 20000 is over the limit of 16384 a side while the 2 by 3 screen is far below it, so a check
    // of the screen alone would miss this file. The frame of side 2 is within the limit and is
    // refused for its format instead.
    const std::vector<uint8_t> gif = gifWithFrame(20000);
    const std::vector<uint8_t> smallGif = gifWithFrame(2);
    const std::vector<uint8_t> jpeg = {0xFF, 0xD8, 0xFF, 0xC0, 0, 11, 8, 0, 2, 0, 3, 1, 1, 0x11, 0};  // 3 by 2, grey
    const std::string length = std::to_string(png.size());
    const std::vector<uint8_t> bmp = bmpFile(3, 2, 0x336699);
    const std::string bmpLength = std::to_string(bmp.size());
    std::vector<uint8_t> runLengthBmp = bmp;
    runLengthBmp[30] = 1;  // the compression field: RLE8, which only 8-bit pictures may have
    // The count comes first, followed by 130 lengths: two images more than the 128 that are
    // loaded.
    std::vector<std::string> manyFields = {"130"};
    std::vector<std::vector<uint8_t>> manyImages;
    for (int i = 0; i < 130; ++i) {
        manyFields.push_back(bmpLength);
        manyImages.push_back(bmp);
    }
    // Only the header claims this length; no image of that size is built.
    const std::string hugeImage = std::to_string(ImageBufferSize + 1);
    // A fault in the header refuses the whole pack, while a bad image costs itself or what
    // follows, so a pack with one sound picture still loads. The two lengths of 2147483647 add up
    // to 4294967294; with a first length of 70 a 32-bit sum would wrap round to 68 and seem to
    // fit. The PNG and BMP cut short are attached whole under a smaller stated length, so the
    // loader has to stop at that length although more bytes follow.
    return {
        {"empty file", {}, false, "the file is empty"},
        {"20-digit count", pack({"12345678901234567890"}, {png}), false, "header field 0 is out of range"},
        {"20-digit length", pack({"2", length, "98765432109876543210"}, {png}), false, "header field 2 is out of range"},
        {"negative length", pack({"2", length, "-5"}, {png, png}), false, "image 1 has a negative length"},
        {"missing q after the count", bytesOf("1 " + length), false, "header field 0 has no closing \"q\""},
        {"missing q after a length", joined(bytesOf("2 q" + length + " q" + length), png), false,
         "header field 2 has no closing \"q\""},
        {"field without a number", pack({"2", length, "many"}, {png, png}), false, "header field 2 has no number"},
        {"field over 1023 bytes", pack({"1", std::string(1100, ' ') + length}, {png}), false, "longer than 1023"},
        {"second length past the end", pack({"2", length, length}, {png}), true,
         "image 1 (" + length + " bytes) runs past the end"},
        {"lengths whose sum overflows 32 bits", pack({"3", length, "2147483647", "2147483647"}, {png}), true,
         "image 1 (2147483647 bytes) runs past the end"},
        {"image over 64 MiB", pack({"2", length, hugeImage}, {png}), true, "runs past the end"},
        {"count larger than the lengths present", pack({"3", length}, {png}), false, "(the header states 3 images)"},
        {"count more than the file can hold", bytesOf("1000000 q0 q0 q"), false,
         "the header states 1000000 images, more than a file of 15 bytes can hold"},
        {"PNG claiming 100000 by 100000 pixels", pack({"2", length, length}, {withClaimedSize(png, 100000, 100000), png}),
         true, "image 0 (a picture over 16384 pixels a side or 33554432 pixels in all) cannot be decoded"},
        {"GIF whose frame is larger than its screen", pack({"1", std::to_string(gif.size())}, {gif}), false,
         "image 0 (a picture over 16384 pixels a side or 33554432 pixels in all) cannot be decoded"},
        {"GIF", pack({"1", std::to_string(smallGif.size())}, {smallGif}), false,
         "image 0 (a GIF picture, a format packs do not hold) cannot be decoded"},
        {"JPEG frame header without tables or scans", pack({"1", std::to_string(jpeg.size())}, {jpeg}), false,
         "image 0 (a JPEG without a scan) cannot be decoded"},
        {"PNG cut short inside its chunks", pack({"1", std::to_string(png.size() - 20)}, {png}), false,
         "image 0 (a chunk runs past the end of the file) cannot be decoded"},
        {"BMP cut short inside its pixel rows", pack({"1", std::to_string(bmp.size() - 4)}, {bmp}), false,
         "image 0 (the BMP file ends before its last pixel row) cannot be decoded"},
        {"24-bit BMP marked run-length", pack({"1", bmpLength}, {runLengthBmp}), false,
         "image 0 (BMP type not supported: RLE) cannot be decoded"},
        {"130 images", pack(manyFields, manyImages), true, "only the first 128 are loaded"},
        {"bytes after the last image", joined(pack({"1", length}, {png}), bytesOf("trailing")), true, ""},
    };
}

// Loads each pack from memory; nothing is written under the name "pic/bad.tad", which serves only
// to be found again in the warning.
TEST_F(BadFiles, ImagePacksLoadWhatIsSoundAndNameTheFault)
{
    const std::vector<uint8_t> png = smallPng(folder);
    for (const BadFile& file : badPacks(png)) {
        // A vector that has grown may own spare room past its end, where a read too far could go
        // unnoticed; one built from a range normally has none.
        const std::vector<uint8_t> exact(file.bytes.begin(), file.bytes.end());
        SpriteBank bank;
        testing::internal::CaptureStderr();
        loadImagePackBytes(exact.data(), exact.size(), "pic/bad.tad", bank);
        const std::string warnings = testing::internal::GetCapturedStderr();
        // One texture is enough to count as loaded, which is how a pack with a single refused
        // image passes as true.
        const bool loaded = std::any_of(bank.textures.begin(), bank.textures.end(), [](auto t) { return t != nullptr; });
        expectOutcome(file, Outcome{loaded, warnings}, "pic/bad.tad");
        // The general check cannot tell how many pictures arrived, so the limit is tested at its
        // edge: index 127 is the last one filled and 128 stays empty.
        if (file.name == "130 images") {
            EXPECT_NE(bank.textures[127], nullptr);
            EXPECT_EQ(bank.textures[128], nullptr);
        }
        // Comes after the last look at the bank's textures; the next pack starts with a new bank.
        clearTextureStore();
    }
}

// ---- Settings files, read at boot -------------------------------------------

std::vector<uint8_t> storedSettings(const std::string& plain, size_t size)
{
    // Each character is stored shifted by SettingsByteOffset, and the rest stays plain zero
    // without the shift. Text longer than size is cut; the texts here are far shorter than 2047
    // bytes, so in the size cases only the padding differs.
    std::vector<uint8_t> image(size, 0);
    for (size_t i = 0; i < plain.size() && i < size; ++i)
        image[i] = static_cast<uint8_t>(plain[i] + SettingsByteOffset);
    return image;
}

// Three volumes, then 15 marks between the two f's, each closed by a space and a q. The first 8
// characters are the volumes, so substr(8) keeps the marks with the space before them.
const std::string wholeText = "70 60 50 f0 q1 q0 q1 q0 q0 q0 q0 q0 q1 q0 q0 q0 q0 q0 qf";

// The volumes are held apart from the file because a read can stop half way: what was read before
// the fault is kept and the rest stays at the default.
struct SettingsCase {
    BadFile file;
    std::vector<int32_t> volumes;  // after the read (80 80 80 are the defaults)
};

TEST_F(BadFiles, SettingsFilesKeepWhatReadsAndNameTheFault)
{
    // In "70 x0 50" the reading ends at the x, so the result is 70 80 80 and the sound 50 after it
    // is not used. Volumes out of range are reported but kept as read, both in one message. A
    // fault in the marks leaves the three volumes standing.
    const SettingsCase cases[] = {
        {{"whole file", storedSettings(wholeText, 2048), true, ""}, {70, 60, 50}},
        {{"0 bytes", {}, false, "0 bytes, not 2048"}, {80, 80, 80}},
        {{"2047 bytes", storedSettings(wholeText, 2047), true, "2047 bytes, not 2048"}, {70, 60, 50}},
        {{"2049 bytes", storedSettings(wholeText, 2049), true, "longer than 2048 bytes"}, {70, 60, 50}},
        {{"1 MiB", storedSettings(wholeText, 1 << 20), true, "longer than 2048 bytes"}, {70, 60, 50}},
        {{"non-digits in the volumes", storedSettings("70 x0 50 f0 q", 2048), true, "only 1 of the 3 volumes read"},
         {70, 80, 80}},
        {{"non-digits in the marks", storedSettings("70 60 50 f0 q1 qz q", 2048), true, "only 2 of the 15 marks read"},
         {70, 60, 50}},
        {{"volumes out of range", storedSettings("150 -20 100" + wholeText.substr(8), 2048), true,
          "volume 150 is outside 0 to 100; volume -20 is outside 0 to 100"},
         {150, -20, 100}},
        {{"bytes that are no text", std::vector<uint8_t>(2048, 0xFF), false, "only 0 of the 3 volumes read"},
         {80, 80, 80}},
    };
    for (const SettingsCase& c : cases) {
        // Puts the defaults back before each read; otherwise volumes from the case before would
        // stand where 80 is expected.
        resetAllRecords();
        folder.write("system/system.rec", c.file.bytes);
        testing::internal::CaptureStderr();
        readSettings();
        const std::string warnings = testing::internal::GetCapturedStderr();
        const std::vector<int32_t> volumes(std::begin(audioSettings.volume), std::end(audioSettings.volume));
        EXPECT_EQ(volumes, c.volumes) << c.file.name;
        // Loaded means here that the volumes differ from the defaults, so a case that expects true
        // must not use 80 80 80 as its volumes.
        expectOutcome(c.file, Outcome{volumes != std::vector<int32_t>{80, 80, 80}, warnings},
                      platform::saveFilePath(SettingsPath));
    }
}

}  // namespace
