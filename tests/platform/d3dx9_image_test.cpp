// The image module without a device: every file of the committed corpus
// (tests/data/images, made by its make-corpus script) decodes to the right
// texels or is refused for the right reason, and files built to cost
// memory do not; PNG encoding round-trips; reading takes regular files
// only and holds its cap. Run under the sanitizers, the malformed files
// also show that refusal is clean. Writing has its own file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <dirent.h>
#include <errno.h>
#include <string.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "d3dx9/image.h"
#include "jpeg_writer.h"
#include "support/child.h"

namespace {

using kr::image::Format;
using kr::image::Image;
using kr::image::Status;

std::string CorpusPath(const std::string& name) {
    const char* root = getenv("KR_SOURCE_DIR");
    return std::string(root ? root : ".") + "/tests/data/images/" + name;
}

std::vector<uint8_t> ReadCorpus(const std::string& name) {
    std::vector<uint8_t> bytes;
    Status status = kr::image::ReadFile(CorpusPath(name).c_str(), &bytes);
    EXPECT_EQ(status, Status::kOk) << name << " (is KR_SOURCE_DIR set?)";
    return bytes;
}

Status DecodeCorpus(const std::string& name, Image* image) {
    std::vector<uint8_t> bytes = ReadCorpus(name);
    return kr::image::Decode(bytes.data(), bytes.size(), image);
}

std::string Hex(uint32_t value) {
    char text[16];
    snprintf(text, sizeof text, "0x%08X", value);
    return text;
}

// Channel-wise comparison; JPEG's colour conversion may be off by a little.
::testing::AssertionResult TexelNear(uint32_t actual, uint32_t expected,
                                     int tolerance) {
    for (int shift = 0; shift < 32; shift += 8) {
        int a = (int)(actual >> shift & 0xFF),
            e = (int)(expected >> shift & 0xFF);
        if (abs(a - e) > tolerance)
            return ::testing::AssertionFailure()
                   << "texel " << Hex(actual) << ", expected " << Hex(expected)
                   << " within " << tolerance;
    }
    return ::testing::AssertionSuccess();
}

struct Texel {
    uint32_t x, y, argb;
};

TEST(ImageDecode, ValidFilesGiveTheirTexelsTopRowFirst) {
    const uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF,
                   kWhite = 0xFFFFFFFF, kBlack = 0xFF000000;
    // Pictures that several files hold.
    const std::vector<Texel> rgba2x2 = {
        {0, 0, kRed}, {1, 0, kGreen}, {0, 1, kBlue}, {1, 1, 0x80FFFFFF}};
    const std::vector<Texel> rle6x2 = {
        {0, 0, kRed},   {2, 0, kRed},  {3, 0, kGreen}, {4, 0, kBlue},
        {5, 0, kBlack}, {0, 1, kBlue}, {5, 1, kBlue}};
    struct Case {
        const char* file;
        uint32_t width, height;
        int tolerance;
        std::vector<Texel> texels;
    } cases[] = {
        {"rgba8_2x2.png",
         2,
         2,
         0,
         rgba2x2},
        // Named like a JPEG: the content decides.
        {"png_content.jpg",
         2,
         2,
         0,
         rgba2x2},
        {"palette_trns_4x1.png",
         4,
         1,
         0,
         {{0, 0, kRed},
          {1, 0, 0x8000FF00},
          {2, 0, 0x000000FF},
          {3, 0, kWhite}}},
        // 16-bit samples keep their high byte; interlacing is undone.
        {"rgb16_adam7_3x3.png",
         3,
         3,
         0,
         {{0, 0, kRed},
          {1, 0, kGreen},
          {2, 0, kBlue},
          {0, 1, kWhite},
          {1, 1, kBlack},
          {2, 1, 0xFF808080},
          {0, 2, 0xFFFFFF00},
          {1, 2, 0xFF00FFFF},
          {2, 2, 0xFFFF00FF}}},
        {"gray8_8192x1.png",
         8192,
         1,
         0,
         {{0, 0, 0xFF404040}, {8191, 0, 0xFF404040}}},
        {"ycc_16x16.jpg",
         16,
         16,
         3,
         {{3, 3, kRed}, {12, 3, kGreen}, {3, 12, kBlue}, {12, 12, kWhite}}},
        {"progressive_16x16.jpg",
         16,
         16,
         3,
         {{0, 0, kRed}, {15, 0, kGreen}, {0, 15, kBlue}, {15, 15, kWhite}}},
        {"gray_16x16.jpg",
         16,
         16,
         0,
         {{0, 7, kBlack},
          {8, 7, 0xFF404040},
          {7, 8, 0xFF808080},
          {15, 15, kWhite}}},
        {"rgb24_2x3.bmp",
         2,
         3,
         0,
         {{0, 0, kRed},
          {1, 0, kGreen},
          {0, 1, kBlue},
          {1, 1, kWhite},
          {0, 2, kBlack},
          {1, 2, 0xFF808080}}},
        // Ancillary chunks of every sort, a bad CRC and a zTXt of 32 MiB
        // inflated change nothing.
        {"ancillary_2x2.png",
         2,
         2,
         0,
         rgba2x2},
        {"ztxt_bomb_2x2.png",
         2,
         2,
         0,
         rgba2x2},
        // Far shorter than their rows would be uncompressed.
        {"rle8_6x2.bmp",
         6,
         2,
         0,
         rle6x2},
        {"rle4_6x2.bmp",
         6,
         2,
         0,
         rle6x2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Image image;
        ASSERT_EQ(DecodeCorpus(c.file, &image), Status::kOk);
        ASSERT_EQ(image.width(), c.width);
        ASSERT_EQ(image.height(), c.height);
        for (const Texel& t : c.texels)
            EXPECT_TRUE(TexelNear(image.At(t.x, t.y), t.argb, c.tolerance))
                << "at (" << t.x << ", " << t.y << ")";
    }
}

TEST(ImageDecode, MalformedFilesAreRefusedWithTheirReason) {
    struct Case {
        const char* file;
        Status status;
    } cases[] = {
        {"empty.bin", Status::kUnknownFormat},
        {"text.bin", Status::kUnknownFormat},
        {"truncated.png", Status::kCorrupt},
        {"bad_crc.png", Status::kCorrupt},
        {"huge.png", Status::kTooLarge},
        {"wide_8193x1.png", Status::kTooLarge},
        {"zero_width.png", Status::kEmpty},
        {"bad_depth.png", Status::kCorrupt},
        {"signature_only.png", Status::kCorrupt},
        {"truncated_rgb16_adam7.png", Status::kCorrupt},
        {"bomb_8192x8192.png", Status::kCorrupt},
        {"truncated.jpg", Status::kCorrupt},
        {"huge.jpg", Status::kTooLarge},
        // A JPEG height of 0 means "given later" (DNL), which is refused
        // as damage rather than as an empty image.
        {"zero_height.jpg", Status::kCorrupt},
        {"cmyk_8x8.jpg", Status::kUnknownFormat},
        {"truncated.bmp", Status::kCorrupt},
        {"huge.bmp", Status::kTooLarge},
        {"zero_width.bmp", Status::kEmpty},
        {"bad_header.bmp", Status::kCorrupt},
        {"exif_bomb.png", Status::kCorrupt},
        {"rows_missing_8192.bmp", Status::kCorrupt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Image image;
        EXPECT_EQ(DecodeCorpus(c.file, &image), c.status)
            << kr::image::StatusName(c.status);
        EXPECT_EQ(image.pixels(), nullptr);
        EXPECT_EQ(image.width(), 0u);
    }
}

// How far the peak resident size of a fresh child grows while body runs.
long PeakGrowthKiB(const std::function<void()>& body) {
    kr::test::ChildResult child = kr::test::RunInChild([&] {
        kr::test::EndChildAfter(60);
        struct rusage before, after;
        getrusage(RUSAGE_SELF, &before);
        body();
        getrusage(RUSAGE_SELF, &after);
        printf("%ld", after.ru_maxrss - before.ru_maxrss);
    });
    EXPECT_TRUE(child.exited && child.exitCode == 0) << child.out;
    return child.exited ? atol(child.out.c_str()) : -1;
}

TEST(ImageDecode, FilesThatDeclareMuchCostLittle) {
    // Each costs hundreds of MiB when its declarations are believed: the
    // zTXt inflates to 32 MiB, the BMP's 8192 x 8192 rows would be
    // allocated before they are found missing, the eXIf asks for 2 GiB.
    for (const char* file :
         {"ztxt_bomb_2x2.png", "rows_missing_8192.bmp", "exif_bomb.png"}) {
        std::vector<uint8_t> bytes = ReadCorpus(file);
        long growth = PeakGrowthKiB([&] {
            Image image;
            kr::image::Decode(bytes.data(), bytes.size(), &image);
        });
        EXPECT_GE(growth, 0) << file;
        EXPECT_LT(growth, 16 << 10) << file << ": peak grew by " << growth
                                    << " KiB";
    }
}

// Progressive files of flat grey whose work lies in how often their scans
// walk the image, not in their bytes (a few hundred KiB at most): the
// largest image with many scans is refused, the same scans over a smaller
// image and the largest image with the usual scans load.
TEST(ImageDecode, ScansThatWalkTheLargestImageOverAndOverAreRefused) {
    using kr::test::BitByBitScans;
    using kr::test::FlatProgressiveJpeg;
    struct Case {
        const char* what;
        uint16_t side;
        int components;
        std::vector<kr::test::JpegScan> scans;
        Status status;
    } cases[] = {
        {"8192 x 8192 grey, 253 scans", 8192, 1, BitByBitScans(1, 4), Status::kCorrupt},
        {"8192 x 8192 grey, 316 scans", 8192, 1, BitByBitScans(1, 5), Status::kCorrupt},
        {"8192 x 8192 colour, 190 scans", 8192, 3, BitByBitScans(3, 1), Status::kCorrupt},
        {"1024 x 1024 grey, 253 scans", 1024, 1, BitByBitScans(1, 4), Status::kOk},
        {"8192 x 8192 colour, the usual 10 scans", 8192, 3, kr::test::UsualColourScans(),
         Status::kOk},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<uint8_t> file =
            FlatProgressiveJpeg(c.side, c.side, c.components, c.scans);
        Image image;
        ASSERT_EQ(kr::image::Decode(file.data(), file.size(), &image), c.status)
            << kr::image::StatusName(c.status);
        if (c.status != Status::kOk) {
            EXPECT_EQ(image.pixels(), nullptr);
            continue;
        }
        ASSERT_EQ(image.width(), c.side);
        for (uint32_t at : {0u, c.side / 2u, c.side - 1u})
            EXPECT_TRUE(TexelNear(image.At(at, at), 0xFF808080, 1)) << "at " << at;
    }
}

TEST(ImageDecode, EveryPrefixOfAValidFileFailsOrDecodesCleanly) {
    // Truncation at every byte, for each format: the decoders must never
    // read past the data they were given (the sanitizers watch).
    for (const char* file :
         {"rgba8_2x2.png", "progressive_16x16.jpg", "rgb24_2x3.bmp"}) {
        SCOPED_TRACE(file);
        std::vector<uint8_t> bytes = ReadCorpus(file);
        for (size_t length = 0; length < bytes.size(); ++length) {
            // An exact-size copy, so that reading one byte too far is caught.
            std::vector<uint8_t> prefix(bytes.begin(), bytes.begin() + length);
            Image image;
            Status status =
                kr::image::Decode(prefix.data(), prefix.size(), &image);
            if (status != Status::kOk) {
                EXPECT_EQ(image.pixels(), nullptr);
            }
        }
    }
}

TEST(ImageDecode, FormatIsChosenByTheFirstBytes) {
    struct Case {
        std::string bytes;
        Format format;
    } cases[] = {
        {std::string("\x89PNG\r\n\x1A\n", 8), Format::kPng},
        {std::string("\x89PNG\r\n\x1A", 7), Format::kUnknown},
        {"\xFF\xD8\xFF", Format::kJpeg},
        {"\xFF\xD8", Format::kUnknown},
        {"BM", Format::kBmp},
        {"bm", Format::kUnknown},
        {"GIF89a", Format::kUnknown},
        {"", Format::kUnknown},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kr::image::Sniff(c.bytes.data(), c.bytes.size()), c.format)
            << testing::PrintToString(c.bytes);
}

TEST(ImageEncode, PngRoundTripsTexelsFromPaddedRows) {
    // Three texels per row, rows 20 bytes apart; the padding must not leak
    // into the file.
    const uint32_t kWidth = 3, kHeight = 2, kPitchWords = 5;
    const uint32_t texels[kHeight][kPitchWords] = {
        {0xFFFF0000, 0x8000FF00, 0x000000FF, 0xDEADBEEF, 0xDEADBEEF},
        {0xFF123456, 0x01FFFFFF, 0xFE000000, 0xDEADBEEF, 0xDEADBEEF},
    };
    std::vector<uint8_t> png;
    ASSERT_EQ(
        kr::image::EncodePng(texels, kWidth, kHeight, kPitchWords * 4, &png),
        Status::kOk);
    ASSERT_EQ(kr::image::Sniff(png.data(), png.size()), Format::kPng);
    Image image;
    ASSERT_EQ(kr::image::Decode(png.data(), png.size(), &image), Status::kOk);
    ASSERT_EQ(image.width(), kWidth);
    ASSERT_EQ(image.height(), kHeight);
    for (uint32_t y = 0; y < kHeight; ++y)
        for (uint32_t x = 0; x < kWidth; ++x)
            EXPECT_EQ(image.At(x, y), texels[y][x]) << x << ", " << y;
}

TEST(ImageEncode, RefusesSizesNoTextureHas) {
    uint32_t texel = 0;
    std::vector<uint8_t> png;
    EXPECT_EQ(kr::image::EncodePng(&texel, 0, 1, 4, &png), Status::kEmpty);
    EXPECT_EQ(kr::image::EncodePng(&texel, 8193, 1, 8193 * 4, &png),
              Status::kTooLarge);
    EXPECT_EQ(kr::image::EncodePng(&texel, 2, 1, 4, &png), Status::kCorrupt);
    EXPECT_TRUE(png.empty());
}

TEST(ImageFile, ReadingHoldsItsCapAndReportsWhatWentWrong) {
    std::vector<uint8_t> bytes;
    EXPECT_EQ(kr::image::ReadFile("no-such-file.png", &bytes),
              Status::kNotFound);
    EXPECT_EQ(kr::image::ReadFile(nullptr, &bytes), Status::kNotFound);
    EXPECT_EQ(kr::image::ReadFile(".", &bytes), Status::kNotRegularFile);

    // A sparse file one byte over the cap: refused from its size alone.
    const char* kBig = "over-cap.bin";
    int fd = open(kBig, O_CREAT | O_TRUNC | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(ftruncate(fd, (off_t)kr::image::kMaxFileBytes + 1), 0);
    close(fd);
    EXPECT_EQ(kr::image::ReadFile(kBig, &bytes), Status::kFileTooLarge);
    EXPECT_TRUE(bytes.empty());
    unlink(kBig);
}

TEST(ImageFile, OnlyRegularFilesAreReadAndNothingBlocks) {
    // A FIFO with no writer would block a plain open or read forever, and
    // /dev/zero never ends; both are refused at once. The child ends
    // itself should either hang.
    const char* kFifo = "reading.fifo";
    unlink(kFifo);
    ASSERT_EQ(mkfifo(kFifo, 0600), 0);
    ASSERT_EQ(symlink(kFifo, "fifo-link.png"), 0);
    kr::test::ChildResult child = kr::test::RunInChild([&] {
        kr::test::EndChildAfter(20);
        for (const char* path : {kFifo, "fifo-link.png", "/dev/zero", "/"}) {
            std::vector<uint8_t> bytes;
            Status status = kr::image::ReadFile(path, &bytes);
            printf("%s: %s %zu\n", path, kr::image::StatusName(status),
                   bytes.size());
        }
    });
    EXPECT_TRUE(child.exited) << "ended by signal " << child.signal;
    EXPECT_EQ(child.out,
              "reading.fifo: not a regular file 0\n"
              "fifo-link.png: not a regular file 0\n"
              "/dev/zero: not a regular file 0\n"
              "/: not a regular file 0\n");
    unlink("fifo-link.png");
    unlink(kFifo);
}

TEST(ImageFile, WriteThenReadGivesTheSameBytes) {
    const std::vector<uint8_t> data = {0x89, 'P', 'N', 'G', 0, 1, 2, 255};
    ASSERT_EQ(kr::image::WriteFile("written.bin", data), Status::kOk);
    std::vector<uint8_t> back;
    ASSERT_EQ(kr::image::ReadFile("written.bin", &back), Status::kOk);
    EXPECT_EQ(back, data);
    unlink("written.bin");
    EXPECT_EQ(kr::image::WriteFile("no-such-folder/x.png", data),
              Status::kWriteError);
}

// ---- Writing: the target is the old file or the new one, never less ----

// A fresh folder for one test, removed with what is left in it.
class ScratchFolder {
public:
    ScratchFolder() {
        char name[] = "scratch-XXXXXX";
        path_ = mkdtemp(name) ? name : "";
    }
    ~ScratchFolder() {
        if (mounted_) umount2(path_.c_str(), MNT_DETACH);
        if (!path_.empty())
            (void)!system(("rm -rf '" + path_ + "'").c_str());
    }
    // Puts a file system of the given size (as mount's size=) in its
    // place, which needs root; false and errno set when refused.
    bool MountTmpfs(const char* size) {
        std::string options = std::string("size=") + size;
        mounted_ = mount("krondel-test", path_.c_str(), "tmpfs", 0,
                         options.c_str()) == 0;
        return mounted_;
    }
    std::string operator/(const std::string& name) const {
        return path_ + "/" + name;
    }
    const std::string& path() const { return path_; }

    // The names in the folder (or a folder in it), sorted: a leftover
    // temporary file shows.
    std::vector<std::string> Names(const std::string& sub = ".") const {
        std::vector<std::string> names;
        if (DIR* dir = opendir((*this / sub).c_str())) {
            while (struct dirent* entry = readdir(dir))
                if (strcmp(entry->d_name, ".") && strcmp(entry->d_name, ".."))
                    names.push_back(entry->d_name);
            closedir(dir);
        }
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::string path_;
    bool mounted_ = false;
};

std::vector<uint8_t> Contents(const std::string& path) {
    std::vector<uint8_t> bytes;
    EXPECT_EQ(kr::image::ReadFile(path.c_str(), &bytes), Status::kOk) << path;
    return bytes;
}

std::string LinkTarget(const std::string& path) {
    char target[256] = {};
    ssize_t length = readlink(path.c_str(), target, sizeof target - 1);
    return length > 0 ? std::string(target, (size_t)length) : "";
}

const std::vector<uint8_t> kOld = {'o', 'l', 'd'};
const std::vector<uint8_t> kNew = {'n', 'e', 'w', ' ', 'd', 'a', 't', 'a'};

TEST(ImageFile, WritingThroughSymlinksReplacesTheFileTheyName) {
    ScratchFolder dir;
    ASSERT_FALSE(dir.path().empty());
    ASSERT_EQ(mkdir((dir / "sub").c_str(), 0755), 0);
    ASSERT_EQ(kr::image::WriteFile((dir / "sub/real.png").c_str(), kOld),
              Status::kOk);
    ASSERT_EQ(chmod((dir / "sub/real.png").c_str(), 0640), 0);
    // A relative link to a relative link, and one that names no file yet.
    ASSERT_EQ(symlink("sub/real.png", (dir / "first.png").c_str()), 0);
    ASSERT_EQ(symlink("first.png", (dir / "second.png").c_str()), 0);
    ASSERT_EQ(symlink("sub/later.png", (dir / "dangling.png").c_str()), 0);

    ASSERT_EQ(kr::image::WriteFile((dir / "second.png").c_str(), kNew),
              Status::kOk);
    EXPECT_EQ(Contents(dir / "sub/real.png"), kNew);
    EXPECT_EQ(LinkTarget(dir / "second.png"), "first.png");
    EXPECT_EQ(LinkTarget(dir / "first.png"), "sub/real.png");
    struct stat info;
    ASSERT_EQ(stat((dir / "sub/real.png").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u) << "permissions kept";

    ASSERT_EQ(kr::image::WriteFile((dir / "dangling.png").c_str(), kOld),
              Status::kOk);
    EXPECT_EQ(Contents(dir / "sub/later.png"), kOld);
    EXPECT_EQ(LinkTarget(dir / "dangling.png"), "sub/later.png");

    // No temporary file is left beside any target.
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{
                               "dangling.png", "first.png", "second.png",
                               "sub"}));
    EXPECT_EQ(dir.Names("sub"),
              (std::vector<std::string>{"later.png", "real.png"}));
}

TEST(ImageFile, WritingRefusesWhatIsNotARegularFileAndLeavesIt) {
    ScratchFolder dir;
    ASSERT_FALSE(dir.path().empty());
    ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0600), 0);
    ASSERT_EQ(symlink("pipe", (dir / "pipe-link.png").c_str()), 0);
    ASSERT_EQ(mkdir((dir / "folder.png").c_str(), 0755), 0);
    struct stat full;
    const bool haveFull = stat("/dev/full", &full) == 0;
    // Opening the FIFO to write would block; the child ends itself then.
    kr::test::ChildResult child = kr::test::RunInChild([&] {
        kr::test::EndChildAfter(20);
        for (std::string path : {dir / "pipe", dir / "pipe-link.png",
                                 dir / "folder.png", std::string("/dev/full")})
            printf("%s\n", kr::image::StatusName(
                                kr::image::WriteFile(path.c_str(), kNew)));
    });
    EXPECT_TRUE(child.exited) << "ended by signal " << child.signal;
    EXPECT_EQ(child.out,
              "not a regular file\nnot a regular file\nnot a regular file\n"
              "not a regular file\n");
    struct stat info;
    ASSERT_EQ(lstat((dir / "pipe").c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    EXPECT_EQ(LinkTarget(dir / "pipe-link.png"), "pipe");
    ASSERT_EQ(lstat((dir / "folder.png").c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    if (haveFull) {
        ASSERT_EQ(stat("/dev/full", &info), 0) << "/dev/full is gone";
        EXPECT_TRUE(S_ISCHR(info.st_mode));
        EXPECT_EQ(info.st_rdev, full.st_rdev);
    }
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"folder.png", "pipe",
                                                     "pipe-link.png"}));
}

TEST(ImageFile, AFullDiskLeavesTheEarlierFileByteForByte) {
    ScratchFolder dir;
    ASSERT_FALSE(dir.path().empty());
    if (!dir.MountTmpfs("256k"))
        GTEST_SKIP() << "cannot mount a small tmpfs to fill ("
                     << strerror(errno) << "; needs root)";
    const std::string target = dir / "save.png";
    std::vector<uint8_t> earlier(40000);
    for (size_t i = 0; i < earlier.size(); ++i)
        earlier[i] = (uint8_t)(i * 7 + i / 251);
    ASSERT_EQ(kr::image::WriteFile(target.c_str(), earlier), Status::kOk);

    // Fill what is left, then ask for more than a page.
    int filler = open((dir / "filler").c_str(), O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(filler, 0);
    std::vector<uint8_t> block(4096, 0xAA);
    while (write(filler, block.data(), block.size()) > 0) {
    }
    close(filler);
    std::vector<uint8_t> later(100000, 0x55);
    EXPECT_EQ(kr::image::WriteFile(target.c_str(), later),
              Status::kWriteError);
    EXPECT_EQ(Contents(target), earlier);
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"filler", "save.png"}))
        << "the temporary file is removed";

    // Room again: the same call succeeds.
    unlink((dir / "filler").c_str());
    EXPECT_EQ(kr::image::WriteFile(target.c_str(), later), Status::kOk);
    EXPECT_EQ(Contents(target), later);
}

}  // namespace
