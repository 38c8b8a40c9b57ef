// Saving a file (kr::image::WriteFile): the target is the old file or the
// complete new one, never less; a crash leaves at most one file behind,
// which the next save takes over; the target's permissions are honoured as
// a write in place would honour them; any name the file system takes can
// be saved. The permission cases need root, to make files of other users
// and to become one (user nobody) in a forked child.
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "d3dx9/file_names.h"
#include "d3dx9/image.h"
#include "support/child.h"

namespace {

using kr::image::Status;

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


// ---- A crash leaves at most one file, and the next save takes it over ----

TEST(ImageFile, ASaveKilledMidwayLeavesAtMostOneFileThatTheNextSaveRemoves) {
    ScratchFolder dir;
    ASSERT_FALSE(dir.path().empty());
    const std::string target = dir / "big.png";
    ASSERT_EQ(kr::image::WriteFile(target.c_str(), kOld), Status::kOk);
    const std::vector<uint8_t> big(32u << 20, 0x5A);
    // Killed at several points of saving 32 MB over and over.
    for (int delayMs : {2, 15, 40, 90}) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            for (;;) (void)kr::image::WriteFile(target.c_str(), big);
        }
        usleep((useconds_t)delayMs * 1000);
        kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_LE(dir.Names().size(), 2u) << "after " << delayMs << " ms";
    }
    ASSERT_EQ(kr::image::WriteFile(target.c_str(), kNew), Status::kOk);
    EXPECT_EQ(Contents(target), kNew);
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"big.png"});
}

TEST(ImageFile, AFileLeftUnderTheTemporaryNameIsTakenOver) {
    // What a crash between naming the finished file and the rename leaves.
    ScratchFolder dir;
    ASSERT_FALSE(dir.path().empty());
    const std::string stray = dir / kr::image::TemporaryNameFor("shot.png");
    EXPECT_EQ(stray, dir / ".shot.p~");
    FILE* f = fopen(stray.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    fputs("left by a crash", f);
    fclose(f);
    ASSERT_EQ(kr::image::WriteFile((dir / "shot.png").c_str(), kNew), Status::kOk);
    EXPECT_EQ(Contents(dir / "shot.png"), kNew);
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"shot.png"});
}

// ---- Any name the file system takes ----

