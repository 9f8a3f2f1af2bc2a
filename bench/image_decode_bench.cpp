// Decoding every picture of the twelve packs with the game's decoder beside
// SDL_image, the decoder it replaced, on one and on four threads; and their
// image data inflated alone, by the game's inflater and by zlib. The packs
// come from the data folder named by $GLOAMHALL_DATA.
#include <benchmark/benchmark.h>

#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include "gfx/image_pack.h"
#include "gfx/pack_format.h"
#include "gfx/sprite.h"
#include "lib/png/inflate.h"
#include "platform/image_batch.h"
#include "platform/platform.h"
#include "support/sdl_image_decode.h"

namespace {

// Times two jobs over one set of encoded pictures: decoding each to an image, and inflating its
// compressed rows alone. Both runners read the packs before the timed loop and skip the benchmark
// if a pack cannot be read. runDecoder shares the pictures among threads through decodeAll, while
// runInflater first cuts each PNG down to its zlib stream and then works on one thread. The code
// under test comes in as a function pointer, so both sides of a comparison go through the same
// loop.
struct Pictures {
    // Owns the bytes that images points into, so a pack must not be changed or freed while its
    // images are in use.
    std::vector<std::vector<uint8_t>> packs;
    std::vector<platform::EncodedImage> images;
};

bool readPictures(Pictures& pictures)
{
    pictures.packs.resize(bankTable.size());
    for (size_t i = 0; i < bankTable.size(); ++i) {
        if (!platform::readDataFile(bankTable[i].packPath, PackBufferSize, pictures.packs[i]))
            return false;
        const std::vector<uint8_t>& pack = pictures.packs[i];
        for (const PackEntry& entry : readPackLayout(pack.data(), pack.size()).images)
            pictures.images.push_back(platform::EncodedImage{pack.data() + entry.offset, entry.length});
    }
    return true;
}

using Decoder = bool (*)(const uint8_t*, size_t, platform::DecodedImage&);

// Every picture once, the threads taking the next one in turn.
void decodeAll(const std::vector<platform::EncodedImage>& images, unsigned threads, Decoder decode)
{
    // Each increment gives an index to exactly one thread, so a slow picture holds up only the
    // thread decoding it.
    std::atomic<size_t> next{0};
    const auto decodeInTurn = [&] {
        for (size_t i = next++; i < images.size(); i = next++) {
            platform::DecodedImage image;
            benchmark::DoNotOptimize(decode(images[i].bytes, images[i].size, image));
        }
    };
    std::vector<std::thread> helpers;
    // Counts from 1 because the calling thread takes a share too: 4 threads start 3 helpers, and 1
    // starts none.
    for (unsigned i = 1; i < threads; ++i)
        helpers.emplace_back(decodeInTurn);
    decodeInTurn();
    // The helpers refer to next and to the parameters, so all must have ended before this returns.
    for (std::thread& helper : helpers)
        helper.join();
}

void runDecoder(benchmark::State& state, Decoder decode)
{
    Pictures pictures;
    if (!readPictures(pictures)) {
        state.SkipWithError("the packs did not load: set GLOAMHALL_DATA to the data folder");
        return;
    }
    for (auto _ : state)
        decodeAll(pictures.images, unsigned(state.range(0)), decode);
    state.counters["pictures"] = double(pictures.images.size());
}

void BM_GameDecoder(benchmark::State& state) { runDecoder(state, platform::decodeImage); }
void BM_SdlImage(benchmark::State& state) { runDecoder(state, decodeWithSdlImage); }

// One picture's zlib stream, its IDAT chunks joined, and the size its rows
// inflate to.
struct ImageData {
    std::vector<uint8_t> stream;
    size_t inflatedSize = 0;
};

uint32_t bigEndian32(const uint8_t* p) { return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3]; }

// The shipped pictures are sound PNGs: no check but the chunk walk's end.
ImageData imageDataOf(const platform::EncodedImage& image)
{
    ImageData data;
    // Skips the 8-byte signature. A chunk has a 4-byte length, a 4-byte type, its data and a
    // 4-byte CRC, so even an empty one takes 12 bytes.
    for (size_t at = 8; at + 12 <= image.size;) {
        const uint8_t* chunk = image.bytes + at;
        const uint32_t length = bigEndian32(chunk);
        if (std::memcmp(chunk + 4, "IHDR", 4) == 0) {
            // Samples a pixel by colour type: 6 is RGBA, 2 RGB, 4 grey with alpha; grey and
            // palette pictures have one.
            const size_t channels = chunk[17] == 6 ? 4 : chunk[17] == 2 ? 3 : chunk[17] == 4 ? 2 : 1;
            // Each row has a filter byte before its samples: 960 by 540 RGBA at 8 bits gives 540 *
            // (1 + 3840) = 2074140.
            data.inflatedSize = size_t(bigEndian32(chunk + 12)) * (1 + bigEndian32(chunk + 8) * channels * chunk[16] / 8);
        }
        // A PNG may cut its zlib stream at any byte, so the parts inflate only once joined in file
        // order.
        if (std::memcmp(chunk + 4, "IDAT", 4) == 0)
            data.stream.insert(data.stream.end(), chunk + 8, chunk + 8 + length);
        at += 12 + length;
    }
    return data;
}

using Inflater = bool (*)(const ImageData&, uint8_t* out);

bool inflateWithGame(const ImageData& data, uint8_t* out)
{
    const platform::png::InflateResult result =
        platform::png::inflateZlib(data.stream.data(), data.stream.size(), out, data.inflatedSize);
    return result.error == nullptr && result.written == data.inflatedSize;
}

bool inflateWithZlib(const ImageData& data, uint8_t* out)
{
    // uncompress reads the room in out from size and leaves the bytes written there, so it is set
    // anew for each call.
    uLongf size = uLongf(data.inflatedSize);
    // Z_OK alone would also pass a stream that ends early, hence the test of size.
    return uncompress(out, &size, data.stream.data(), uLong(data.stream.size())) == Z_OK && size == data.inflatedSize;
}

// Every picture's image data inflated into one reused buffer.
void runInflater(benchmark::State& state, Inflater inflater)
{
    Pictures pictures;
    if (!readPictures(pictures)) {
        state.SkipWithError("the packs did not load: set GLOAMHALL_DATA to the data folder");
        return;
    }
    std::vector<ImageData> all;
    size_t largest = 0, total = 0;
    for (const platform::EncodedImage& image : pictures.images) {
        all.push_back(imageDataOf(image));
        largest = std::max(largest, all.back().inflatedSize);
        total += all.back().inflatedSize;
    }
    // Room for the largest picture serves them all and keeps allocation out of the figure.
    std::vector<uint8_t> out(largest);
    for (auto _ : state)
        for (const ImageData& data : all)
            if (!inflater(data, out.data()))
                state.SkipWithError("a picture's image data did not inflate");
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(total));
}

void BM_InflateGame(benchmark::State& state) { runInflater(state, inflateWithGame); }
void BM_InflateZlib(benchmark::State& state) { runInflater(state, inflateWithZlib); }

BENCHMARK(BM_InflateGame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InflateZlib)->Unit(benchmark::kMillisecond);
// Wall time decides: by default the library goes by the calling thread's CPU time, which leaves
// out the helpers' work.
BENCHMARK(BM_GameDecoder)->ArgName("threads")->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SdlImage)->ArgName("threads")->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
