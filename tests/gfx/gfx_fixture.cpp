#include "gfx/gfx_fixture.h"

#include <algorithm>

#include "gfx/pack_format.h"

const Texture* putTexture(SpriteBank& bank, int slot, int width, int height, std::vector<uint32_t> pixels)
{
    const Texture* texture = storeTexture(Texture{width, height, std::move(pixels)});
    bank.textures[slot] = texture;
    return texture;
}

Box changedBox(uint32_t cleared)
{
    Box box{BackBufferWidth, BackBufferHeight, 0, 0};
    for (int y = 0; y < BackBufferHeight; ++y)
        for (int x = 0; x < BackBufferWidth; ++x)
            if (pixelAt(x, y) != cleared)
                box = Box{std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                          std::max(box.bottom, y + 1)};
    return box.right == 0 ? Box{} : box;
}

static void putLittle(std::vector<uint8_t>& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

std::vector<uint8_t> bmpFile(int width, int height, uint32_t rgb)
{
    const int rowBytes = (width * 3 + 3) / 4 * 4;
    std::vector<uint8_t> out{'B', 'M'};
    putLittle(out, 54 + rowBytes * height, 4);
    putLittle(out, 0, 4);
    putLittle(out, 54, 4);
    putLittle(out, 40, 4);
    putLittle(out, width, 4);
    putLittle(out, height, 4);
    putLittle(out, 1, 2);
    putLittle(out, 24, 2);
    for (int i = 0; i < 6; ++i)
        putLittle(out, 0, 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            putLittle(out, rgb & 0xFFFFFF, 3);
        out.resize(out.size() + rowBytes - width * 3, 0);
    }
    return out;
}

std::vector<uint8_t> packFile(const std::vector<std::vector<uint8_t>>& images)
{
    std::vector<size_t> lengths;
    for (const std::vector<uint8_t>& image : images)
        lengths.push_back(image.size());
    const std::string header = packHeader(lengths);
    std::vector<uint8_t> bytes(header.begin(), header.end());
    for (const std::vector<uint8_t>& image : images)
        bytes.insert(bytes.end(), image.begin(), image.end());
    return bytes;
}