TEST(ImageFile, AnyNameCanBeSavedAndSavedAgain) {
    ScratchFolder dir;
    ASSERT_FALSE(dir.path().empty());
    // The longest name most file systems take; the shortest names; one that
    // the temporary-name rule maps onto itself.
    std::vector<std::string> names = {std::string(251, 'n') + ".png", "x", "ab",
                                      "...~", ".~"};
    for (const std::string& name : names) {
        EXPECT_LE(kr::image::TemporaryNameFor(name).size(), name.size()) << name;
        EXPECT_NE(kr::image::TemporaryNameFor(name), name) << name;
        EXPECT_EQ(kr::image::WriteFile((dir / name).c_str(), kOld), Status::kOk)
            << name.size() << " characters";
        EXPECT_EQ(kr::image::WriteFile((dir / name).c_str(), kNew), Status::kOk)
            << name.size() << " characters";
        EXPECT_EQ(Contents(dir / name), kNew) << name;
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(dir.Names(), names) << "no temporary file is left";
}

// ---- The target's permissions ----

struct FileState {
    std::vector<uint8_t> bytes;
    uid_t uid;
    gid_t gid;
    mode_t mode;
    ino_t inode;
};

FileState StateOf(const std::string& path) {
    FileState state = {};
    struct stat info;
    if (stat(path.c_str(), &info) != 0) {
        ADD_FAILURE() << path << ": " << strerror(errno);
        return state;
    }
    state.bytes = Contents(path);
    state.uid = info.st_uid;
    state.gid = info.st_gid;
    state.mode = info.st_mode & 07777;
    state.inode = info.st_ino;
    return state;
}

void MakeFile(const std::string& path, uid_t uid, gid_t gid, mode_t mode) {
    ASSERT_EQ(kr::image::WriteFile(path.c_str(), kOld), Status::kOk) << path;
    ASSERT_EQ(chown(path.c_str(), uid, gid), 0) << path;
    ASSERT_EQ(chmod(path.c_str(), mode), 0) << path;
}

TEST(ImageFile, SavingHonoursTheTargetsPermissionsAsAWriteInPlaceWould) {
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root: to make other users' files and to save "
                        "as user nobody";
    const struct passwd* nobody = getpwnam("nobody");
    if (!nobody) GTEST_SKIP() << "no user nobody";
    const uid_t uid = nobody->pw_uid;
    const gid_t gid = nobody->pw_gid;

    // A folder outside the build tree, whose parents nobody may not enter.
    std::string base = (std::filesystem::temp_directory_path() /
                        "krondel-save-XXXXXX").string();
    ASSERT_NE(mkdtemp(base.data()), nullptr) << strerror(errno);
    const std::string dir = base + "/folder";
    ASSERT_EQ(mkdir(dir.c_str(), 0755), 0);
    ASSERT_EQ(chown(dir.c_str(), uid, gid), 0);
    ASSERT_EQ(chmod(base.c_str(), 0755), 0);

    const std::string readOnly = dir + "/read-only.png";
    const std::string rootsOwn = dir + "/roots-own.png";
    const std::string everyones = dir + "/everyones.png";
    const std::string locked = dir + "/locked";
    const std::string inLocked = locked + "/mine.png";
    const std::string othersOwn = dir + "/others-own.png";
    const std::string ownFile = dir + "/own.png";
    const std::string fresh = dir + "/fresh.png";
    MakeFile(readOnly, uid, gid, 0444);
    MakeFile(rootsOwn, 0, 0, 0644);
    MakeFile(everyones, 0, 0, 0666);
    ASSERT_EQ(mkdir(locked.c_str(), 0755), 0);
    MakeFile(inLocked, uid, gid, 0644);
    ASSERT_EQ(chown(locked.c_str(), uid, gid), 0);
    ASSERT_EQ(chmod(locked.c_str(), 0555), 0);
    MakeFile(othersOwn, uid, gid, 0640);
    MakeFile(ownFile, uid, gid, 0604);
    const FileState before[] = {StateOf(readOnly), StateOf(rootsOwn),
                                StateOf(everyones), StateOf(inLocked),
                                StateOf(othersOwn), StateOf(ownFile)};

    kr::test::ChildResult child = kr::test::RunInChild([&] {
        if (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0) {
            printf("cannot become nobody\n");
            return;
        }
        for (const std::string& path :
             {readOnly, rootsOwn, everyones, inLocked, ownFile, fresh})
            printf("%s\n", kr::image::StatusName(
                                kr::image::WriteFile(path.c_str(), kNew)));
    });
    ASSERT_TRUE(child.exited);
    EXPECT_EQ(child.out, "write error\nwrite error\nok\nok\nok\nok\n");
    // Root may give a new file any owner: replaced, with the same owner,
    // group and mode.
    EXPECT_EQ(kr::image::WriteFile(othersOwn.c_str(), kNew), Status::kOk);

    // Refused: untouched, owner, mode and contents.
    for (int i : {0, 1}) {
        FileState after = StateOf(i == 0 ? readOnly : rootsOwn);
        EXPECT_EQ(after.bytes, kOld) << i;
        EXPECT_EQ(after.uid, before[i].uid) << i;
        EXPECT_EQ(after.mode, before[i].mode) << i;
        EXPECT_EQ(after.inode, before[i].inode) << i;
    }
    // Written where it is: nobody may not give a new file root's name, and
    // may not add one to the locked folder.
    for (int i : {2, 3}) {
        FileState after = StateOf(i == 2 ? everyones : inLocked);
        EXPECT_EQ(after.bytes, kNew) << i;
        EXPECT_EQ(after.uid, before[i].uid) << i;
        EXPECT_EQ(after.gid, before[i].gid) << i;
        EXPECT_EQ(after.mode, before[i].mode) << i;
        EXPECT_EQ(after.inode, before[i].inode) << i;
    }
    FileState after = StateOf(othersOwn);
    EXPECT_EQ(after.bytes, kNew);
    EXPECT_EQ(after.uid, uid);
    EXPECT_EQ(after.gid, gid);
    EXPECT_EQ(after.mode, 0640u);
    EXPECT_NE(after.inode, before[4].inode) << "replaced, not rewritten";
    // Its own file and a new one: nobody saves them as a save should, the
    // finished file put in place whole.
    after = StateOf(ownFile);
    EXPECT_EQ(after.bytes, kNew);
    EXPECT_EQ(after.uid, uid);
    EXPECT_EQ(after.mode, 0604u);
    EXPECT_NE(after.inode, before[5].inode) << "replaced, not rewritten";
    after = StateOf(fresh);
    EXPECT_EQ(after.bytes, kNew);
    EXPECT_EQ(after.uid, uid);

    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        left.push_back(entry.path().filename().string());
    for (const auto& entry : std::filesystem::directory_iterator(locked))
        left.push_back("locked/" + entry.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"everyones.png", "fresh.png",
                                              "locked", "locked/mine.png",
                                              "others-own.png", "own.png",
                                              "read-only.png", "roots-own.png"}));
    chmod(locked.c_str(), 0755);
    std::filesystem::remove_all(base);
}

}  // namespace
