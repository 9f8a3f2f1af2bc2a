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
// Decoding stops once a pack's pictures hold more pixels than this (512 MiB
// of ARGB): a few bytes of header must not exhaust memory. The game's
// largest pack holds about 4 million.
constexpr size_t PackPixelBudget = size_t{1} << 27;

// Reads a pack by its game path and fills the bank's slots 0 to N - 1.
void loadImagePack(std::string_view gamePath, SpriteBank& bank);

// The same from bytes already in memory; name is used in warnings.
void loadImagePackBytes(const uint8_t* bytes, size_t size, std::string_view name, SpriteBank& bank);

// Reads the pack of one of the twelve banks into it.
void loadBankPack(SpriteBank& bank);

// The banks the load sequence fills, in its order: every one but the logo.
std::span<const BankRow> loadSequenceBanks();
