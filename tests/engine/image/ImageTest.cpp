/*
 * Feeds encoded PNG and JPEG bytes to the image decoder and compares what comes out with known
 * pixels. A table of small pictures, encoded on the fly, checks that each PNG layout in it ends up
 * as four bytes per pixel, with the top row first. Further tests check that the format comes from
 * the content, that broken or oversized input leaves an empty image and one log line, and that a
 * failed load wipes an earlier success. Fixture encoders produce the valid inputs, while a local
 * helper assembles headers with chosen dimensions.
 */
#include "engine/image/Image.h"

#include "engine/base/Log.h"
#include "engine/io/FileSystem.h"
#include "engine/fixtures/ImageWriter.h"
#include "tools/testsupport/ScratchFolder.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <random>

namespace {

using engine::Image;
using engine::Rgba;

// The expected list must hold width times height entries, because the test indexes it by y * width
// + x without checking its length.
struct DecodeCase {
    const char* label;
    testsupport::PngLayout layout;
    bool hasAlpha;
    std::vector<Rgba> expected;  // row-major, row 0 at the top
};

std::vector<DecodeCase> decodeCases() {
    std::vector<DecodeCase> cases;
    {
        testsupport::PngLayout s;
        s.width = 2;
        s.height = 2;
        s.colorType = PNG_COLOR_TYPE_PALETTE;
        s.palette = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {10, 20, 30}};
        s.trnsAlpha = {255, 128, 0};  // the fourth entry stays opaque
        // Each byte is a palette index. The alphas pair with entries 0 to 2, so index 1 becomes
        // green with alpha 128, and index 3 has no alpha of its own and gets 255.
        s.rows = {0, 1, 2, 3};
        cases.push_back({"palette with transparency", s, true,
                         {{255, 0, 0, 255}, {0, 255, 0, 128}, {0, 0, 255, 0}, {10, 20, 30, 255}}});
    }
    {
        testsupport::PngLayout s;
        s.width = 2;
        s.height = 1;
        s.colorType = PNG_COLOR_TYPE_GRAY;
        s.rows = {0, 200};
        cases.push_back({"grey", s, false, {{0, 0, 0, 255}, {200, 200, 200, 255}}});
    }
    {
        testsupport::PngLayout s;  // 4-bit grey: 0x0 and 0xF -> 0 and 255, 0x8 -> 136
        s.width = 3;
        s.height = 1;
        s.colorType = PNG_COLOR_TYPE_GRAY;
        s.bitDepth = 4;
        // Two samples share a byte, high half first: 0x0F holds 0 and 15, and 0x80 holds 8
        // followed by padding that fills the row. Widening to 8 bits multiplies by 17, hence 8 *
        // 17 = 136.
        s.rows = {0x0F, 0x80};
        cases.push_back({"grey 4-bit", s, false, {{0, 0, 0, 255}, {255, 255, 255, 255}, {136, 136, 136, 255}}});
    }
    {
        testsupport::PngLayout s;
        s.width = 2;
        s.height = 1;
        s.colorType = PNG_COLOR_TYPE_GRAY;
        s.rows = {50, 60};
        s.greyTrns = true;
        // The key makes one grey level transparent: 60 matches and gets alpha 0, while 50 stays
        // opaque. The image must report alpha even though its colour type has no alpha channel.
        s.trnsColor.gray = 60;
        cases.push_back({"grey with a transparent key", s, true, {{50, 50, 50, 255}, {60, 60, 60, 0}}});
    }
    {
        testsupport::PngLayout s;
        s.width = 2;
        s.height = 1;
        s.colorType = PNG_COLOR_TYPE_GRAY_ALPHA;
        s.rows = {10, 20, 30, 40};
        cases.push_back({"grey with alpha", s, true, {{10, 10, 10, 20}, {30, 30, 30, 40}}});
    }
    {
        testsupport::PngLayout s;
        s.width = 1;
        s.height = 2;
        s.colorType = PNG_COLOR_TYPE_RGB;
        s.rows = {1, 2, 3, 4, 5, 6};
        cases.push_back({"RGB, two rows keep their order", s, false, {{1, 2, 3, 255}, {4, 5, 6, 255}}});
    }
    {
        testsupport::PngLayout s;
        s.width = 2;
        s.height = 1;
        s.colorType = PNG_COLOR_TYPE_RGBA;
        s.rows = {1, 2, 3, 4, 250, 251, 252, 0};
        cases.push_back({"RGBA", s, true, {{1, 2, 3, 4}, {250, 251, 252, 0}}});
    }
    {
        testsupport::PngLayout s;  // 16-bit samples keep their high byte
        s.width = 1;
        s.height = 1;
        s.colorType = PNG_COLOR_TYPE_RGBA;
        s.bitDepth = 16;
        // Samples are big-endian pairs. 0x12AB must give 0x12; scaling with rounding would give
        // 0x13, so this value tells the two conversions apart.
        s.rows = {0x12, 0xAB, 0x80, 0x00, 0xFF, 0xFF, 0x7F, 0xFF};
        cases.push_back({"RGBA 16-bit", s, true, {{0x12, 0x80, 0xFF, 0x7F}}});
    }
    {
        testsupport::PngLayout s;  // Adam7 needs a picture big enough for every pass
        s.width = 9;
        s.height = 9;
        s.colorType = PNG_COLOR_TYPE_RGB;
        s.interlaced = true;
        std::vector<Rgba> expected;
        // Every pixel gets its own colour, so one placed wrongly by an interlace pass shows up.
        // The largest values are 160, 200 and 64, which fit a byte without wrapping.
        for (int y = 0; y < 9; ++y) {
            for (int x = 0; x < 9; ++x) {
                const uint8_t r = static_cast<uint8_t>(x * 20), g = static_cast<uint8_t>(y * 25),
                              b = static_cast<uint8_t>(x * y);
                s.rows.insert(s.rows.end(), {r, g, b});
                expected.push_back({r, g, b, 255});
            }
        }
        cases.push_back({"interlaced RGB", s, false, expected});
    }
    return cases;
}

