// A JPEG's segments walked before stb_image decodes it: stb_image trusts
// the tables a scan names to have been defined, spends a pass over the
// coefficients on every progressive scan and makes any missing code data
// up, so all three are settled here, from the markers and the scans'
// lengths alone, in one pass over the bytes.
#include <algorithm>

#include "lib/formats/format_bytes.h"
#include "lib/formats/formats.h"

namespace platform::formats {

namespace {

// Checks the order and bounds of a JPEG's segments without decoding coefficients.
// checkJpegStructure steps from marker to marker and hands each frame, table or scan segment to
// its reader, which returns nullptr or the reason for refusal. The readers share this record: the
// frame notes which tables its components use, table segments mark slots as defined, and each scan
// is checked against what has been recorded so far. After the walk, the total of scan bytes is
// compared with the frame's block count.
struct FrameTables {
    bool frameSeen = false, progressive = false;
    int components = 0;
    uint8_t componentIds[4] = {};
    uint8_t quantisation[4] = {};  // the table each component uses
    bool quantisationDefined[4] = {};
    bool huffmanDefined[2][4] = {};  // DC, AC
    int scans = 0;
    uint64_t fewestBlocks = 0;  // of the component with the fewest 8 by 8 blocks
    uint64_t entropyBytes = 0;  // of every scan
};

const char* readFrame(const uint8_t* body, size_t length, uint8_t marker, FrameTables& tables)
{
    // Markers 0xC4, 0xC8 and 0xCC never arrive here, since the caller filters them out. What
    // passes these two tests is 0xC0, 0xC1 or 0xC2.
    if (marker == 0xC3 || (marker >= 0xC5 && marker <= 0xC7))
        return "a lossless or hierarchical JPEG; only baseline and progressive ones are decoded";
    if (marker >= 0xC9)
        return "an arithmetic-coded JPEG; only Huffman-coded ones are decoded";
    if (tables.frameSeen)
        return "a JPEG with more than one frame";
    // The fixed part is 6 bytes: sample precision, height and width of two bytes each, and the
    // component count. Three more bytes follow per component.
    if (length < 6 || body[0] != 8)
        return length < 6 ? "a JPEG frame header cut short" : "a JPEG of other than 8-bit samples";
    const int components = body[5];
    if ((components != 1 && components != 3 && components != 4) || length < size_t(6 + 3 * components))
        return "a JPEG with other than 1, 3 or 4 components";
    int largestH = 1, largestV = 1;
    for (int i = 0; i < components; ++i) {
        const uint8_t* component = body + 6 + 3 * i;
        const int h = component[1] >> 4, v = component[1] & 15;
        // Table numbers above 3 are refused because readScanHeader uses them to index
        // quantisationDefined. The lower bound of 1 keeps the remainders below from dividing by
        // zero.
        if (h < 1 || h > 4 || v < 1 || v > 4 || component[2] > 3)
            return "a JPEG component with a bad sampling factor or table";
        largestH = std::max(largestH, h);
        largestV = std::max(largestV, v);
        tables.componentIds[i] = component[0];
        tables.quantisation[i] = component[2];
    }
    // A second loop is needed because the largest factors are known only after all components are
    // read. Factors 4 and 2 pass; 4 and 3 are refused, since 4 % 3 is 1.
    for (int i = 0; i < components; ++i) {
        const uint8_t sampling = body[6 + 3 * i + 1];
        if (largestH % (sampling >> 4) != 0 || largestV % (sampling & 15) != 0)
            return "a JPEG whose sampling factors do not divide the largest";
    }
    tables.frameSeen = true;
    tables.progressive = marker == 0xC2;
    tables.components = components;
    const uint64_t height = bigEndian(body + 1, 2), width = bigEndian(body + 3, 2);
    for (int i = 0; i < components; ++i) {
        const uint8_t sampling = body[6 + 3 * i + 1];
        // The component's own size, rounded up, and then its blocks, rounded up again. At width 17
        // with sampling 1 against a largest of 2, across is (17 + 1) / 2 = 9 samples, which takes
        // 2 blocks.
        const uint64_t across = (width * (sampling >> 4) + largestH - 1) / largestH;
        const uint64_t down = (height * (sampling & 15) + largestV - 1) / largestV;
        const uint64_t blocks = (across + 7) / 8 * ((down + 7) / 8);
        // Keeping the smallest component makes the final length test a lower bound that holds
        // whichever component is considered.
        tables.fewestBlocks = i == 0 ? blocks : std::min(tables.fewestBlocks, blocks);
    }
    return nullptr;
}

const char* readHuffmanTables(const uint8_t* body, size_t length, FrameTables& tables)
{
    // One segment may hold several tables back to back. Each is a class and slot byte, 16 counts
    // of codes by length, then one byte per code, so its size is known only after adding up the
    // counts.
    for (size_t at = 0; at < length;) {
        if (length - at < 17 || (body[at] >> 4) > 1 || (body[at] & 15) > 3)
            return "a bad JPEG Huffman table";
        size_t codes = 0;
        for (int i = 1; i <= 16; ++i)
            codes += body[at + i];
        // The earlier test ensured 17 bytes remain, so the subtraction cannot wrap.
        if (codes > 256 || length - at - 17 < codes)
            return "a bad JPEG Huffman table";
        // The high half of the byte is the class, 0 for DC and 1 for AC, as in the first index of
        // huffmanDefined. A later table may reuse a slot, which simply stays defined.
        tables.huffmanDefined[body[at] >> 4][body[at] & 15] = true;
        at += 17 + codes;
    }
    return nullptr;
}

const char* readQuantisationTables(const uint8_t* body, size_t length, FrameTables& tables)
{
    for (size_t at = 0; at < length;) {
        // The high half gives the entry size: 64 entries of one byte, or of two when it is 1.
        // Larger values are refused on the next line.
        const size_t tableBytes = (body[at] >> 4) == 0 ? 64 : 128;
        if ((body[at] >> 4) > 1 || (body[at] & 15) > 3 || length - at - 1 < tableBytes)
            return "a bad JPEG quantisation table";
        tables.quantisationDefined[body[at] & 15] = true;
        at += 1 + tableBytes;
    }
    return nullptr;
}

const char* readScanHeader(const uint8_t* body, size_t length, FrameTables& tables)
{
    if (!tables.frameSeen)
        return "a JPEG scan before its frame header";
    // The count rises before the test, so scan 100 is accepted and scan 101 refused. The message
    // spells out the number, so it has to change together with MaxJpegScans.
    if (++tables.scans > MaxJpegScans)
        return "a JPEG of more than 100 scans";
    const int count = length > 0 ? body[0] : 0;
    // A scan header is the count, two bytes per component and three closing bytes, hence 4 + 2 *
    // count. An empty body gives a count of 0 and is refused here.
    if (count < 1 || count > tables.components || length < size_t(4 + 2 * count))
        return "a bad JPEG scan header";
    const uint8_t start = body[1 + 2 * count], end = body[2 + 2 * count];
    // Outside progressive mode a scan codes whole blocks and needs both kinds of table. A
    // progressive scan covers only coefficients start to end: 0 to 0 needs just DC, and 1 to 5
    // just AC.
    const bool needsDc = !tables.progressive || start == 0, needsAc = !tables.progressive || end > 0;
    for (int i = 0; i < count; ++i) {
        const uint8_t id = body[1 + 2 * i], selectors = body[2 + 2 * i];
        int component = 0;
        while (component < tables.components && tables.componentIds[component] != id)
            ++component;
        if (component == tables.components)
            return "a JPEG scan of a component the frame lacks";
        // The range test comes first, as the selectors index arrays of four slots.
        if ((selectors >> 4) > 3 || (selectors & 15) > 3 ||
            (needsDc && !tables.huffmanDefined[0][selectors >> 4]) ||
            (needsAc && !tables.huffmanDefined[1][selectors & 15]))
            return "a JPEG scan whose Huffman table is not defined";
        // Checked at the scan and not at the frame, because a table may be defined between the
        // two.
        if (!tables.quantisationDefined[tables.quantisation[component]])
            return "a JPEG scan whose quantisation table is not defined";
    }
    return nullptr;
}

// The entropy-coded bytes after a scan header: up to a marker other than a
// stuffed zero or a restart.
size_t skipEntropyCoded(const uint8_t* bytes, size_t size, size_t at)
{
    while (at + 1 < size) {
        // 0xFF followed by 0 is a data byte, and 0xD0 to 0xD7 are restarts inside the scan. For a
        // doubled 0xFF the walk moves on one byte, so the last 0xFF before the marker code is the
        // one returned.
        if (bytes[at] == 0xFF && bytes[at + 1] != 0 && (bytes[at + 1] < 0xD0 || bytes[at + 1] > 0xD7) &&
            bytes[at + 1] != 0xFF)
            return at;
        ++at;
    }
    // With no marker found, the walk in checkJpegStructure stops with ended still false, and the
    // file is refused as cut off.
    return size;
}

}  // namespace

const char* checkJpegStructure(const uint8_t* bytes, size_t size)
{
    FrameTables tables;
    // The first two bytes are skipped without being looked at, so the caller must already have
    // recognised the file as a JPEG.
    size_t at = 2;  // after the start of image
    bool ended = false;
    while (!ended && at + 2 <= size) {
        if (bytes[at] != 0xFF)
            return "a JPEG with bytes between its segments";
        const uint8_t marker = bytes[at + 1];
        if (marker == 0xFF) {  // fill
            ++at;
            continue;
        }
        ended = marker == 0xD9;
        if (ended)
            continue;
        // Restart and start-of-image markers stand alone. Reading a length after them would take
        // the next marker's bytes for a size.
        if (marker >= 0xD0 && marker <= 0xD8) {
            at += 2;
            continue;
        }
        // The stated length includes its own two bytes, so less than 2 is impossible and would
        // make the subtraction below wrap. Testing for 4 remaining bytes first keeps the length
        // read in bounds.
        if (size - at < 4 || bigEndian(bytes + at + 2, 2) < 2 || bigEndian(bytes + at + 2, 2) > size - at - 2)
            return "a JPEG segment runs past the end of the file";
        const uint8_t* body = bytes + at + 4;
        const size_t length = bigEndian(bytes + at + 2, 2) - 2;
        const char* why = nullptr;
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC)
            why = readFrame(body, length, marker, tables);
        else if (marker == 0xC4)
            why = readHuffmanTables(body, length, tables);
        else if (marker == 0xDB)
            why = readQuantisationTables(body, length, tables);
        else if (marker == 0xDA)
            why = readScanHeader(body, length, tables);
        if (why != nullptr)
            return why;
        // Two bytes of marker, two of length field and the body. After a scan header this is where
        // its coded data starts.
        at += 2 + length + 2;
        if (marker == 0xDA) {
            const size_t scanStart = at;
            at = skipEntropyCoded(bytes, size, at);
            // Stuffed zeros and restart markers are counted too, so the total can only be too
            // generous, and the final test errs towards accepting.
            tables.entropyBytes += at - scanStart;
        }
    }
    if (tables.scans == 0)
        return "a JPEG without a scan";
    // stb_image would make the rest of a cut file grey, and decode a few
    // bytes into millions of pixels: every block of a component takes at
    // least one bit of its scans' codes (its DC code).
    if (!ended)
        return "the JPEG file ends before its end marker";
    // A grey 800 by 600 picture has 100 * 75 = 7500 blocks, so its scans need at least 938 bytes:
    // 937 give only 7496 bits.
    if (tables.entropyBytes * 8 < tables.fewestBlocks)
        return "a JPEG whose scans are too short to code each of its blocks";
    return nullptr;
}

}  // namespace platform::formats
