/*
 * d3dx9/file_posix.cpp - reading an image file whole and writing one
 * without ever destroying what was there, on POSIX (Linux and the web's
 * file system). file_win32.cpp keeps the same promises on Windows.
 *
 * Reading takes regular files only, and only up to kMaxFileBytes: a FIFO,
 * a device or a folder is refused from its metadata before a byte is read
 * (and is opened, if at all, without blocking), so a path can neither hang
 * the game nor feed it endless data.
 *
 * Writing honours the target's permissions as a write in place would: a
 * target the process may not open for writing is refused untouched. The
 * new contents go to an unnamed file in the target's folder (O_TMPFILE),
 * which is synced, given the target's mode, owner and group, linked in
 * under the target's one temporary name (file_names.h) and renamed over
 * the target: the target is at every moment either the old file or the
 * complete new one, a crash leaves at most that one complete file behind,
 * and the next save replaces it. Where the file system has no unnamed
 * files the temporary name is written directly. Two cases are written in
 * place instead, which is not atomic: a folder that refuses new files
 * (the target itself being writable), and a target whose owner or group
 * the process may not give a new file. A symlink is followed: the file it
 * names is replaced and the link stays. A target that exists and is not a
 * regular file is refused untouched. On any failure the temporary file is
 * removed.
 *
 * A refusal of the system's gives its errno in words (report/report.h),
 * taken right after the call that failed.
 *
 * Knows nothing of image formats (image.cpp) or textures.
 */
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "d3dx9/file_names.h"
#include "d3dx9/image.h"
#include "report/report.h"

namespace kr::image {
namespace {

// A failure the system gave: the status, and errno's cause when asked for.
Status SystemFailure(Status status, const char** reason) {
    if (reason) *reason = report::ErrnoReason(errno);
    return status;
}

// A file descriptor closed when it goes out of scope.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    // Closes now and reports the result: a late write error shows here.
    bool Close() {
        int fd = fd_;
        fd_ = -1;
        return close(fd) == 0;
    }

private:
    int fd_;
};

std::string DirectoryOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// The path that a write to `path` really replaces: symlinks followed to
// the file they name, which need not exist yet. False on a loop or a
// link that cannot be read.
bool ResolveTarget(const char* path, std::string* target) {
    std::string current = path;
    // The same bound the kernel puts on nested links.
    for (int hops = 0; hops < 40; ++hops) {
        struct stat info;
        if (lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            *target = current;
            return true;
        }
        char link[PATH_MAX];
        ssize_t length = readlink(current.c_str(), link, sizeof link - 1);
        if (length <= 0) return false;
        link[length] = '\0';
        if (link[0] == '/')
            current = link;
        else
            current = DirectoryOf(current) + "/" + link;
    }
    errno = ELOOP;
    return false;
}

bool WriteAll(int fd, const uint8_t* data, size_t size) {
    while (size > 0) {
        ssize_t wrote = write(fd, data, size);
        if (wrote < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += wrote;
        size -= (size_t)wrote;
    }
    return true;
}

// The file that receives the new contents, in the target's folder, and
// the name it is linked in under once complete.
struct Temporary {
    int fd = -1;
    bool named = false;  // linked in under `path` from the start
    std::string path;
};

// An unnamed file where the file system has them, else the temporary
// name itself, created afresh (a stray one of an earlier save is
// removed first). Permissions: those a new file gets (the umask applies).
bool CreateTemporary(const std::string& directory, Temporary* temporary) {
#ifdef O_TMPFILE
    temporary->fd = open(directory.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC,
                         0666);
    if (temporary->fd >= 0) return true;
    // Refused for lack of permission: a named file would be too.
    if (errno == EACCES || errno == EPERM || errno == EROFS) return false;
#endif
    unlink(temporary->path.c_str());
    temporary->fd = open(temporary->path.c_str(),
                         O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                         0666);
    temporary->named = temporary->fd >= 0;
    return temporary->named;
}

// Gives the complete unnamed file its temporary name; one left by an
// earlier save that ended early is replaced. Linking a descriptor
// directly needs the right to open any file by its handle; /proc's name
// for it needs /proc.
bool LinkTemporary(const Temporary& temporary) {
    if (temporary.named) return true;
    const char* path = temporary.path.c_str();
    char self[64];
    snprintf(self, sizeof self, "/proc/self/fd/%d", temporary.fd);
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (linkat(temporary.fd, "", AT_FDCWD, path, AT_EMPTY_PATH) == 0)
            return true;
        bool exists = errno == EEXIST;
        if (linkat(AT_FDCWD, self, AT_FDCWD, path, AT_SYMLINK_FOLLOW) == 0)
            return true;
        if (!exists && errno != EEXIST) return false;
        unlink(path);
    }
    return false;
}

// The target's mode, owner and group on the new file; false when the
// process may not give it the owner or group (the mode it may always set
// on a file it owns).
bool TakeOverPermissions(int fd, const struct stat& existing) {
    struct stat info;
    if (fstat(fd, &info) != 0) return false;
    if ((info.st_uid != existing.st_uid || info.st_gid != existing.st_gid) &&
        fchown(fd, existing.st_uid, existing.st_gid) != 0)
        return false;
    // After the owner: changing it clears the set-user and set-group bits.
    return fchmod(fd, existing.st_mode & 07777) == 0;
}

// The target rewritten where it is, through a descriptor opened for
// writing: the new bytes, then the old file's excess cut off.
bool WriteInPlace(int fd, const std::vector<uint8_t>& bytes) {
    return lseek(fd, 0, SEEK_SET) == 0 &&
           WriteAll(fd, bytes.data(), bytes.size()) &&
           ftruncate(fd, (off_t)bytes.size()) == 0 && fsync(fd) == 0;
}

// So that the rename itself survives a crash. Best effort: some file
// systems refuse to sync a folder, and the data is safe either way.
void SyncDirectory(const std::string& directory) {
    int fd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    (void)fsync(fd);
    close(fd);
}

}  // namespace

