// tadpack: writes, lists and extracts .tad image packs.
//
//   tadpack create OUT.tad IMAGE...   images in slot order (PNGs refiltered, refilter.h)
//   tadpack list PACK                 slot, bytes, format, width x height
//   tadpack extract PACK DIR          DIR/000.png, DIR/001.jpg, ...
#include "gfx/pack_format.h"
#include "lib/image/image_info.h"
#include "tools/tadpack/refilter.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

namespace {

// Replaces whatever bytes held. An empty file counts as read and leaves the vector empty.
bool readFile(const std::string& path, std::vector<uint8_t>& bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// Writes beside the target and renames, so a failed run leaves no half file.
bool writeFile(const std::string& path, const std::vector<std::string_view>& parts)
{
    const std::string temporary = path + ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        for (std::string_view part : parts)
            out.write(part.data(), static_cast<std::streamsize>(part.size()));
        // Closing flushes what is still buffered, so the test after it also catches a write that
        // fails only then. It also has to happen before the rename below.
        out.close();
        if (!out) {
            std::remove(temporary.c_str());
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    return !error;
}

// A view, not a copy: it holds only while the vector lives and is not resized. A length past the
// end is cut to what is there, and the default takes everything from offset on.
std::string_view asText(const std::vector<uint8_t>& bytes, size_t offset = 0, size_t length = std::string::npos)
{
    std::string_view all(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return all.substr(offset, length);
}

int create(const std::string& out, const std::vector<std::string>& inputs)
{
    // Every image stays in memory until the pack is written, because the parts passed to writeFile
    // merely point at them. With no inputs the pack is just the header for zero images.
    std::vector<std::vector<uint8_t>> images(inputs.size());
    std::vector<size_t> lengths;
    for (size_t i = 0; i < inputs.size(); ++i) {
        platform::ImageInfo info;
        if (!readFile(inputs[i], images[i])) {
            std::cerr << "tadpack: cannot read " << inputs[i] << "\n";
            return 1;
        }
        if (!platform::readImageInfo(images[i].data(), images[i].size(), info)) {
            std::cerr << "tadpack: " << inputs[i] << " is not a PNG, JPEG, BMP or GIF image\n";
            return 1;
        }
        // Must come before the length is noted, as refiltering can change the size and the header
        // has to describe the bytes that follow it. What doesn't decode as a PNG comes back
        // unchanged.
        images[i] = refilteredPng(images[i]);
        lengths.push_back(images[i].size());
    }
    const std::string header = packHeader(lengths);
    std::vector<std::string_view> parts{header};
    for (const std::vector<uint8_t>& image : images)
        parts.push_back(asText(image));
    if (!writeFile(out, parts)) {
        std::cerr << "tadpack: cannot write " << out << "\n";
        return 1;
    }
    return 0;
}

// Reads a pack and reports its fault, if any, on standard error.
bool openPack(const std::string& path, std::vector<uint8_t>& bytes, PackLayout& layout)
{
    if (!readFile(path, bytes)) {
        std::cerr << "tadpack: cannot read " << path << "\n";
        return false;
    }
    layout = readPackLayout(bytes.data(), bytes.size());
    // A faulty layout still returns true, so callers can go through the entries that were found;
    // they look at layout.fault again for their exit status. False means the file could not be
    // read at all.
    if (!layout.fault.empty())
        std::cerr << "tadpack: " << path << ": " << layout.fault << "\n";
    return true;
}

const char* extensionOf(const char* format)
{
    // Made a string so that the comparisons below look at the characters rather than at pointers.
    const std::string name = format;
    if (name == "PNG")
        return ".png";
    if (name == "JPEG")
        return ".jpg";
    if (name == "BMP")
        return ".bmp";
    if (name == "GIF")
        return ".gif";
    return ".bin";
}

int list(const std::string& path)
{
    std::vector<uint8_t> bytes;
    PackLayout layout;
    if (!openPack(path, bytes, layout))
        return 1;
    std::cout << path << ": " << layout.count << " images\n";
    for (size_t slot = 0; slot < layout.images.size(); ++slot) {
        const PackEntry& entry = layout.images[slot];
        platform::ImageInfo info;
        const bool known = platform::readImageInfo(bytes.data() + entry.offset, entry.length, info);
        // Slot, length and format are padded into columns. A slot of length 0 is labelled empty
        // without consulting info.
        std::printf("%3zu %10zu %-7s", slot, entry.length, entry.length == 0 ? "empty" : info.format);
        if (known)
            std::printf(" %dx%d", info.width, info.height);
        std::printf("\n");
    }
    // A pack with a fault has had its entries printed by now, but still ends with status 1.
    return layout.fault.empty() ? 0 : 1;
}

int extract(const std::string& path, const std::string& dir)
{
    std::vector<uint8_t> bytes;
    PackLayout layout;
    if (!openPack(path, bytes, layout))
        return 1;
    std::error_code error;
    // The error code keeps this call from throwing and is not looked at; a directory that could
    // not be made shows up as a failed write below.
    std::filesystem::create_directories(dir, error);
    for (size_t slot = 0; slot < layout.images.size(); ++slot) {
        const PackEntry& entry = layout.images[slot];
        // Empty slots are passed over without renumbering the rest: with slots 0 and 2 filled by
        // PNGs, the files are 000.png and 002.png.
        if (entry.length == 0)
            continue;
        platform::ImageInfo info;
        platform::readImageInfo(bytes.data() + entry.offset, entry.length, info);
        char name[24];
        // Three digits is a minimum, so slot 1000 becomes "1000". The buffer has room for the 20
        // digits of the largest 64-bit number.
        std::snprintf(name, sizeof name, "%03zu", slot);
        const std::string out = (std::filesystem::path(dir) / name).string() + extensionOf(info.format);
        // The first failed write ends the run; files from earlier slots stay in the directory.
        if (!writeFile(out, {asText(bytes, entry.offset, entry.length)})) {
            std::cerr << "tadpack: cannot write " << out << "\n";
            return 1;
        }
    }
    return layout.fault.empty() ? 0 : 1;
}

int usage()
{
    std::cerr << "usage: tadpack create OUT.tad IMAGE...\n"
                 "       tadpack list PACK\n"
                 "       tadpack extract PACK DIR\n";
    // Status 2 sets a wrong command line apart from the 1 that failed work returns.
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    // The output name is enough here, so create without images is accepted, whereas list and
    // extract need their exact number of arguments.
    if (args.size() >= 2 && args[0] == "create")
        return create(args[1], std::vector<std::string>(args.begin() + 2, args.end()));
    if (args.size() == 2 && args[0] == "list")
        return list(args[1]);
    if (args.size() == 3 && args[0] == "extract")
        return extract(args[1], args[2]);
    return usage();
}
