// Image packs (.tad): a text header of image lengths, then the image files
// back to back. The boot scene's load sequence fills the eleven banks after
// the logo.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "gfx/pack_format.h"

struct BankRow;
struct SpriteBank;

constexpr size_t PackBufferSize = 134217728;  // at most this much of a pack is read
// The memory the pictures of a run may take: those held, those refused
// (each costs what it would have held, so refused work is bounded too), the
// pack being loaded and every buffer its decodes hold (platform::
// decodeImages). A few kilobytes of pictures must not exhaust memory; the
// game's twelve packs hold 58 MB of pictures, a ninth of it.
constexpr size_t RunPictureBudget = size_t{512} << 20;
// The packs of the load sequence read at the boot's start, to decode while
// the logo shows, are held to this many bytes together (the game's are
// 15 MB); a pack beyond it is read when its turn comes.
constexpr size_t PacksReadAhead = size_t{32} << 20;

// The budget the loads of this run draw on (tests lower it), and what the
// pictures refused so far took of it.
struct ImageBudget {
    size_t bytes = RunPictureBudget;
    size_t refused = 0;
};

extern ImageBudget imageBudget;

// Reads a pack by its game path and fills the bank's slots 0 to N - 1.
void loadImagePack(std::string_view gamePath, SpriteBank& bank);

// The same from bytes already in memory; name is used in warnings.
void loadImagePackBytes(const uint8_t* bytes, size_t size, std::string_view name, SpriteBank& bank);

// Reads the pack of one of the twelve banks into it.
void loadBankPack(SpriteBank& bank);

// The banks the load sequence fills, in its order: every one but the logo.
std::span<const BankRow> loadSequenceBanks();

// Reads the load sequence's packs and begins decoding their images in the
// background, all of them sharing the decoding threads.
void startLoadingAhead();
// Fills the bank of one row of loadSequenceBanks() as loadImagePack would,
// from the bytes read ahead and the images decoded ahead when there are any.
void loadSequencePack(const BankRow& row);
// Waits for the decode ahead and frees what it holds.
void dropLoadingAhead();
