// Small generated fixtures for the sound and settings tests: RIFF WAVE bytes
// and a temporary folder serving as both data and save directory.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

struct TestChunk {
    std::string id;
    std::vector<uint8_t> body;
    int64_t declaredSize = -1;  // -1: the body's size
};

inline void appendU16(std::vector<uint8_t>& out, uint32_t value)
{
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

inline void appendU32(std::vector<uint8_t>& out, uint32_t value)
{
    appendU16(out, value & 0xFFFF);
    appendU16(out, value >> 16);
}

// A 16-byte format chunk body.
inline std::vector<uint8_t> formatBody(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits,
                                       int64_t averageRate = -1, int32_t blockAlign = -1)
{
    uint16_t align = blockAlign >= 0 ? static_cast<uint16_t>(blockAlign) : static_cast<uint16_t>(channels * bits / 8);
    std::vector<uint8_t> body;
    appendU16(body, tag);
    appendU16(body, channels);
    appendU32(body, rate);
    appendU32(body, averageRate >= 0 ? static_cast<uint32_t>(averageRate) : rate * align);
    appendU16(body, align);
    appendU16(body, bits);
    return body;
}

// A RIFF WAVE file of the chunks in order, each padded to an even size.
inline std::vector<uint8_t> waveFile(const std::vector<TestChunk>& chunks, int64_t riffSize = -1)
{
    std::vector<uint8_t> form = {'W', 'A', 'V', 'E'};
    for (const TestChunk& chunk : chunks) {
        form.insert(form.end(), chunk.id.begin(), chunk.id.end());
        appendU32(form, static_cast<uint32_t>(chunk.declaredSize >= 0 ? chunk.declaredSize : chunk.body.size()));
        form.insert(form.end(), chunk.body.begin(), chunk.body.end());
        if (chunk.body.size() % 2 == 1)
            form.push_back(0);
    }
    std::vector<uint8_t> file = {'R', 'I', 'F', 'F'};
    appendU32(file, static_cast<uint32_t>(riffSize >= 0 ? riffSize : form.size()));
    file.insert(file.end(), form.begin(), form.end());
    return file;
}

// 16-bit mono PCM of the given samples.
inline std::vector<uint8_t> pcm16(const std::vector<int16_t>& samples)
{
    std::vector<uint8_t> bytes;
    for (int16_t sample : samples)
        appendU16(bytes, static_cast<uint16_t>(sample));
    return bytes;
}

inline std::vector<uint8_t> monoWave(uint32_t rate, const std::vector<int16_t>& samples)
{
    return waveFile({{"fmt ", formatBody(1, 1, rate, 16)}, {"data", pcm16(samples)}});
}

// A fresh folder under the system's temporary folder, removed at the end.
struct TemporaryFolder {
    std::filesystem::path path;

    explicit TemporaryFolder(const std::string& name)
    {
        path = std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~TemporaryFolder() { std::filesystem::remove_all(path); }

    void write(const std::string& relative, const std::vector<uint8_t>& bytes) const
    {
        std::filesystem::path file = path / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream out(file, std::ios::binary);  // by the path itself: UTF-16 on Windows
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
};
