/*
 * Writes a single-colour PNG in memory without a compression library. makeSolidPng lays out the
 * raw rows, zlibStored wraps them uncompressed, and putChunk frames each part with its length and
 * checksum. The output depends only on the arguments, so equal calls give equal bytes.
 */
#include "tools/fake-server/PngPicture.h"

#include <algorithm>
#include <array>

namespace fakeserver {

namespace {

// Starts at from, so putChunk can leave out the length field, which the PNG checksum does not
// cover. The table is built once, on first use.
std::uint32_t crc32(const std::string& data, std::size_t from) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = from; i < data.size(); ++i) {
        c = table[(c ^ static_cast<unsigned char>(data[i])) & 0xFF] ^ (c >> 8);
    }
    return c ^ 0xFFFFFFFFu;
}

// Most significant byte first, as PNG requires: 258 becomes 0, 0, 1, 2. For a pixel this puts red
// in the top byte of rgba and alpha in the lowest.
void putU32(std::string& out, std::uint32_t v) {
    out += static_cast<char>((v >> 24) & 0xFF);
    out += static_cast<char>((v >> 16) & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
    out += static_cast<char>(v & 0xFF);
}

void putChunk(std::string& png, const char* type, const std::string& data) {
    putU32(png, static_cast<std::uint32_t>(data.size()));
    const std::size_t typeAt = png.size();
    png.append(type, 4);
    png += data;
    putU32(png, crc32(png, typeAt));
}

// zlib stream made of stored (uncompressed) deflate blocks.
std::string zlibStored(const std::string& raw) {
    std::string out;
    out += static_cast<char>(0x78);
    out += static_cast<char>(0x01);
    std::size_t pos = 0;
    // Runs at least once, so empty input still yields the final block that the format needs.
    do {
        // A stored block's length field has 16 bits. The largest picture has 256 rows of 1025
        // bytes, 262400 in all, which makes four full blocks and one of 260.
        const std::size_t len = std::min<std::size_t>(raw.size() - pos, 65535);
        const bool final = pos + len == raw.size();
        out += static_cast<char>(final ? 1 : 0);
        out += static_cast<char>(len & 0xFF);
        out += static_cast<char>((len >> 8) & 0xFF);
        // The length is repeated with its bits inverted, and decoders reject a block where the two
        // disagree.
        out += static_cast<char>(~len & 0xFF);
        out += static_cast<char>((~len >> 8) & 0xFF);
        out.append(raw, pos, len);
        pos += len;
    } while (pos < raw.size());
    // Adler-32 over the uncompressed bytes, which ends a zlib stream.
    std::uint32_t a = 1, b = 0;
    for (const char c : raw) {
        a = (a + static_cast<unsigned char>(c)) % 65521;
        b = (b + a) % 65521;
    }
    putU32(out, (b << 16) | a);
    return out;
}

}  // namespace

std::string makeSolidPng(int width, int height, std::uint32_t rgba) {
    // Zero and negative sizes become 1 and larger ones 256, so the size arithmetic below cannot
    // overflow.
    width = std::clamp(width, 1, 256);
    height = std::clamp(height, 1, 256);
    std::string png("\x89PNG\r\n\x1a\n", 8);

    std::string ihdr;
    putU32(ihdr, static_cast<std::uint32_t>(width));
    putU32(ihdr, static_cast<std::uint32_t>(height));
    ihdr += static_cast<char>(8);  // bit depth
    ihdr += static_cast<char>(6);  // colour type RGBA
    ihdr += std::string(3, '\0');  // deflate, adaptive filtering, no interlace
    putChunk(png, "IHDR", ihdr);

    std::string rows;
    rows.reserve(static_cast<std::size_t>(height) * (1 + 4 * width));
    for (int y = 0; y < height; ++y) {
        rows += '\0';  // filter "none"
        for (int x = 0; x < width; ++x) putU32(rows, rgba);
    }
    putChunk(png, "IDAT", zlibStored(rows));
    putChunk(png, "IEND", std::string());
    return png;
}

}  // namespace fakeserver
