// One 960 by 540 picture of the game (cg.tad's first close-up) in every
// format a pack may hold, decoded on one thread by the game's decoder, by
// stb_image as it comes (all its readers, its SIMD paths, none of the
// game's checks) and by ImageMagick's convert to raw RGBA (a process a
// decode; ImageMagickStart is the same for a 1 by 1 picture of the format,
// its start-up). The packs come from $GLOAMHALL_DATA; the files are made
// with ImageMagick and jpegtran in a temporary folder.
#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "gfx/image_pack.h"
#include "gfx/pack_format.h"
#include "platform/platform.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
#include <stb/stb_image.h>

namespace {

// Compares decoders on one picture written out in many formats. At static initialisation a lambda
// registers the benchmarks for each row of the formats table. The first benchmark to ask picture
// for a file makes madeFiles write the whole set, full-size and 1 by 1, by running outside
// commands; after that the folder and the bytes read from it are kept in statics. The two
// in-process decoders work on those bytes in memory, while the ImageMagick cases start a command
// on the file itself in each iteration.
struct Format {
    const char* name;     // the file's name, whose extension tells convert the format
    const char* options;  // convert's, or a pipe from convert's JPEG
    // False leaves out the StbImage case for this format; the other cases are registered all the
    // same.
    bool stbReads;
};

const Format formats[] = {
    {"baseline.jpg", "-quality 90", true},
    {"progressive.jpg", "-quality 90 -interlace Plane", true},
    {"restarts.jpg", "| jpegtran -restart 1", true},
    {"true-colour-24.bmp", "-type TrueColor BMP3:", true},
    {"alpha-32.bmp", "-alpha set BMP:", true},
    {"rle8.bmp", "-colors 256 -type Palette -compress RLE BMP3:", false},
    {"true-colour-32-rle.tga", "-alpha set -compress RLE", true},
    {"colour-mapped.tga", "-colors 256 -type Palette -compress None", true},
    {"argb.dds", "-alpha set -define dds:compression=none -define dds:mipmaps=0", false},
    {"dxt1.dds", "-define dds:compression=dxt1 -define dds:mipmaps=0", false},
    {"dxt5.dds", "-alpha set -define dds:compression=dxt5 -define dds:mipmaps=0", false},
    {"binary.ppm", "", true},
    {"text.ppm", "-compress None", false},
    {"binary.pfm", "", false},
    {"rle.hdr", "", true},
};

bool run(const std::string& command)
{
    // The parentheses make one group of the command, so the redirection silences every part of a
    // pipe and not only its last.
    const int status = std::system(("( " + command + " ) >/dev/null 2>&1").c_str());
    // system returns a wait status, not an exit code: a command ended by a signal has no exit code
    // and counts as failed.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::vector<uint8_t> readFile(const std::string& path)
{
    // A file that cannot be opened gives an empty vector, which picture takes as missing.
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A folder removed at exit.
struct MadeFolder {
    std::string path;
    ~MadeFolder()
    {
        if (!path.empty())
            std::filesystem::remove_all(path);
    }
};

// The picture in every format, made once: the files' folder, or empty.
const std::string& madeFiles()
{
    // A failure is kept as well: the lambda does not run again, and later calls get the same empty
    // string at once.
    static const MadeFolder folder{[] {
        std::vector<uint8_t> pack;
        if (!platform::readDataFile("pic\\cg.tad", PackBufferSize, pack))
            return std::string();
        const PackLayout layout = readPackLayout(pack.data(), pack.size());
        platform::DecodedImage picture;
        // The test for an empty list has to come first, since images[0] is read right after it.
        if (layout.images.empty() ||
            !platform::decodeImage(pack.data() + layout.images[0].offset, layout.images[0].length, picture))
            return std::string();
        // The process id keeps the folders of two runs at the same time apart.
        const std::string dir =
            (std::filesystem::temp_directory_path() / ("gloamhall-formats-bench-" + std::to_string(getpid()))).string();
        std::filesystem::create_directories(dir);
        if (!platform::writePng(dir + "/source.png", picture.argb.data(), picture.width, picture.height) ||
            !run("convert '" + dir + "/source.png' -resize 1x1! '" + dir + "/tiny.png'"))
            return std::string();
        // One failed conversion gives up the whole set, so a folder is returned only when every
        // format was made in both sizes.
        for (const Format& format : formats)
            for (const char* size : {"source", "tiny"}) {
                const std::string options = format.options, in = dir + "/" + size + ".png";
                const std::string out = dir + "/" + size + "-" + format.name;
                // A leading bar means that convert writes a JPEG to its output and the command
                // after the bar turns it into the final file.
                const bool piped = options.starts_with("|");
                // A trailing colon marks a format prefix, which convert needs joined to the
                // output's name. "-type TrueColor BMP3:" is split at its last space into "-type
                // TrueColor " and "BMP3:", and the output becomes
                // 'BMP3:<folder>/source-true-colour-24.bmp'.
                const bool prefixed = !options.empty() && options.back() == ':';
                const std::string spaced = prefixed ? options.substr(0, options.rfind(' ') + 1) : options + " ";
                const std::string prefix = prefixed ? options.substr(options.rfind(' ') + 1) : "";
                if (!run(piped ? "convert '" + in + "' -quality 90 JPEG:- " + options + " > '" + out + "'"
                               : "convert '" + in + "' " + spaced + "'" + prefix + out + "'"))
                    return std::string();
            }
        return dir;
    }()};
    return folder.path;
}

// Gives the format's full-size file, read at the first request and kept for later ones. On null
// the state is already marked as skipped, and the caller has only to return.
const std::vector<uint8_t>* picture(benchmark::State& state, size_t index)
{
    static std::vector<std::vector<uint8_t>> files(std::size(formats));
    // Making and reading the files happens here, before the caller's timed loop.
    if (files[index].empty() && !madeFiles().empty())
        files[index] = readFile(madeFiles() + "/source-" + formats[index].name);
    if (files[index].empty()) {
        state.SkipWithError("no picture: set GLOAMHALL_DATA to the data folder; convert and jpegtran are needed");
        return nullptr;
    }
    return &files[index];
}

void BM_GameDecoder(benchmark::State& state, size_t format)
{
    const std::vector<uint8_t>* file = picture(state, format);
    if (file == nullptr)
        return;
    for (auto _ : state) {
        platform::DecodedImage image;
        if (!platform::decodeImage(file->data(), file->size(), image)) {
            // Reports the decoder's own reason for refusing when it gave one.
            state.SkipWithError(image.refusal != nullptr ? image.refusal : "refused");
            return;
        }
        benchmark::DoNotOptimize(image.argb.data());
    }
    state.counters["bytes"] = double(file->size());
}

void BM_StbImage(benchmark::State& state, size_t format)
{
    const std::vector<uint8_t>* file = picture(state, format);
    if (file == nullptr)
        return;
    for (auto _ : state) {
        int width = 0, height = 0, channels = 0;
        // The last argument asks for four channels whatever the file holds; channels still
        // receives the file's own count.
        stbi_uc* rgba = stbi_load_from_memory(file->data(), int(file->size()), &width, &height, &channels, 4);
        if (rgba == nullptr) {
            state.SkipWithError(stbi_failure_reason());
            return;
        }
        benchmark::DoNotOptimize(rgba);
        // stb_image allocates the pixels on each call, so they are freed inside the loop, and both
        // costs are timed.
        stbi_image_free(rgba);
    }
}

void imageMagick(benchmark::State& state, size_t format, const char* size)
{
    // Called for its side effect: it makes sure the files exist. The bytes themselves are not
    // used, as convert reads the file.
    if (picture(state, format) == nullptr)
        return;
    // Raw output to /dev/null leaves out the cost of encoding a result or writing it to disk.
    const std::string command =
        "convert '" + madeFiles() + "/" + size + "-" + formats[format].name + "' -depth 8 RGBA:/dev/null";
    for (auto _ : state)
        if (!run(command)) {
            state.SkipWithError("convert failed");
            return;
        }
}

void BM_ImageMagick(benchmark::State& state, size_t format) { imageMagick(state, format, "source"); }
void BM_ImageMagickStart(benchmark::State& state, size_t format) { imageMagick(state, format, "tiny"); }

// The bool exists only so that the lambda runs before main, when the list of benchmarks must
// already be filled.
const bool registered = [] {
    for (size_t index = 0; index < std::size(formats); ++index) {
        const Format& format = formats[index];
        benchmark::RegisterBenchmark((std::string("GameDecoder/") + format.name).c_str(), BM_GameDecoder, index)
            ->Unit(benchmark::kMillisecond);
        if (format.stbReads)
            benchmark::RegisterBenchmark((std::string("StbImage/") + format.name).c_str(), BM_StbImage, index)
                ->Unit(benchmark::kMillisecond);
        // The count is set outright because the library would otherwise go by this process's CPU
        // time, which hardly grows while a child process does the work.
        benchmark::RegisterBenchmark((std::string("ImageMagick/") + format.name).c_str(), BM_ImageMagick, index)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(10);
        benchmark::RegisterBenchmark((std::string("ImageMagickStart/") + format.name).c_str(), BM_ImageMagickStart,
                                     index)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(10);
    }
    return true;
}();

}  // namespace
