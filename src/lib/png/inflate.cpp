#include "lib/png/inflate.h"

#include <cstring>
#include <iterator>
#include <memory>

#include "lib/png/checksums.h"

namespace platform::png {

namespace {

// A decode table entry: bits 0-7 the code's length (the bits to consume),
// 8-11 the extra bits after it (lengths, distances) or a subtable's index
// bits, 12-15 flags, 16-31 the value: a literal byte, a base length or
// distance, or where a subtable starts.
constexpr uint32_t LiteralFlag = 1u << 12;
constexpr uint32_t EndFlag = 1u << 13;
constexpr uint32_t SubtableFlag = 1u << 14;
constexpr uint32_t InvalidFlag = 1u << 15;

constexpr unsigned MaxCodeLength = 15;
constexpr unsigned LitlenBits = 11;  // index bits of each main table
constexpr unsigned DistanceBits = 8;
constexpr unsigned CodeLengthBits = 7;
constexpr unsigned LitlenSymbols = 288;
constexpr unsigned DistanceSymbols = 32;

// The main table, then at most one subtable per symbol, each of at most
// 2^(15 - main bits) entries.
constexpr size_t LitlenCapacity = (size_t{1} << LitlenBits) + LitlenSymbols * (1u << (MaxCodeLength - LitlenBits));
constexpr size_t DistanceCapacity =
    (size_t{1} << DistanceBits) + DistanceSymbols * (1u << (MaxCodeLength - DistanceBits));

constexpr uint16_t lengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                     31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr uint8_t lengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr uint16_t distanceBase[30] = {1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,    65,    97,    129,
                                       193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr uint8_t distanceExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
constexpr uint8_t codeLengthOrder[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

constexpr uint32_t litlenEntry(unsigned symbol)
{
    if (symbol < 256)
        return symbol << 16 | LiteralFlag;
    if (symbol == 256)
        return EndFlag;
    if (symbol < 286)
        return uint32_t{lengthBase[symbol - 257]} << 16 | uint32_t{lengthExtra[symbol - 257]} << 8;
    return InvalidFlag;
}

constexpr uint32_t distanceEntry(unsigned symbol)
{
    return symbol < 30 ? uint32_t{distanceBase[symbol]} << 16 | uint32_t{distanceExtra[symbol]} << 8 : InvalidFlag;
}

constexpr uint32_t codeLengthEntry(unsigned symbol) { return symbol << 16; }

constexpr unsigned reversed(unsigned code, unsigned length)
{
    unsigned result = 0;
    for (unsigned i = 0; i < length; ++i, code >>= 1)
        result = result << 1 | (code & 1);
    return result;
}

// Fills table with the canonical Huffman code of these code lengths (each
// at most 15): codes of up to mainBits bits straight in the main table,
// longer ones through a subtable under their first mainBits bits. False for
// an over-subscribed code, or an incomplete one unless it has no code or,
// where oneCodeAllowed, a single one-bit code (a stream with one distance).
constexpr bool buildTable(const uint8_t* lengths, unsigned count, unsigned mainBits, uint32_t (*entryOf)(unsigned),
                bool oneCodeAllowed, uint32_t* table, size_t capacity)
{
    unsigned counts[MaxCodeLength + 1] = {};
    for (unsigned symbol = 0; symbol < count; ++symbol)
        ++counts[lengths[symbol]];
    counts[0] = 0;
    int unused = 1;
    unsigned longest = 0;
    for (unsigned length = 1; length <= MaxCodeLength; ++length) {
        unused = 2 * unused - int(counts[length]);
        if (unused < 0)
            return false;
        if (counts[length] != 0)
            longest = length;
    }
    if (unused > 0 && longest > (oneCodeAllowed ? 1u : 0u))
        return false;

    // The symbols in code order: by length, then by value.
    unsigned offsets[MaxCodeLength + 2] = {};
    for (unsigned length = 1; length <= MaxCodeLength; ++length)
        offsets[length + 1] = offsets[length] + counts[length];
    uint16_t sorted[LitlenSymbols];
    for (unsigned symbol = 0; symbol < count; ++symbol)
        if (lengths[symbol] != 0)
            sorted[offsets[lengths[symbol]]++] = uint16_t(symbol);

    // A complete code fills every entry; only an incomplete one leaves
    // some, which must then be refused when read.
    const size_t mainSize = size_t{1} << mainBits;
    if (unused > 0)
        for (size_t i = 0; i < mainSize; ++i)
            table[i] = InvalidFlag;
    size_t used = mainSize;
    unsigned openPrefix = ~0u, subBits = 0;
    size_t subStart = 0;
    unsigned code = 0, previousLength = 0;
    const unsigned codes = offsets[MaxCodeLength + 1];
    for (unsigned i = 0; i < codes; ++i) {
        const unsigned symbol = sorted[i], length = lengths[symbol];
        code <<= length - previousLength;
        previousLength = length;
        const unsigned bits = reversed(code++, length);  // streams hold codes first bit first
        const uint32_t entry = entryOf(symbol);
        if (length <= mainBits) {
            for (size_t at = bits; at < mainSize; at += size_t{1} << length)
                table[at] = entry | length;
            --counts[length];
            continue;
        }
        const unsigned prefix = bits & unsigned(mainSize - 1);
        if (prefix != openPrefix) {
            // As many index bits as the codes under this prefix need: the
            // codes left, shortest first, fill it.
            subBits = length - mainBits;
            int room = 1 << subBits;
            while (subBits + mainBits < longest) {
                room -= int(counts[subBits + mainBits]);
                if (room <= 0)
                    break;
                ++subBits;
                room <<= 1;
            }
            subStart = used;
            used += size_t{1} << subBits;
            if (used > capacity)
                return false;
            table[prefix] = uint32_t(subStart) << 16 | SubtableFlag | subBits << 8 | mainBits;
            openPrefix = prefix;
        }
        const unsigned subLength = length - mainBits;
        for (size_t at = bits >> mainBits; at < (size_t{1} << subBits); at += size_t{1} << subLength)
            table[subStart + at] = entry | subLength;
        --counts[length];
    }
    return true;
}

struct Tables {
    uint32_t litlen[LitlenCapacity];
    uint32_t distance[DistanceCapacity];
};

// The fixed code's tables, made by the compiler: they are read-only data,
// never built on a decode thread nor destroyed at exit.
constexpr Tables makeFixedTables()
{
    Tables made{};
    uint8_t lengths[LitlenSymbols] = {};
    for (unsigned symbol = 0; symbol < LitlenSymbols; ++symbol)
        lengths[symbol] = symbol < 144 ? 8 : symbol < 256 ? 9 : symbol < 280 ? 7 : 8;
    buildTable(lengths, LitlenSymbols, LitlenBits, litlenEntry, false, made.litlen, LitlenCapacity);
    for (unsigned symbol = 0; symbol < DistanceSymbols; ++symbol)
        lengths[symbol] = 5;
    buildTable(lengths, DistanceSymbols, DistanceBits, distanceEntry, false, made.distance, DistanceCapacity);
    return made;
}

constexpr Tables FixedTables = makeFixedTables();

uint64_t load64(const uint8_t* p)
{
    uint64_t value;
    std::memcpy(&value, p, sizeof value);
    return value;  // little-endian on every target we build for
}

void store64(uint8_t* p, uint64_t value) { std::memcpy(p, &value, sizeof value); }

// The input's bits, first bit lowest. Past the end of the input the buffer
// fills with zero bytes, which phantom counts: a stream that consumes one
// of them is cut short.
struct BitReader {
    const uint8_t* in;
    const uint8_t* end;
    uint64_t buffer = 0;
    unsigned count = 0;    // bits held; those above it are the next input bits or zeros
    unsigned phantom = 0;  // zero bytes held that are not in the input
};

// At least 56 bits: one unaligned load while 8 input bytes remain, byte by
// byte after.
inline void refill(BitReader& r)
{
    if (r.end - r.in >= 8) {
        r.buffer |= load64(r.in) << r.count;
        r.in += (63 - r.count) >> 3;
        r.count |= 56;
        return;
    }
    for (; r.count <= 56; r.count += 8) {
        if (r.in < r.end)
            r.buffer |= uint64_t{*r.in++} << r.count;
        else
            ++r.phantom;
    }
}

inline uint32_t peek(const BitReader& r, unsigned bits) { return uint32_t(r.buffer) & ((1u << bits) - 1); }

inline void consume(BitReader& r, unsigned bits)
{
    r.buffer >>= bits;
    r.count -= bits;
}

inline uint32_t take(BitReader& r, unsigned bits)
{
    const uint32_t value = peek(r, bits);
    consume(r, bits);
    return value;
}

inline bool cutShort(const BitReader& r) { return r.phantom * 8 > r.count; }

// The entry of a code whose main-table entry is known, its bits consumed.
inline uint32_t finishSymbol(BitReader& r, const uint32_t* table, unsigned mainBits, uint32_t entry)
{
    if (entry & SubtableFlag) {
        consume(r, mainBits);
        entry = table[(entry >> 16) + peek(r, (entry >> 8) & 15)];
    }
    consume(r, entry & 0xFF);
    return entry;
}

// The entry of the next code, its bits consumed.
inline uint32_t decodeSymbol(BitReader& r, const uint32_t* table, unsigned mainBits)
{
    return finishSymbol(r, table, mainBits, table[peek(r, mainBits)]);
}

struct Output {
    uint8_t* const start;
    uint8_t* at;
    uint8_t* const end;
};

const char* const CutShort = "the image data ends early";
const char* const TooLong = "the image data is longer than the picture";
const char* const BadCode = "bad Huffman code in the image data";
const char* const BadLengths = "bad Huffman code lengths in the image data";
const char* const FarCopy = "a copy in the image data reaches before its start";

// Room for a few literals or a longest match copied by whole words.
constexpr ptrdiff_t FastRoom = 258 + 32;

void copy16(uint8_t* to, const uint8_t* from)
{
    const uint64_t low = load64(from), high = load64(from + 8);
    store64(to, low);
    store64(to + 8, high);
}

// Copies length bytes from distance back by words, which may write up to
// 31 bytes past the copy. The first 32 bytes go without a test, since most
// copies are no longer: a loop's exit would be mispredicted on each. Closer
// than 8 bytes, each word repeats the distance's bytes and moves on by the
// distance.
inline void copyMatchByWords(uint8_t* at, size_t distance, size_t length)
{
    const uint8_t* from = at - distance;
    uint8_t* const stop = at + length;
    if (distance >= 16) {
        copy16(at, from);
        copy16(at + 16, from + 16);
        for (at += 32, from += 32; at < stop; at += 16, from += 16)
            copy16(at, from);
    } else if (distance >= 8) {
        for (int i = 0; i < 4; ++i)
            store64(at + 8 * i, load64(from + 8 * i));
        for (at += 32, from += 32; at < stop; at += 8, from += 8)
            store64(at, load64(from));
    } else if (distance == 1) {
        const uint64_t run = 0x0101010101010101u * *from;
        for (int i = 0; i < 4; ++i)
            store64(at + 8 * i, run);
        for (at += 32; at < stop; at += 8)
            store64(at, run);
    } else {
        do {
            store64(at, load64(from));
            at += distance;
            from += distance;
        } while (at < stop);
    }
}

// A match's length and distance after its length code's entry; the
// distance is 0 for an invalid distance code.
inline void decodeMatch(BitReader& r, const Tables& tables, uint32_t entry, size_t& length, size_t& distance)
{
    length = (entry >> 16) + take(r, (entry >> 8) & 15);
    entry = decodeSymbol(r, tables.distance, DistanceBits);
    distance = (entry & InvalidFlag) ? 0 : (entry >> 16) + take(r, (entry >> 8) & 15);
}

// While 16 input bytes and FastRoom output bytes remain: up to three
// literals per refill, copies by words and no check but the distance's.
// Each code's main-table entry is looked up before the refill, which only
// adds bits above the 11 or more the lookup reads, so the two overlap.
// Returns with the reader and out where it stopped: at the block's end
// (ended), at a fault (the error), or near an end of input or output.
const char* decodeFast(BitReader& reader, const Tables& tables, Output& output, bool& ended)
{
    BitReader r = reader;  // held in registers: the output's stores cannot change it
    uint8_t* at = output.at;
    const char* error = nullptr;
    refill(r);
    uint32_t entry = tables.litlen[peek(r, LitlenBits)];
    while (r.end - r.in >= 16 && output.end - at >= FastRoom) {
        refill(r);
        entry = finishSymbol(r, tables.litlen, LitlenBits, entry);
        if (entry & LiteralFlag) {
            // 41 bits or more are left: two more literals of the main
            // table, and the next code's lookup.
            *at++ = uint8_t(entry >> 16);
            entry = tables.litlen[peek(r, LitlenBits)];
            if ((entry & LiteralFlag) == 0)
                continue;
            consume(r, entry & 0xFF);
            *at++ = uint8_t(entry >> 16);
            entry = tables.litlen[peek(r, LitlenBits)];
            if ((entry & LiteralFlag) == 0)
                continue;
            consume(r, entry & 0xFF);
            *at++ = uint8_t(entry >> 16);
            entry = tables.litlen[peek(r, LitlenBits)];
            continue;
        }
        if (entry & (EndFlag | InvalidFlag)) {
            ended = (entry & EndFlag) != 0;
            error = ended ? nullptr : BadCode;
            break;
        }
        size_t length, distance;
        decodeMatch(r, tables, entry, length, distance);
        if (distance == 0) {
            error = BadCode;
            break;
        }
        if (distance > size_t(at - output.start)) {
            error = FarCopy;
            break;
        }
        refill(r);
        entry = tables.litlen[peek(r, LitlenBits)];
        copyMatchByWords(at, distance, length);
        at += length;
    }
    reader = r;
    output.at = at;
    return error;
}

// One block's codes up to its end code: fast while input and output have
// room, then every step checked.
const char* decodeBlock(BitReader& r, const Tables& tables, Output& out)
{
    bool ended = false;
    if (const char* error = decodeFast(r, tables, out, ended); error != nullptr || ended)
        return error;
    for (;;) {
        refill(r);
        const uint32_t entry = decodeSymbol(r, tables.litlen, LitlenBits);
        if (entry & LiteralFlag) {
            if (out.at == out.end)
                return TooLong;
            *out.at++ = uint8_t(entry >> 16);
            if (cutShort(r))
                return CutShort;
            continue;
        }
        if (entry & (EndFlag | InvalidFlag))
            return cutShort(r) ? CutShort : (entry & EndFlag) ? nullptr : BadCode;
        size_t length, distance;
        decodeMatch(r, tables, entry, length, distance);
        if (distance == 0)
            return BadCode;
        if (cutShort(r))
            return CutShort;
        if (distance > size_t(out.at - out.start))
            return FarCopy;
        if (length > size_t(out.end - out.at))
            return TooLong;
        const uint8_t* const from = out.at - distance;
        for (size_t i = 0; i < length; ++i)
            out.at[i] = from[i];
        out.at += length;
    }
}

// The input left behind what the buffer holds, from the next byte boundary.
const uint8_t* alignToByte(BitReader& r)
{
    consume(r, r.count & 7);
    const uint8_t* const at = r.in - (r.count / 8 - r.phantom);
    r.buffer = 0;
    r.count = 0;
    r.phantom = 0;
    return at;
}

const char* copyStoredBlock(BitReader& r, Output& out)
{
    if (cutShort(r))
        return CutShort;
    const uint8_t* at = alignToByte(r);
    if (r.end - at < 4)
        return CutShort;
    const size_t length = size_t{at[0]} | size_t{at[1]} << 8;
    if ((length ^ (size_t{at[2]} | size_t{at[3]} << 8)) != 0xFFFF)
        return "bad stored block length in the image data";
    at += 4;
    if (size_t(r.end - at) < length)
        return CutShort;
    if (size_t(out.end - out.at) < length)
        return TooLong;
    std::memcpy(out.at, at, length);
    out.at += length;
    r.in = at + length;
    return nullptr;
}

const char* readDynamicTables(BitReader& r, Tables& tables)
{
    refill(r);
    const unsigned litlenCount = take(r, 5) + 257;
    const unsigned distanceCount = take(r, 5) + 1;
    const unsigned codeLengthCount = take(r, 4) + 4;
    if (litlenCount > 286 || distanceCount > 30)
        return BadLengths;
    uint8_t codeLengthLengths[19] = {};
    for (unsigned i = 0; i < codeLengthCount; ++i) {
        refill(r);
        codeLengthLengths[codeLengthOrder[i]] = uint8_t(take(r, 3));
    }
    uint32_t codeLengthTable[1u << CodeLengthBits];
    if (!buildTable(codeLengthLengths, 19, CodeLengthBits, codeLengthEntry, false, codeLengthTable,
                    std::size(codeLengthTable)))
        return BadLengths;
    uint8_t lengths[286 + 30];
    const unsigned total = litlenCount + distanceCount;
    for (unsigned n = 0; n < total;) {
        refill(r);
        const uint32_t entry = decodeSymbol(r, codeLengthTable, CodeLengthBits);
        if (entry & InvalidFlag)
            return BadLengths;
        const unsigned symbol = entry >> 16;
        if (symbol < 16) {
            lengths[n++] = uint8_t(symbol);
            continue;
        }
        if (symbol == 16 && n == 0)
            return BadLengths;
        const uint8_t value = symbol == 16 ? lengths[n - 1] : 0;
        const unsigned repeat = symbol == 16 ? 3 + take(r, 2) : symbol == 17 ? 3 + take(r, 3) : 11 + take(r, 7);
        if (repeat > total - n)
            return BadLengths;
        std::memset(lengths + n, value, repeat);
        n += repeat;
    }
    if (cutShort(r))
        return CutShort;
    if (lengths[256] == 0 ||
        !buildTable(lengths, litlenCount, LitlenBits, litlenEntry, true, tables.litlen, LitlenCapacity) ||
        !buildTable(lengths + litlenCount, distanceCount, DistanceBits, distanceEntry, true, tables.distance,
                    DistanceCapacity))
        return BadLengths;
    return nullptr;
}

}  // namespace

InflateResult inflateZlib(const uint8_t* in, size_t inSize, uint8_t* out, size_t outSize, Checksums checksums)
{
    if (inSize < 2)
        return {CutShort, 0};
    // Deflate with a window of at most 32 KiB, a header that checks, no
    // preset dictionary.
    if ((in[0] & 15) != 8 || (in[0] >> 4) > 7 || (in[0] * 256u + in[1]) % 31 != 0 || (in[1] & 0x20) != 0)
        return {"bad zlib header on the image data", 0};
    BitReader r{in + 2, in + inSize};
    Output output{out, out, out + outSize};
    std::unique_ptr<Tables> dynamic;
    for (bool last = false; !last;) {
        refill(r);
        last = take(r, 1) != 0;
        const unsigned type = take(r, 2);
        const char* error = nullptr;
        if (type == 0) {
            error = copyStoredBlock(r, output);
        } else if (type == 1) {
            error = decodeBlock(r, FixedTables, output);
        } else if (type == 2) {
            if (!dynamic)
                dynamic = std::make_unique<Tables>();
            error = readDynamicTables(r, *dynamic);
            if (error == nullptr)
                error = decodeBlock(r, *dynamic, output);
        } else {
            error = "bad block type in the image data";
        }
        if (error != nullptr)
            return {error, size_t(output.at - out)};
    }
    const size_t written = size_t(output.at - out);
    const uint8_t* const trailer = alignToByte(r);
    if (r.end - trailer < 4)
        return {CutShort, written};
    const uint32_t stated = uint32_t{trailer[0]} << 24 | uint32_t{trailer[1]} << 16 | uint32_t{trailer[2]} << 8 | trailer[3];
    if (checksums == Checksums::Checked && adler32(1, out, written) != stated)
        return {"bad Adler-32 of the image data", written};
    return {nullptr, written};
}

}  // namespace platform::png
