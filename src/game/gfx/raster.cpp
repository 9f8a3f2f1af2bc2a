#include "gfx/raster.h"

#include "gfx/device_state.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// The pixel range whose centres lie in [from, to): left and top edges in,
// right and bottom edges out. Clipped to [0, limit).
struct Span {
    int first = 0;
    int end = 0;
};

Span coveredSpan(float a, float b, int limit)
{
    const double low = std::min(a, b);
    const double high = std::max(a, b);
    Span span;
    span.first = static_cast<int>(std::clamp(std::ceil(low), 0.0, double(limit)));
    span.end = static_cast<int>(std::clamp(std::ceil(high), 0.0, double(limit)));
    return span;
}

// floor() without the library call the baseline instruction set makes of it.
inline int64_t floorToInteger(double value)
{
    const int64_t truncated = static_cast<int64_t>(value);
    return truncated - (value < double(truncated) ? 1 : 0);
}

// Texel index for a coordinate at a pixel centre, nearest texel.
inline int64_t texelIndex(double fromEdge, double extent, float t0, float t1, int size)
{
    const double t = t0 + fromEdge / extent * (double(t1) - t0);
    return floorToInteger(t * size);
}

inline int mirrored(int64_t index, int size)
{
    // Most quads sample inside the picture or, mirrored, inside its first
    // mirror image: no remainders needed.
    if (index >= 0 && index < size)
        return static_cast<int>(index);
    if (index < 0 && index >= -int64_t{size})
        return static_cast<int>(-index - 1);
    const int64_t period = 2 * int64_t{size};
    int64_t folded = ((index % period) + period) % period;
    return static_cast<int>(folded < size ? folded : period - 1 - folded);
}

inline int wrapped(int64_t index, int size)
{
    if (index >= 0 && index < size)
        return static_cast<int>(index);
    return static_cast<int>(((index % size) + size) % size);
}

// Texel times vertex colour, per channel.
inline uint32_t modulate(uint32_t texel, uint32_t colour)
{
    if (colour == 0xFFFFFFFFu)
        return texel;
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8)
        out |= div255(((texel >> shift) & 0xFF) * ((colour >> shift) & 0xFF)) << shift;
    return out;
}

// A stretch of pixels whose texels follow one another in the texture row.
struct TexelRun {
    int x = 0;       // first pixel
    int texel = 0;   // its texel column
    int length = 0;
};

// Splits the span into runs of consecutive texels; empty when there are so
// many that sampling texel by texel is cheaper.
std::vector<TexelRun> texelRuns(const uint32_t* texelColumn, Span columns)
{
    constexpr size_t MaxRuns = 16;
    std::vector<TexelRun> runs;
    for (int x = columns.first; x < columns.end; ++x) {
        if (!runs.empty() && texelColumn[x] == texelColumn[x - 1] + 1) {
            ++runs.back().length;
            continue;
        }
        if (runs.size() == MaxRuns)
            return {};
        runs.push_back(TexelRun{x, int(texelColumn[x]), 1});
    }
    return runs;
}

// The texel of each covered pixel along one axis of a quad, for the last few
// quad edges met on that axis: the game draws the same places frame after
// frame, so the divisions behind them are mostly done once.
struct TexelMap {
    uint32_t key[4] = {};  // the bits of the two edges and two texture coordinates
    int size = 0;          // texels along the axis; 0: an empty entry
    Span span;
    std::vector<uint32_t> texel;  // by pixel, within span
    std::vector<TexelRun> runs;   // columns only: the texel runs, empty when too many
};

struct TexelMaps {
    std::array<TexelMap, 8> maps;
    size_t next = 0;  // the entry to replace
};

TexelMaps columnMaps, rowMaps;

// Mirrored texels for columns (u), wrapped ones for rows (v).
const TexelMap& texelMap(TexelMaps& cache, float from, float to, float t0, float t1, int size, Span span, bool columns)
{
    // The floats' bits (memcpy: the browser build's C++ library has no std::bit_cast).
    const float values[4] = {from, to, t0, t1};
    uint32_t key[4];
    std::memcpy(key, values, sizeof key);
    for (const TexelMap& map : cache.maps)
        if (map.size == size && std::equal(key, key + 4, map.key))
            return map;
    TexelMap& map = cache.maps[cache.next];
    cache.next = (cache.next + 1) % cache.maps.size();
    std::copy(key, key + 4, map.key);
    map.size = size;
    map.span = span;
    map.texel.assign(size_t(span.end), 0);
    for (int p = span.first; p < span.end; ++p) {
        const int64_t index = texelIndex(p - double(from), double(to) - from, t0, t1, size);
        map.texel[size_t(p)] = uint32_t(columns ? mirrored(index, size) : wrapped(index, size));
    }
    map.runs = columns ? texelRuns(map.texel.data(), span) : std::vector<TexelRun>{};
    return map;
}

void blendSpan(uint32_t* dst, const uint32_t* src, int count, uint32_t vertexAlpha, BlendMode mode, bool opaque)
{
    if (opaque && vertexAlpha == 255 && mode == BlendMode::InvSrcAlpha)
        copyRow(dst, src, count);
    else if (mode == BlendMode::DestAlpha)
        blendRowDestAlpha(dst, src, count, vertexAlpha);
    else
        blendRow(dst, src, count, vertexAlpha, opaque);
}

