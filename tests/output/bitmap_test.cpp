// The two bitmap layouts, field by field and as another program reads them,
// and the file that replaces an old one only once it is whole.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "output/bmp_layout.h"
#include "model/file_replace.h"
#include "output/hard_copy_image.h"
#include "output/picture.h"
#include "tests/support/temp_folder.h"

namespace rfv {
namespace {

namespace fs = std::filesystem;

using test::TempFolder;

std::optional<std::string> run(const std::string& command) {
    FILE* p = ::popen(command.c_str(), "r");
    if (!p) return std::nullopt;
    std::string out;
    std::array<char, 65536> buf{};
    for (std::size_t n; (n = std::fread(buf.data(), 1, buf.size(), p)) > 0;)
        out.append(buf.data(), n);
    if (::pclose(p) != 0) return std::nullopt;
    return out;
}

bool haveImageMagick() {
    return std::system(
               "command -v identify >/dev/null 2>&1 && command -v convert >/dev/null 2>&1"
               " && convert -version 2>/dev/null | grep -q ImageMagick") == 0;
}

#define SKIP_WITHOUT_IMAGEMAGICK()                                                           \
    if (!haveImageMagick())                                                                  \
    GTEST_SKIP() << "ImageMagick (identify, convert) is not installed; scripts/install-deps" \
                    " installs it"

// A picture whose every pixel differs from its neighbours.
Image24 testPicture(int w, int h) {
    Image24 p = Image24::filled(w, h, 0, 0, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* px = p.rgb.data() + (static_cast<std::size_t>(y) * w + x) * 3;
            px[0] = static_cast<std::uint8_t>(x * 7 + y);
            px[1] = static_cast<std::uint8_t>(y * 5 + 3);
            px[2] = static_cast<std::uint8_t>(x ^ y);
        }
    return p;
}

TEST(HardCopyImage, HeadersAndPaletteAreThoseOfA1BitBmp) {
    HardCopyImage image;
    const auto b = image.bytes();
    ASSERT_EQ(b.size(), 11062u);
    EXPECT_EQ(b[0], 'B');
    EXPECT_EQ(b[1], 'M');
    EXPECT_EQ(getLe32(b, 2), 11062u);
    EXPECT_EQ(getLe32(b, 6), 0u);
    EXPECT_EQ(getLe32(b, 10), 62u);
    EXPECT_EQ(getLe32(b, 14), 40u);
    EXPECT_EQ(getLe32(b, 18), 352u);
    EXPECT_EQ(getLe32(b, 22), 250u);
    EXPECT_EQ(getLe16(b, 26), 1u);
    EXPECT_EQ(getLe16(b, 28), 1u);
    for (std::size_t i = 30; i < 54; ++i) EXPECT_EQ(b[i], 0) << i;
    const std::array<std::uint8_t, 8> palette{255, 255, 255, 0, 0, 0, 0, 0};
    EXPECT_TRUE(std::equal(palette.begin(), palette.end(), b.begin() + 54));
    for (std::size_t i = 62; i < b.size(); ++i) ASSERT_EQ(b[i], 0) << i;
}

TEST(HardCopyImage, FirstStoredRowIsTheBottomOneMostSignificantBitLeft) {
    PictureRows rows{};
    rows[0] = 0x80;              // first stored row, column 0
    rows[44] = 0x01;             // second stored row, column 7
    rows[249 * 44 + 43] = 0x01;  // last stored row, column 351
    HardCopyImage image;
    image.setRows(rows);
    EXPECT_EQ(image.bytes()[62], 0x80);
    EXPECT_TRUE(image.dark(0, 249));
    EXPECT_TRUE(image.dark(7, 248));
    EXPECT_TRUE(image.dark(351, 0));
    EXPECT_FALSE(image.dark(1, 249));
    EXPECT_FALSE(image.dark(0, 0));
    EXPECT_FALSE(image.dark(352, 0));  // outside
    image.clear();
    EXPECT_FALSE(image.dark(0, 249));
    EXPECT_EQ(getLe32(image.bytes(), 2), 11062u);  // headers stay
}

TEST(HardCopyImage, ImageMagickReadsItAsThePicture) {
    SKIP_WITHOUT_IMAGEMAGICK();
    TempFolder folder;
    PictureRows rows{};
    for (std::size_t i = 0; i < rows.size(); ++i) rows[i] = static_cast<std::uint8_t>(i * 37 + 11);
    HardCopyImage image;
    image.setRows(rows);
    const std::string path = folder.name("hardcopy.bmp");
    ASSERT_TRUE(replaceFileContents(path, image.bytes()));
    EXPECT_EQ(run("identify -format '%w %h %m' " + path), "352 250 BMP3");
    // One byte a pixel from the top row down: 0 black, 255 white.
    const std::optional<std::string> gray = run("convert " + path + " -depth 8 gray:-");
    ASSERT_TRUE(gray);
    ASSERT_EQ(gray->size(), 352u * 250u);
    int wrong = 0;
    for (int y = 0; y < 250; ++y)
        for (int x = 0; x < 352; ++x) {
            const auto v =
                static_cast<unsigned char>((*gray)[static_cast<std::size_t>(y * 352 + x)]);
            wrong += (v == 0) != image.dark(x, y);
        }
    EXPECT_EQ(wrong, 0);
}

TEST(Bmp24, RowsArePaddedToFourBytes) {
    struct Case {
        int w, h;
        std::int64_t row, file;
    };
    for (const Case& c : std::vector<Case>{{352, 250, 1056, 54 + 1056 * 250},
                                           {1, 1, 4, 58},
                                           {1, 3, 4, 66},
                                           {2, 2, 8, 70},
                                           {4, 1, 12, 66},
                                           {970, 700, 2912, 2038454}}) {
        EXPECT_EQ(bmp24RowBytes(c.w), c.row) << c.w;
        const auto file = encodeBmp24(testPicture(c.w, c.h));
        ASSERT_TRUE(file) << c.w;
        EXPECT_EQ(static_cast<std::int64_t>(file->size()), c.file) << c.w << "x" << c.h;
        EXPECT_EQ(getLe32(*file, 2), static_cast<std::uint32_t>(c.file));
    }
}

TEST(Bmp24, HeadersThenBottomRowFirstInBlueGreenRed) {
    Image24 p = Image24::filled(1, 2, 0, 0, 0);
    p.rgb = {0x11, 0x22, 0x33,   // top pixel: red, green, blue
             0x44, 0x55, 0x66};  // bottom pixel
    const auto file = encodeBmp24(p);
    ASSERT_TRUE(file);
    const std::vector<std::uint8_t> expected = {
        'B',  'M',  62,   0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,         // file header
        40,   0,    0,    0, 1, 0, 0, 0, 2, 0, 0,  0, 1, 0, 24, 0,  // size, w, h, planes, bits
        0,    0,    0,    0, 0, 0, 0, 0, 0, 0, 0,  0, 0, 0, 0,  0, 0, 0, 0, 0, 0, 0, 0, 0,  // all 0
        0x66, 0x55, 0x44, 0,  // bottom row, one padding byte
        0x33, 0x22, 0x11, 0};
    EXPECT_EQ(*file, expected);
}

TEST(Bmp24, NoFileForAPictureWithoutPixels) {
    EXPECT_FALSE(encodeBmp24(Image24{}));
    Image24 wrong = Image24::filled(3, 3, 1, 2, 3);
    wrong.rgb.pop_back();
    EXPECT_FALSE(encodeBmp24(wrong));
    Image24 negative{-1, 1, {}};
    EXPECT_FALSE(encodeBmp24(negative));
}

TEST(Bmp24, ImageMagickReadsBackEverySize) {
    SKIP_WITHOUT_IMAGEMAGICK();
    TempFolder folder;
    for (auto [w, h] : std::vector<std::pair<int, int>>{{352, 250}, {1, 5}, {3, 2}, {970, 700}}) {
        const Image24 picture = testPicture(w, h);
        const auto file = encodeBmp24(picture);
        ASSERT_TRUE(file);
        const std::string path = folder.name("capture.bmp");
        ASSERT_TRUE(replaceFileContents(path, *file));
        EXPECT_EQ(fs::file_size(path), bmp24FileSize(w, h));
        EXPECT_EQ(run("identify -format '%w %h %m %[bit-depth]' " + path),
                  std::to_string(w) + " " + std::to_string(h) + " BMP3 8");
        const std::optional<std::string> rgb = run("convert " + path + " -depth 8 rgb:-");
        ASSERT_TRUE(rgb);
        EXPECT_TRUE(*rgb == std::string(picture.rgb.begin(), picture.rgb.end())) << w << "x" << h;
    }
}

TEST(FileReplace, TheOldFileStaysWholeUntilTheNewOneIsComplete) {
    TempFolder folder;
    const std::string path = folder.name("picture.bmp");
    { std::ofstream(path) << "old picture"; }
    ::chmod(path.c_str(), 0640);
    // Whoever had the old file open still reads it whole: it was replaced,
    // not cut and rewritten.
    const int reader = ::open(path.c_str(), O_RDONLY);
    ASSERT_GE(reader, 0);
    const std::string text = "new picture, longer";
    ASSERT_TRUE(replaceFileContents(
        path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size())));
    std::array<char, 64> seen{};
    const ssize_t n = ::pread(reader, seen.data(), seen.size(), 0);
    ::close(reader);
    EXPECT_EQ(std::string(seen.data(), static_cast<std::size_t>(std::max<ssize_t>(n, 0))),
              "old picture");
    EXPECT_EQ(TempFolder::read(path), text);
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(folder.names(), std::vector<std::string>{"picture.bmp"}) << "no temporary file left";
}

TEST(FileReplace, AFailureIsReportedAndLeavesNothingBehind) {
    TempFolder folder;
    fs::create_directory(folder.name("a folder"));
    const std::array<std::uint8_t, 3> bytes{1, 2, 3};
    for (const std::string& path :
         {folder.name("a folder"), folder.name("missing/picture.bmp"), std::string()}) {
        EXPECT_FALSE(replaceFileContents(path, bytes)) << path;
    }
    EXPECT_EQ(folder.names(), std::vector<std::string>{"a folder"});
    EXPECT_TRUE(fs::is_empty(folder.name("a folder")));
}

}  // namespace
}  // namespace rfv
