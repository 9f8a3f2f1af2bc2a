#include "gfx/image_pack.h"

#include "gfx/device.h"
#include "gfx/pack_format.h"
#include "gfx/sprite.h"
#include "platform/image_batch.h"
#include "platform/platform.h"

#include <string>
#include <vector>

ImageBudget imageBudget;

namespace {

// Four threads load the packs in under half the one-thread time; each more
// holds one more image half-decoded at once, which the memory peak feels.
constexpr unsigned PackDecodeThreads = 4;

// The load sequence's packs, read at the boot's start so that their images
// decode in the background while the logo shows; by row of the sequence, an
// empty one read again when its turn comes. Waits for the decode before its
// bytes go.
struct PacksAhead {
    std::vector<std::vector<uint8_t>> bytes;
    ~PacksAhead() { platform::dropDecodedAhead(); }
};

PacksAhead packsAhead;

// What the run's budget leaves for a load while packBytes of packs are held.
size_t budgetLeft(size_t packBytes)
{
    const size_t spent = storedTextureBytes() + imageBudget.refused + packBytes;
    return imageBudget.bytes > spent ? imageBudget.bytes - spent : 0;
}

}  // namespace

void startLoadingAhead()
{
    dropLoadingAhead();
    std::vector<platform::EncodedImage> images;
    const std::span<const BankRow> rows = loadSequenceBanks();
    packsAhead.bytes.resize(rows.size());
    size_t held = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        std::vector<uint8_t>& bytes = packsAhead.bytes[i];
        const size_t room = PacksReadAhead - held;
        if (!platform::readDataFile(rows[i].packPath, room + 1, bytes)) {
            bytes.clear();  // read again, and warned about, at its turn
            continue;
        }
        if (bytes.size() > room) {
            bytes = {};  // beyond the read-ahead: this pack and those after it are read at their turn
            break;
        }
        held += bytes.size();
        for (const PackEntry& entry : readPackLayout(bytes.data(), bytes.size()).images)
            images.push_back(platform::EncodedImage{bytes.data() + entry.offset, entry.length});
    }
    platform::decodeAhead(std::move(images), budgetLeft(held), PackDecodeThreads);
}

void loadSequencePack(const BankRow& row)
{
    const std::span<const BankRow> rows = loadSequenceBanks();
    const size_t index = size_t(&row - rows.data());
    if (index >= packsAhead.bytes.size() || packsAhead.bytes[index].empty())
        return loadImagePack(row.packPath, *row.bank);
    const std::vector<uint8_t>& bytes = packsAhead.bytes[index];
    loadImagePackBytes(bytes.data(), bytes.size(), platform::dataFilePath(row.packPath), *row.bank);
}

void dropLoadingAhead()
{
    platform::dropDecodedAhead();
    packsAhead.bytes.clear();
}

void loadImagePack(std::string_view gamePath, SpriteBank& bank)
{
    std::vector<uint8_t> bytes;
    platform::FileFailure failure;
    if (!platform::readDataFile(gamePath, PackBufferSize, bytes, &failure)) {
        platform::warn(platform::dataFilePath(gamePath) + ": image pack cannot be read (" + failure.reason +
                       "); its pictures stay empty");
        return;
    }
    loadImagePackBytes(bytes.data(), bytes.size(), platform::dataFilePath(gamePath), bank);
}

void loadImagePackBytes(const uint8_t* bytes, size_t size, std::string_view name, SpriteBank& bank)
{
    const PackLayout layout = readPackLayout(bytes, size);
    std::vector<platform::EncodedImage> encoded;
    for (const PackEntry& entry : layout.images)
        encoded.push_back(platform::EncodedImage{bytes + entry.offset, entry.length});
    // The batch decodes the images up to the first whose decode does not fit
    // in what is left: once the budget is spent nothing more is decoded.
    const size_t budget = budgetLeft(size);
    std::vector<platform::DecodedImage> decoded;
    if (budget > 0)
        decoded = platform::decodeImages(encoded, budget, PackDecodeThreads, platform::closeRequested);
    if (platform::closeRequested())
        return;  // the game is closing: what was not decoded does not matter
    std::string undecoded;  // the slots left empty, with the decoder's reason when it gave one
    std::string faults = layout.fault;
    for (size_t slot = 0; slot < decoded.size(); ++slot) {
        platform::DecodedImage& image = decoded[slot];
        // An image that does not decode leaves its slot empty.
        bank.textures[slot] =
            image.width > 0 ? storeTexture(Texture{image.width, image.height, std::move(image.argb)}) : nullptr;
        if (bank.textures[slot] == nullptr)
            imageBudget.refused += platform::budgetedBytes(encoded[slot]);
        if (layout.images[slot].length > 0 && bank.textures[slot] == nullptr)
            undecoded += (undecoded.empty() ? "" : ", ") + std::to_string(slot) +
                         (image.refusal != nullptr ? std::string(" (") + image.refusal + ")" : "");
    }
    if (decoded.size() < layout.images.size())
        faults += (faults.empty() ? "" : "; ") + std::string("image ") + std::to_string(decoded.size()) +
                  " needs more memory to decode than the " + std::to_string(budget) + " bytes left of the run's " +
                  std::to_string(imageBudget.bytes) + "-byte picture budget; it and those after it are not decoded";
    if (!undecoded.empty())
        faults += (faults.empty() ? "" : "; ") + std::string("image ") + undecoded + " cannot be decoded";
    if (!faults.empty())
        platform::warn(std::string(name) + ": malformed image pack: " + faults);
}

void loadBankPack(SpriteBank& bank)
{
    loadImagePack(bankRowOf(&bank)->packPath, bank);
}

std::span<const BankRow> loadSequenceBanks()
{
    return std::span<const BankRow>(bankTable).first(BankCount - 1);
}
