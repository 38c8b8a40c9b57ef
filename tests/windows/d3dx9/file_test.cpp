// Reading and saving files on Windows (d3dx9/file_win32.cpp): only files
// on disk are read; a save leaves the target either as it was or complete,
// leaves no file beside it, takes over one left by a crash, refuses a
// read-only target untouched, and keeps what the file system takes as a
// name.
#include <gtest/gtest.h>
#include <stdio.h>

#include <algorithm>
#include <string>
#include <vector>

#include "d3dx9/file_names.h"
#include "d3dx9/image.h"
#include "platform/win32.h"

namespace {

using kr::image::Status;

// The two contents differ in bytes and in length, 3 against 8, so a comparison tells which save a
// file holds, and a cut-off or mixed file equals neither.
const std::vector<uint8_t> kOld = {'o', 'l', 'd'};
const std::vector<uint8_t> kNew = {'n', 'e', 'w', ' ', 'd', 'a', 't', 'a'};

// A fresh folder for one test, emptied and removed at its end.
class ScratchFolder {
public:
    // Clears what a run that ended early may have left under this name; CreateDirectoryA fails on
    // an existing folder, so created_ stays false if the clearing did not work.
    explicit ScratchFolder(const char* name) : path_(name) {
        Remove();
        created_ = CreateDirectoryA(path_.c_str(), nullptr) != 0;
    }
    ~ScratchFolder() { Remove(); }
    // GoogleTest's ASSERT macros cannot be used in a constructor, so each test asserts this before
    // it touches the folder.
    bool created() const { return created_; }
    std::string operator/(const std::string& name) const {
        return path_ + "\\" + name;
    }
    // The names in the folder, sorted: a leftover temporary file shows.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        WIN32_FIND_DATAA found;
        HANDLE search = FindFirstFileA((path_ + "\\*").c_str(), &found);
        // A missing folder gives an empty list, which lets Remove run before the folder was ever
        // made.
        if (search == INVALID_HANDLE_VALUE) return names;
        do {
            std::string name = found.cFileName;
            if (name != "." && name != "..") names.push_back(name);
        } while (FindNextFileA(search, &found));
        FindClose(search);
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    void Remove() {
        // Names has closed its search before the first deletion, so no open handle keeps the
        // folder from going.
        for (const std::string& name : Names()) {
            std::string path = *this / name;
            // DeleteFileA refuses read-only files, such as the one the read-only test leaves
            // behind.
            SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
            // DeleteFileA also fails on a folder, which then goes to RemoveDirectoryA. That takes
            // only empty folders, so tests may nest one level and no deeper.
            if (!DeleteFileA(path.c_str())) RemoveDirectoryA(path.c_str());
        }
        RemoveDirectoryA(path_.c_str());
    }

    std::string path_;
    bool created_ = false;
};

std::vector<uint8_t> Contents(const std::string& path) {
    std::vector<uint8_t> bytes;
    // A failed read is recorded as a test failure, and the caller still gets whatever bytes hold.
    EXPECT_EQ(kr::image::ReadFile(path.c_str(), &bytes), Status::kOk) << path;
    return bytes;
}

TEST(WindowsFile, OnlyFilesOnDiskAreRead) {
    std::vector<uint8_t> bytes;
    EXPECT_EQ(kr::image::ReadFile("no such file.png", &bytes), Status::kNotFound);
    EXPECT_EQ(kr::image::ReadFile(".", &bytes), Status::kNotRegularFile);
    // Windows resolves these names to devices in any folder. The exact error is left open; only
    // success is ruled out.
    EXPECT_NE(kr::image::ReadFile("NUL", &bytes), Status::kOk);
    EXPECT_NE(kr::image::ReadFile("CON", &bytes), Status::kOk);
    EXPECT_TRUE(bytes.empty());
}

TEST(WindowsFile, ASaveReplacesTheTargetAndLeavesNothingBeside) {
    ScratchFolder dir("save-replace");
    ASSERT_TRUE(dir.created());
    const std::string target = dir / "shot.png";
    ASSERT_EQ(kr::image::WriteFile(target.c_str(), kOld), Status::kOk);
    EXPECT_EQ(Contents(target), kOld);
    ASSERT_EQ(kr::image::WriteFile(target.c_str(), kNew), Status::kOk);
    EXPECT_EQ(Contents(target), kNew);
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"shot.png"});
    // A failed attribute query returns all bits set, so a missing target fails this check too.
    EXPECT_FALSE(GetFileAttributesA(target.c_str()) & FILE_ATTRIBUTE_HIDDEN);
    EXPECT_EQ(kr::image::WriteFile((dir / "no folder\\x.png").c_str(), kNew),
              Status::kWriteError);
    ASSERT_TRUE(CreateDirectoryA((dir / "folder.png").c_str(), nullptr));
    EXPECT_EQ(kr::image::WriteFile((dir / "folder.png").c_str(), kNew),
              Status::kNotRegularFile);
    // Neither refused save added an entry: only the folder made above has joined the first file.
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"folder.png", "shot.png"}));
}

TEST(WindowsFile, AReadOnlyTargetIsRefusedUntouched) {
    ScratchFolder dir("save-read-only");
    ASSERT_TRUE(dir.created());
    const std::string target = dir / "kept.png";
    ASSERT_EQ(kr::image::WriteFile(target.c_str(), kOld), Status::kOk);
    ASSERT_TRUE(SetFileAttributesA(target.c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(kr::image::WriteFile(target.c_str(), kNew), Status::kWriteError);
    EXPECT_EQ(Contents(target), kOld);
    EXPECT_TRUE(GetFileAttributesA(target.c_str()) & FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"kept.png"});
}

TEST(WindowsFile, AFileLeftUnderTheTemporaryNameIsTakenOver) {
    ScratchFolder dir("save-stray");
    ASSERT_TRUE(dir.created());
    // Placed exactly where the save of shot.png puts its own temporary file.
    const std::string stray = dir / kr::image::TemporaryNameFor("shot.png");
    FILE* f = fopen(stray.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    // These 15 bytes outnumber the 8 of kNew, so writing over them without truncating would leave
    // 7 at the end and fail the comparison below.
    fputs("left by a crash", f);
    fclose(f);
    ASSERT_EQ(kr::image::WriteFile((dir / "shot.png").c_str(), kNew), Status::kOk);
    EXPECT_EQ(Contents(dir / "shot.png"), kNew);
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"shot.png"});
}

TEST(WindowsFile, LongAndShortNamesAreSaved) {
    ScratchFolder dir("save-names");
    ASSERT_TRUE(dir.created());
    // Long, within MAX_PATH with the folder in front.
    std::vector<std::string> names = {std::string(150, 'n') + ".png", "x", "ab"};
    for (const std::string& name : names) {
        // The first save creates the file and the second replaces it, so each name goes through
        // both cases.
        EXPECT_EQ(kr::image::WriteFile((dir / name).c_str(), kOld), Status::kOk)
            << name;
        EXPECT_EQ(kr::image::WriteFile((dir / name).c_str(), kNew), Status::kOk)
            << name;
        EXPECT_EQ(Contents(dir / name), kNew) << name;
    }
    // Names returns sorted entries, so the expected list becomes ab, the long name, x.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(dir.Names(), names);
}

}  // namespace
