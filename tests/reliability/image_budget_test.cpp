// The pictures of a whole run stay within one budget, a decode that runs
// out of memory leaves an empty slot instead of ending the game, and a long
// load stops between pictures when the window is closed.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "frontend/boot.h"
#include "gfx/gfx_fixture.h"
#include "gfx/image_pack.h"
#include "gfx/sprite.h"
#include "lib/image/image_info.h"
#include "platform/backend.h"
#include "platform/image_batch.h"
#include "records/scene_request.h"
#include "shell/records.h"
#include "support/scenario.h"

namespace {

size_t decodedSlots(const SpriteBank& bank)
{
    return size_t(std::count_if(bank.textures.begin(), bank.textures.end(), [](auto t) { return t != nullptr; }));
}

size_t decodeHoldOf(const std::vector<uint8_t>& file)
{
    platform::ImageInfo info;
    EXPECT_TRUE(platform::readImageInfo(file.data(), file.size(), info));
    return platform::decodeHoldBytes(info);
}

TEST(ImageBudget, OneBudgetSpansEveryPackOfTheRun)
{
    resetAllRecords();
    const std::vector<uint8_t> square = bmpFile(20, 20, 0x336699);
    const size_t picture = 20 * 20 * 4, hold = decodeHoldOf(square);
    struct Load {
        size_t images;
        size_t decoded;  // what the budget lets through
    };
    const Load loads[] = {{2, 2}, {1, 1}, {2, 0}};
    std::vector<std::vector<uint8_t>> packs;
    for (const Load& load : loads)
        packs.push_back(packFile(std::vector<std::vector<uint8_t>>(load.images, square)));
    // Two pictures held after the first pack; the second's one fits beside
    // them and its own pack; the third's first decode is one byte short.
    imageBudget.bytes = 3 * picture + hold + packs[2].size() - 1;
    std::vector<SpriteBank> banks(std::size(loads));
    std::string lastWarnings;
    for (size_t i = 0; i < std::size(loads); ++i) {
        testing::internal::CaptureStderr();
        loadImagePackBytes(packs[i].data(), packs[i].size(), "pic/p" + std::to_string(i) + ".tad", banks[i]);
        lastWarnings = testing::internal::GetCapturedStderr();
        EXPECT_EQ(decodedSlots(banks[i]), loads[i].decoded) << "pack " << i << ": " << lastWarnings;
    }
    EXPECT_NE(lastWarnings.find("pic/p2.tad: malformed image pack: image 0 needs more memory to decode than the " +
                                std::to_string(hold - 1) + " bytes left of the run's " +
                                std::to_string(imageBudget.bytes) +
                                "-byte picture budget; it and those after it are not decoded"),
              std::string::npos)
        << lastWarnings;
    resetAllRecords();
}

// The shipped pictures leave most of the budget free: were art to grow
// towards it, players' runs would start losing pictures.
TEST(ImageBudget, ShippedPacksUseLessThanAQuarterOfTheBudget)
{
    resetAllRecords();
    platform::setDirectoryOptions(std::string(GLOAMHALL_BUILD_DIR) + "/data", freshDirectory());
    for (const BankRow& row : bankTable)
        loadBankPack(*row.bank);
    platform::setDirectoryOptions("", "");
    const size_t bytes = storedTextureBytes();
    EXPECT_GT(bytes, 0u);
    EXPECT_LT(bytes, RunPictureBudget / 4) << bytes << " bytes of " << RunPictureBudget;
    resetAllRecords();
}

#ifndef __SANITIZE_ADDRESS__
// The address space limited to a little more than one picture's decode
// needs: the pictures that do not fit come back empty with a reason.
TEST(ImageBudget, DecodeThatRunsOutOfMemoryLeavesAnEmptySlot)
{
    const std::vector<uint8_t> large = bmpFile(4096, 4096, 0x204060);  // 64 MiB of RGBA, 64 MiB of ARGB
    const std::vector<platform::EncodedImage> images(3, platform::EncodedImage{large.data(), large.size()});
    size_t virtualKib = 0;
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmSize:", 0) == 0)
            virtualKib = std::stoul(line.substr(7));
    ASSERT_GT(virtualKib, 0u);
    rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_AS, &saved), 0);
    const rlimit tight{rlim_t(virtualKib + 100 * 1024) * 1024, saved.rlim_max};
    ASSERT_EQ(setrlimit(RLIMIT_AS, &tight), 0);
    std::vector<platform::DecodedImage> decoded;
    try {
        decoded = platform::decodeImages(images, size_t{1} << 30, 3);
    } catch (const std::bad_alloc&) {
        ADD_FAILURE() << "the decode let a failed allocation escape";
    }
    setrlimit(RLIMIT_AS, &saved);
    ASSERT_EQ(decoded.size(), images.size());
    size_t empty = 0;
    for (const platform::DecodedImage& image : decoded) {
        if (image.width > 0) {
            EXPECT_EQ(image.argb.size(), size_t(4096) * 4096);
            continue;
        }
        ++empty;
        ASSERT_NE(image.refusal, nullptr);
        EXPECT_NE(std::string(image.refusal).find("ut of memory"), std::string::npos) << image.refusal;
    }
    EXPECT_GT(empty, 0u);
}
#endif

}  // namespace

namespace {

// A close of the window asked for during a load stops it between pictures:
// the batch begins no picture once asked, and the sequence no pack.
TEST(LongLoads, CloseRequestStopsTheBatchBetweenPicturesAndTheSequenceBetweenPacks)
{
    const std::vector<uint8_t> square = bmpFile(8, 8, 0x112233);
    const std::vector<platform::EncodedImage> images(6, platform::EncodedImage{square.data(), square.size()});
    int asked = 0;
    const std::vector<platform::DecodedImage> decoded =
        platform::decodeImages(images, size_t{1} << 20, 1, [&asked] { return ++asked > 2; });
    ASSERT_EQ(decoded.size(), images.size());
    for (size_t i = 0; i < decoded.size(); ++i)
        EXPECT_EQ(decoded[i].width, i < 2 ? 8 : 0) << "image " << i;

    resetAllRecords();
    platform::setDirectoryOptions(std::string(GLOAMHALL_BUILD_DIR) + "/data", freshDirectory());
    platform::headless::holdCloseRequest(true);
    loadAllPacks();
    platform::headless::holdCloseRequest(false);
    platform::setDirectoryOptions("", "");
    EXPECT_EQ(storedTextureBytes(), 0u);
    EXPECT_EQ(currentScene, SceneBoot);
    resetAllRecords();
}

}  // namespace