TEST(Image, DecodesEveryPngLayoutToRgba) {
    for (const DecodeCase& c : decodeCases()) {
        SCOPED_TRACE(c.label);
        const std::string png = testsupport::encodePng(c.layout);
        // Checked first so that a failing encoder isn't mistaken for a decoding fault.
        ASSERT_FALSE(png.empty());
        Image image;
        ASSERT_TRUE(image.initWithData(reinterpret_cast<const unsigned char*>(png.data()), png.size()));
        EXPECT_EQ(image.getFormat(), Image::Format::Png);
        // The size checks are fatal because the loops below use these dimensions to index both the
        // pixels and the expected list.
        ASSERT_EQ(image.getWidth(), c.layout.width);
        ASSERT_EQ(image.getHeight(), c.layout.height);
        EXPECT_EQ(image.hasAlpha(), c.hasAlpha);
        ASSERT_EQ(image.getData().size(), static_cast<size_t>(c.layout.width * c.layout.height * 4));
        for (int y = 0; y < c.layout.height; ++y) {
            for (int x = 0; x < c.layout.width; ++x) {
                const Rgba want = c.expected[static_cast<size_t>(y * c.layout.width + x)];
                const Rgba got = image.getPixel(x, y);
                EXPECT_TRUE(got == want) << "pixel " << x << "," << y << " got " << int(got.r) << " " << int(got.g)
                                         << " " << int(got.b) << " " << int(got.a);
            }
        }
    }
}

TEST(Image, DecodesJpegBySignatureWhateverTheFileName) {
    std::vector<uint8_t> rgb;
    // Adds three bytes for each of the 128 pixels, all the same colour, so that compression
    // changes the values very little.
    for (int i = 0; i < 16 * 8; ++i) rgb.insert(rgb.end(), {200, 40, 90});
    const std::string jpeg = testsupport::encodeJpeg(16, 8, rgb);
    testsupport::ScratchFolder dir;
    const std::string path = dir.write("avatar_download_1.png", jpeg);

    Image image;
    ASSERT_TRUE(image.initWithFile(path));
    EXPECT_EQ(image.getFormat(), Image::Format::Jpeg);
    EXPECT_EQ(image.getWidth(), 16);
    EXPECT_EQ(image.getHeight(), 8);
    EXPECT_FALSE(image.hasAlpha());
    // Reads the last pixel of the last row, which also shows that decoding reached the end. JPEG
    // is lossy, so each colour may differ by 3, but alpha must be exactly 255.
    const Rgba p = image.getPixel(15, 7);
    EXPECT_NEAR(p.r, 200, 3);
    EXPECT_NEAR(p.g, 40, 3);
    EXPECT_NEAR(p.b, 90, 3);
    EXPECT_EQ(p.a, 255);
}

