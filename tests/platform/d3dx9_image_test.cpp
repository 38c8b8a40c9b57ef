// The image module on POSIX: files of the corpus (tests/data/images) built
// to cost memory do not, measured in a forked child; reading takes regular
// files only and holds its cap. Decoding has its own file, which Windows
// builds too (d3dx9_decode_test.cpp), and so has writing
// (d3dx9_save_test.cpp).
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
#include "d3dx9_corpus.h"
#include "support/child.h"

namespace {

using kr::image::Image;
using kr::image::Status;

using kr::test::ReadCorpus;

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

}  // namespace
