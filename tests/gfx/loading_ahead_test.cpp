// The load sequence's pictures decoded in the background from the boot's
// start are the pictures the loading tick would decode itself, taken from
// there rather than decoded twice.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/boot.h"
#include "gfx/image_pack.h"
#include "gfx/sprite.h"
#include "platform/backend.h"
#include "platform/image_batch.h"
#include "shell/records.h"
#include "support/scenario.h"

namespace {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
    bool operator==(const Picture&) const = default;
};

// Every slot of every bank the load sequence fills.
std::vector<Picture> sequencePictures()
{
    std::vector<Picture> pictures;
    for (const BankRow& row : loadSequenceBanks())
        for (const Texture* texture : row.bank->textures)
            pictures.push_back(texture == nullptr ? Picture{}
                                                  : Picture{texture->width, texture->height, texture->pixels});
    return pictures;
}

std::vector<Picture> loadedPictures(bool ahead)
{
    resetAllRecords();
    platform::setDirectoryOptions(std::string(GLOAMHALL_BUILD_DIR) + "/data", freshDirectory());
    if (ahead)
        startLoadingAhead();
    const size_t takenBefore = platform::imagesTakenAhead();
    for (const BankRow& row : loadSequenceBanks())
        loadSequencePack(row);
    const size_t taken = platform::imagesTakenAhead() - takenBefore;
    std::vector<Picture> pictures = sequencePictures();
    size_t filled = 0;
    for (const Picture& picture : pictures)
        filled += picture.width > 0;
    EXPECT_GT(filled, 50u) << "the game's pictures did not load";
    EXPECT_EQ(taken, ahead ? filled : 0u) << (ahead ? "decoded again at the load" : "taken without a decode ahead");
    dropLoadingAhead();
    platform::setDirectoryOptions("", "");
    resetAllRecords();
    return pictures;
}

TEST(LoadingAhead, GivesThePicturesOfALoadWithoutIt)
{
    EXPECT_EQ(loadedPictures(true), loadedPictures(false));
}

}  // namespace