// Builds a PNG by hand around an IHDR of any size (libpng will not write a zero width).
std::string pngWithHeader(uint32_t width, uint32_t height) {
    auto be32 = [](uint32_t v) {
        return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    };
    // The chunk type and its 13 data bytes: the two sizes, then 8 bits per sample, colour type 6
    // (RGBA) and zeros for compression, filter and interlace.
    std::string body = "IHDR" + be32(width) + be32(height) + std::string{8, 6, 0, 0, 0};
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()));
    std::string out = "\x89PNG\r\n\x1a\n";
    // The length field counts the data without the type, so it is 13 although the body has 17
    // bytes. The checksum covers both and is correct, so the header can't be refused as damaged.
    out += be32(13) + body + be32(static_cast<uint32_t>(crc));
    std::string iend = "IEND";
    out += be32(0) + iend + be32(static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>("IEND"), 4)));
    return out;
}

TEST(Image, RefusesWhatIsNotAWholeSanePicture) {
    engine::testing::LogCapture capture;
    std::vector<uint8_t> rgba(4 * 4 * 4, 0x55);
    const std::string valid = testsupport::encodeRgbaPng(4, 4, rgba);
    std::vector<uint8_t> rgb(8 * 8 * 3, 0x70);
    const std::string jpeg = testsupport::encodeJpeg(8, 8, rgb);

    std::vector<std::pair<std::string, std::string>> bad;
    // The cuts fall before the end of the 8-byte signature, right after it, inside the header
    // chunk, right after that chunk (8 + 25 = 33), halfway through, and one byte short of
    // complete.
    for (size_t length : {size_t(0), size_t(7), size_t(8), size_t(20), size_t(33), valid.size() / 2, valid.size() - 1}) {
        bad.push_back({"PNG cut at " + std::to_string(length), valid.substr(0, length)});
    }
    // The last cut removes just the two-byte end marker, so a JPEG with all its scan data but no
    // proper ending must be refused too.
    for (size_t length : {size_t(3), size_t(100), jpeg.size() / 2, jpeg.size() - 2}) {
        bad.push_back({"JPEG cut at " + std::to_string(length), jpeg.substr(0, length)});
    }
    // A fixed seed gives the same noise on every run, so a failure can be repeated.
    std::mt19937 random(7);
    std::string noise(300, '\0');
    for (char& c : noise) c = static_cast<char>(random());
    bad.push_back({"random bytes", noise});
    bad.push_back({"PNG signature then noise", valid.substr(0, 8) + noise});
    bad.push_back({"JPEG signature then noise", std::string("\xFF\xD8\xFF", 3) + noise});
    std::string flipped = valid;
    flipped[40] = static_cast<char>(flipped[40] ^ 0x5A);  // inside the pixel data: CRC fails
    bad.push_back({"PNG with a damaged chunk", flipped});
    bad.push_back({"zero width", pngWithHeader(0, 4)});
    bad.push_back({"zero height", pngWithHeader(4, 0)});
    // One more than the 8192 that the next test accepts, which pins the limit from both sides.
    bad.push_back({"too wide", pngWithHeader(8193, 1)});
    bad.push_back({"too tall", pngWithHeader(1, 100000)});
    bad.push_back({"huge both ways", pngWithHeader(0x7FFFFFFF, 0x7FFFFFFF)});

    for (const auto& [label, bytes] : bad) {
        SCOPED_TRACE(label);
        Image image;
        // Cleared for each input, so the count below proves that every refusal logs exactly one
        // line, neither silent nor repeated.
        capture.clear();
        EXPECT_FALSE(image.initWithData(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()));
        EXPECT_FALSE(image.isValid());
        EXPECT_TRUE(image.getData().empty());
        EXPECT_EQ(capture.lines().size(), 1u);
    }
}

TEST(Image, AcceptsTheLargestSideAndAFailureClearsAnEarlierPicture) {
    std::vector<uint8_t> row(8192 * 4, 0xFF);
    const std::string wide = testsupport::encodeRgbaPng(8192, 1, row);
    Image image;
    ASSERT_TRUE(image.initWithData(reinterpret_cast<const unsigned char*>(wide.data()), wide.size()));
    EXPECT_EQ(image.getWidth(), 8192);

    engine::testing::LogCapture capture;
    // The same object is reused on purpose: after the failure it must report width 0 and no data,
    // not the 8192-pixel row it held before.
    EXPECT_FALSE(image.initWithData(reinterpret_cast<const unsigned char*>("junk"), 4));
    EXPECT_EQ(image.getWidth(), 0);
    EXPECT_TRUE(image.getData().empty());
    EXPECT_FALSE(image.initWithFile("/nonexistent/folder/none.png"));
}

}  // namespace