Status ReadFile(const char* path, std::vector<uint8_t>* bytes,
                const char** reason) {
    bytes->clear();
    if (!path) return Status::kNotFound;
    // Look before opening: opening some devices has effects of its own.
    struct stat info;
    if (stat(path, &info) != 0) return SystemFailure(Status::kNotFound, reason);
    if (!S_ISREG(info.st_mode)) return Status::kNotRegularFile;
    // Without O_NONBLOCK a FIFO put in the file's place since would block.
    Fd file(open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (file.get() < 0) return SystemFailure(Status::kNotFound, reason);
    if (fstat(file.get(), &info) != 0)
        return SystemFailure(Status::kReadError, reason);
    if (!S_ISREG(info.st_mode)) return Status::kNotRegularFile;
    if ((uint64_t)info.st_size > kMaxFileBytes) return Status::kFileTooLarge;

    // The size read is the size seen: a file that grows meanwhile is cut
    // there, one that shrinks gives what it still holds.
    bytes->resize((size_t)info.st_size);
    size_t got = 0;
    while (got < bytes->size()) {
        ssize_t n = read(file.get(), bytes->data() + got, bytes->size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const Status failed = SystemFailure(Status::kReadError, reason);
            bytes->clear();
            bytes->shrink_to_fit();
            return failed;
        }
        if (n == 0) break;
        got += (size_t)n;
    }
    bytes->resize(got);
    return Status::kOk;
}

Status WriteFile(const char* path, const std::vector<uint8_t>& bytes,
                 const char** reason) {
    if (!path || !*path) {
        errno = ENOENT;
        return SystemFailure(Status::kWriteError, reason);
    }
    std::string target;
    if (!ResolveTarget(path, &target))
        return SystemFailure(Status::kWriteError, reason);
    struct stat existing;
    bool replacing = stat(target.c_str(), &existing) == 0;
    if (!replacing && errno != ENOENT)
        return SystemFailure(Status::kWriteError, reason);
    if (replacing && !S_ISREG(existing.st_mode))
        return Status::kNotRegularFile;
    // Whether a write in place would be allowed; kept for writing there.
    Fd inPlace(replacing ? open(target.c_str(), O_WRONLY | O_NONBLOCK |
                                                    O_CLOEXEC | O_NOCTTY)
                         : -1);
    if (replacing && inPlace.get() < 0)
        return SystemFailure(Status::kWriteError, reason);
    if (replacing && (fstat(inPlace.get(), &existing) != 0 ||
                      !S_ISREG(existing.st_mode)))
        return Status::kNotRegularFile;

    const std::string directory = DirectoryOf(target);
    Temporary temporary;
    temporary.path = directory + "/" +
                     TemporaryNameFor(target.substr(BaseNameStart(target, false)));
    if (!CreateTemporary(directory, &temporary)) {
        if (!replacing || (errno != EACCES && errno != EPERM))
            return SystemFailure(Status::kWriteError, reason);
        return WriteInPlace(inPlace.get(), bytes) && inPlace.Close()
                   ? Status::kOk
                   : SystemFailure(Status::kWriteError, reason);
    }
    Fd file(temporary.fd);
    if (replacing && !TakeOverPermissions(file.get(), existing)) {
        // A new file would change hands: the old one takes the bytes.
        file.Close();
        if (temporary.named) unlink(temporary.path.c_str());
        return WriteInPlace(inPlace.get(), bytes) && inPlace.Close()
                   ? Status::kOk
                   : SystemFailure(Status::kWriteError, reason);
    }
    bool ok = WriteAll(file.get(), bytes.data(), bytes.size());
    ok = ok && fsync(file.get()) == 0;
    bool linked = temporary.named;
    if (ok) linked = ok = LinkTemporary(temporary);
    ok = file.Close() && ok;
    ok = ok && rename(temporary.path.c_str(), target.c_str()) == 0;
    if (!ok) {
        int saved = errno;
        if (linked) unlink(temporary.path.c_str());
        errno = saved;
        return SystemFailure(Status::kWriteError, reason);
    }
    SyncDirectory(directory);
    return Status::kOk;
}

}  // namespace kr::image
