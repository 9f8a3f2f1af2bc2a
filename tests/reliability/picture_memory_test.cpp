// The picture budget holds whatever the packs hold: the largest pictures the
// game takes, five to a pack, keep the memory of a whole load within the
// budget and 64 MiB, loaded as the boot loads them (read and decoded ahead)
// or pack after pack; and refused pictures cost the budget too, are never
// decoded twice, and stop the decoding once they have spent it.
#include <gtest/gtest.h>

#include <zlib.h>

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "frontend/boot.h"
#include "gfx/gfx_fixture.h"
#include "gfx/image_pack.h"
#include "gfx/sprite.h"
#include "platform/image_batch.h"
#include "platform/backend.h"
#include "shell/records.h"
#include "support/peak_memory.h"
#include "support/png_fixture.h"
#include "support/scenario.h"

namespace {

namespace fs = std::filesystem;

constexpr size_t MiB = size_t{1} << 20;

// A 16-bit RGBA PNG whose rows (filter byte first) rowOf writes, deflated a
// row at a time so that the picture is never whole in memory.
std::vector<uint8_t> rgba16Png(uint32_t width, uint32_t height,
                               const std::function<void(uint32_t, std::vector<uint8_t>&)>& rowOf)
{
    z_stream z{};
    if (deflateInit(&z, 1) != Z_OK)
        throw std::runtime_error("deflateInit failed");
    std::vector<uint8_t> stream;
    std::vector<uint8_t> row(1 + size_t{width} * 8), out(1 << 20);
    for (uint32_t y = 0; y < height; ++y) {
        rowOf(y, row);
        z.next_in = row.data();
        z.avail_in = uInt(row.size());
        const int flush = y + 1 == height ? Z_FINISH : Z_NO_FLUSH;
        do {
            z.next_out = out.data();
            z.avail_out = uInt(out.size());
            deflate(&z, flush);
            stream.insert(stream.end(), out.data(), z.next_out);
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    PngParts parts;
    parts.width = width;
    parts.height = height;
    parts.bitDepth = 16;
    parts.colourType = 6;
    parts.stream = std::move(stream);
    parts.idatPiece = 1 << 20;
    return pngFile(parts);
}

// 4096 by 8192 at 16 bits a channel: the most pixels a picture may have, 128
// MiB of ARGB, inflated from 256 MiB of rows.
std::vector<uint8_t> largestPicture()
{
    return rgba16Png(4096, 8192, [](uint32_t y, std::vector<uint8_t>& row) {
        row[0] = 0;
        for (size_t x = 1; x < row.size(); ++x)
            row[x] = uint8_t(x % 8 < 6 ? (y >> (x % 2 * 5)) + x / 4096 : 0xFF);
    });
}

// The shipped data with every pack of the load sequence holding five copies
// of the picture.
std::string dataWithPacksOf(const std::vector<uint8_t>& picture)
{
    const std::vector<uint8_t> pack = packFile(std::vector<std::vector<uint8_t>>(5, picture));
    std::vector<std::pair<std::string, std::vector<uint8_t>>> packs;
    for (const BankRow& row : loadSequenceBanks())
        packs.emplace_back(std::string(row.packPath).substr(4), pack);  // after "pic\\"
    return dataWithPacks(packs);
}

size_t decodedSlots(const SpriteBank& bank)
{
    size_t slots = 0;
    for (const Texture* texture : bank.textures)
        slots += texture != nullptr;
    return slots;
}

class LargestPictures : public testing::TestWithParam<bool> {};

// Loaded as the boot loads them (true) or pack after pack (false).
TEST_P(LargestPictures, WholeLoadHoldsNoMoreThanTheBudgetAnd64MiB)
{
    const bool likeTheBoot = GetParam();
    resetAllRecords();
    const std::string data = dataWithPacksOf(largestPicture());
    platform::setDirectoryOptions(data, freshDirectory());
    testing::internal::CaptureStderr();
    const MemoryPeak peak;
    if (likeTheBoot) {
        startLoadingAhead();
        loadAllPacks();
    } else {
        for (const BankRow& row : loadSequenceBanks())
            loadBankPack(*row.bank);
    }
    const size_t rise = peak.rise();
    const std::string warnings = testing::internal::GetCapturedStderr();
    platform::setDirectoryOptions("", "");
    size_t decoded = 0;
    for (const BankRow& row : loadSequenceBanks())
        decoded += decodedSlots(*row.bank);
    EXPECT_GT(decoded, 0u) << warnings;
    EXPECT_LE(rise, RunPictureBudget + 64 * MiB) << rise / MiB << " MiB, " << decoded << " pictures decoded";
    EXPECT_NE(warnings.find("needs more memory to decode than the"), std::string::npos) << warnings;
    resetAllRecords();
    fs::remove_all(fs::path(data).parent_path());
}

INSTANTIATE_TEST_SUITE_P(Loads, LargestPictures, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "LikeTheBoot" : "PackAfterPack";
                         });

// 1024 by 1024 at 16 bits a channel, its rows all zero but for the filter
// byte of the last, which no filter has: refused once all 8 MiB are in.
std::vector<uint8_t> refusedAtItsLastRow()
{
    return rgba16Png(1024, 1024, [](uint32_t y, std::vector<uint8_t>& row) {
        std::fill(row.begin(), row.end(), 0);
        row[0] = y == 1023 ? 5 : 0;
    });
}

TEST(RefusedPictures, CostTheBudgetWhatTheyWouldHaveHeldSoTheirWorkStopsWithIt)
{
    resetAllRecords();
    imageBudget.bytes = 40 * MiB;
    const std::vector<uint8_t> pack = packFile(std::vector<std::vector<uint8_t>>(10, refusedAtItsLastRow()));
    SpriteBank banks[2];
    std::string warnings[2];
    for (int i = 0; i < 2; ++i) {
        testing::internal::CaptureStderr();
        loadImagePackBytes(pack.data(), pack.size(), "pic/refused.tad", banks[i]);
        warnings[i] = testing::internal::GetCapturedStderr();
        EXPECT_EQ(decodedSlots(banks[i]), 0u) << warnings[i];
    }
    // Each costs its 4 MiB picture; the eighth's decode, 12 MiB with its
    // rows, does not fit beside the seven before it, nor the second pack's
    // first beside all seven.
    EXPECT_NE(warnings[0].find("image 0 (an unknown filter type), 1 (an unknown filter type), 2 (an unknown "
                               "filter type), 3 (an unknown filter type), 4 (an unknown filter type), 5 (an "
                               "unknown filter type), 6 (an unknown filter type) cannot be decoded"),
              std::string::npos)
        << warnings[0];
    EXPECT_NE(warnings[0].find("image 7 needs more memory to decode"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[1].find("image 0 needs more memory to decode"), std::string::npos) << warnings[1];
    EXPECT_EQ(imageBudget.refused, 7 * 4 * MiB);
    resetAllRecords();
}

// The boot's decode ahead refuses them once; the load takes the refusals
// instead of decoding them again.
TEST(RefusedPictures, RefusedAheadAreNotDecodedAgainByTheLoad)
{
    resetAllRecords();
    const std::vector<uint8_t> refused = refusedAtItsLastRow();
    const fs::path data = dataWithPacks({{"cg.tad", packFile({refused, bmpFile(8, 8, 0x123456), refused})}});
    platform::setDirectoryOptions(data.string(), freshDirectory());
    testing::internal::CaptureStderr();
    const size_t takenBefore = platform::imagesTakenAhead();
    startLoadingAhead();
    loadAllPacks();
    const size_t taken = platform::imagesTakenAhead() - takenBefore;
    const std::string warnings = testing::internal::GetCapturedStderr();
    platform::setDirectoryOptions("", "");
    size_t images = 0;
    for (const BankRow& row : loadSequenceBanks())
        images += decodedSlots(*row.bank);
    EXPECT_EQ(decodedSlots(cgBank), 1u) << warnings;
    EXPECT_NE(warnings.find("image 0 (an unknown filter type), 2 (an unknown filter type) cannot be decoded"),
              std::string::npos)
        << warnings;
    EXPECT_EQ(taken, images + 2) << "decoded again at the load";
    resetAllRecords();
    fs::remove_all(data.parent_path());
}

}  // namespace