// A one-colour picture: every covered pixel blends the same colour, wherever
// its texel lies.
void drawSolid(uint32_t colour, Span columns, Span rows, uint32_t vertexAlpha, bool opaque)
{
    uint32_t* pixels = backBufferPixels();
    for (int y = rows.first; y < rows.end; ++y) {
        uint32_t* target = pixels + size_t(y) * BackBufferWidth + columns.first;
        if (opaque && vertexAlpha == 255)
            std::fill(target, target + (columns.end - columns.first), colour);
        else
            blendSolidRow(target, colour, columns.end - columns.first, vertexAlpha, opaque);
    }
}

}  // namespace

bool backBufferSized() { return gfxDevice.backBuffer.size() == size_t{BackBufferWidth} * BackBufferHeight; }

uint32_t* backBufferPixels()
{
    if (!backBufferSized())
        gfxDevice.backBuffer.assign(size_t{BackBufferWidth} * BackBufferHeight, 0xFF000000u);
    return gfxDevice.backBuffer.data();
}

void clearBackBuffer()
{
    uint32_t* pixels = backBufferPixels();
    std::fill(pixels, pixels + size_t{BackBufferWidth} * BackBufferHeight, 0xFF000000u);
}

namespace {

// The pixels a quad covers and how its texels blend; draws is false when it
// draws nothing at all.
struct QuadLanding {
    bool draws = false;
    Span columns, rows;
    bool white = false;  // the vertex colour is white (with any alpha)
    uint32_t vertexAlpha = 0;
    bool opaque = false;  // white over an opaque texture
};

QuadLanding landingOf(const std::array<QuadVertex, 4>& quad, const Texture& texture)
{
    QuadLanding landing;
    const float x0 = quad[0].x, x1 = quad[1].x, y0 = quad[0].y, y1 = quad[2].y;
    // Exactly one side reversed turns the strip counter-clockwise: culled.
    if ((x1 < x0) != (y1 < y0) || x0 == x1 || y0 == y1)
        return landing;
    if (texture.width <= 0 || texture.height <= 0 ||
        texture.pixels.size() < size_t(texture.width) * size_t(texture.height))
        return landing;
    const uint32_t colour = quad[0].diffuse;
    if ((colour >> 24) == 0)
        return landing;
    landing.columns = coveredSpan(x0, x1, BackBufferWidth);
    landing.rows = coveredSpan(y0, y1, BackBufferHeight);
    if (landing.columns.first >= landing.columns.end || landing.rows.first >= landing.rows.end)
        return landing;
    // The game's quads are white with one alpha: the texels blend straight from
    // the texture. Any other colour is modulated texel by texel first.
    landing.white = (colour & 0x00FFFFFFu) == 0x00FFFFFFu;
    landing.vertexAlpha = landing.white ? colour >> 24 : 255;
    landing.opaque = landing.white && texture.opaque;
    landing.draws = true;
    return landing;
}

}  // namespace

bool quadCoversBackBuffer(const std::array<QuadVertex, 4>& quad, const Texture& texture, BlendMode mode)
{
    const QuadLanding landing = landingOf(quad, texture);
    return landing.draws && landing.opaque && landing.vertexAlpha == 255 && mode == BlendMode::InvSrcAlpha &&
           landing.columns.first == 0 && landing.columns.end == BackBufferWidth && landing.rows.first == 0 &&
           landing.rows.end == BackBufferHeight;
}

void rasteriseQuadNow(const std::array<QuadVertex, 4>& quad, const Texture& texture, BlendMode mode)
{
    const QuadLanding landing = landingOf(quad, texture);
    if (!landing.draws)
        return;
    const QuadVertex& topLeft = quad[0];
    const float x0 = topLeft.x, x1 = quad[1].x, y0 = topLeft.y, y1 = quad[2].y;
    const uint32_t colour = topLeft.diffuse;
    const Span columns = landing.columns, rows = landing.rows;
    const bool white = landing.white;
    const uint32_t vertexAlpha = landing.vertexAlpha;
    const bool opaque = landing.opaque;
    if (white && texture.solid && mode == BlendMode::InvSrcAlpha) {
        drawSolid(texture.pixels.front(), columns, rows, vertexAlpha, opaque);
        return;
    }
    const TexelMap& columnMap = texelMap(columnMaps, x0, x1, topLeft.u, quad[1].u, texture.width, columns, true);
    const TexelMap& rowMap = texelMap(rowMaps, y0, y1, topLeft.v, quad[2].v, texture.height, rows, false);
    const uint32_t* texelColumn = columnMap.texel.data();
    const std::vector<TexelRun> noRuns;
    const std::vector<TexelRun>& runs = white ? columnMap.runs : noRuns;
    uint32_t source[BackBufferWidth];
    int gatheredRow = -1;  // the texel row source holds
    uint32_t* pixels = backBufferPixels();
    for (int y = rows.first; y < rows.end; ++y) {
        const int texelRow = int(rowMap.texel[size_t(y)]);
        const uint32_t* row = texture.pixels.data() + size_t(texelRow) * texture.width;
        uint32_t* target = pixels + size_t(y) * BackBufferWidth;
        if (!runs.empty()) {
            for (const TexelRun& run : runs)
                blendSpan(target + run.x, row + run.texel, run.length, vertexAlpha, mode, opaque);
            continue;
        }
        // A picture stretched upward repeats its texel rows: gather each once.
        if (texelRow != gatheredRow)
            for (int x = columns.first; x < columns.end; ++x)
                source[x] = white ? row[texelColumn[x]] : modulate(row[texelColumn[x]], colour);
        gatheredRow = texelRow;
        blendSpan(target + columns.first, source + columns.first, columns.end - columns.first, vertexAlpha, mode,
                  opaque);
    }
}
