/*
 * Serialises a mono buffer as a 16-bit PCM WAVE file: the 44-byte header and all samples are built
 * little-endian in one string, then written in a single call, and the stream state after writing
 * is returned.
 */
#include "wavefile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

namespace synth {

namespace {
void put16(std::string& out, std::uint16_t v)
{
    out.push_back(static_cast<char>(v & 0xff));
    out.push_back(static_cast<char>(v >> 8));
}
void put32(std::string& out, std::uint32_t v)
{
    put16(out, static_cast<std::uint16_t>(v & 0xffff));
    put16(out, static_cast<std::uint16_t>(v >> 16));
}
}  // namespace

bool writeWave(const std::string& path, const Buf& samples)
{
    constexpr std::uint16_t kChannels = 1, kBits = 16;
    constexpr std::uint16_t kBlockAlign = kChannels * kBits / 8;
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * kBlockAlign);

    std::string out;
    out.reserve(44 + dataBytes + 1);
    out += "RIFF";
    // The RIFF size counts everything after this field: 36 header bytes plus the data.
    put32(out, 4 + 8 + 16 + 8 + dataBytes + (dataBytes & 1));
    out += "WAVE";
    out += "fmt ";
    put32(out, 16);
    put16(out, 1);  // linear PCM
    put16(out, kChannels);
    put32(out, kRate);
    put32(out, kRate * kBlockAlign);
    put16(out, kBlockAlign);
    put16(out, kBits);
    out += "data";
    put32(out, dataBytes);
    for (float s : samples) {
        // Samples are clamped to ±1 and scaled by 32767, so -1 becomes -32767 and 0.5 rounds to
        // 16384.
        const double v = std::clamp(static_cast<double>(s), -1.0, 1.0) * 32767.0;
        // Going through int16_t stores negative values as two's-complement bytes.
        put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(v))));
    }
    if (dataBytes & 1)
        out.push_back('\0');

    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(out.data(), static_cast<std::streamsize>(out.size()));
    return static_cast<bool>(f);
}

}  // namespace synth
