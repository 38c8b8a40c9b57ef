/*
 * d3dx9/image_file.cpp - reading an image file whole and writing one
 * without ever destroying what was there.
 *
 * Reading takes regular files only, and only up to kMaxFileBytes: a FIFO,
 * a device or a folder is refused from its metadata before a byte is read
 * (and is opened, if at all, without blocking), so a path can neither hang
 * the game nor feed it endless data.
 *
 * Writing goes to a new file in the target's folder, which is flushed to
 * disk and then renamed over the target, so the target is at every moment
 * either the old file or the complete new one. A symlink is followed: the
 * file it names is replaced and the link stays. A target that exists and
 * is not a regular file is refused untouched. On any failure only the
 * temporary file is removed.
 *
 * POSIX only; knows nothing of image formats (image.cpp) or textures.
 */
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <string>

#include "d3dx9/image.h"

namespace kr::image {
namespace {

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

std::string BaseNameOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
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

// Creates a new, empty file beside `target` with the permissions a new
// file gets (the umask applies), and names it in *temporary.
int CreateTemporary(const std::string& target, std::string* temporary) {
    static std::atomic<unsigned> counter{0};
    const std::string stem =
        DirectoryOf(target) + "/." + BaseNameOf(target) + ".";
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[48];
        snprintf(suffix, sizeof suffix, "%ld.%u.tmp", (long)getpid(),
                 counter.fetch_add(1));
        *temporary = stem + suffix;
        int fd = open(temporary->c_str(),
                      O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                      0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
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

Status ReadFile(const char* path, std::vector<uint8_t>* bytes) {
    bytes->clear();
    if (!path) return Status::kNotFound;
    // Look before opening: opening some devices has effects of its own.
    struct stat info;
    if (stat(path, &info) != 0) return Status::kNotFound;
    if (!S_ISREG(info.st_mode)) return Status::kNotRegularFile;
    // Without O_NONBLOCK a FIFO put in the file's place since would block.
    Fd file(open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (file.get() < 0) return Status::kNotFound;
    if (fstat(file.get(), &info) != 0) return Status::kReadError;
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
            bytes->clear();
            bytes->shrink_to_fit();
            return Status::kReadError;
        }
        if (n == 0) break;
        got += (size_t)n;
    }
    bytes->resize(got);
    return Status::kOk;
}

Status WriteFile(const char* path, const std::vector<uint8_t>& bytes) {
    if (!path || !*path) return Status::kWriteError;
    std::string target;
    if (!ResolveTarget(path, &target)) return Status::kWriteError;
    struct stat existing;
    bool replacing = stat(target.c_str(), &existing) == 0;
    if (!replacing && errno != ENOENT) return Status::kWriteError;
    if (replacing && !S_ISREG(existing.st_mode))
        return Status::kNotRegularFile;

    std::string temporary;
    Fd file(CreateTemporary(target, &temporary));
    if (file.get() < 0) return Status::kWriteError;
    // A replaced file keeps its permissions.
    bool ok = !replacing ||
              fchmod(file.get(), existing.st_mode & 07777) == 0;
    ok = ok && WriteAll(file.get(), bytes.data(), bytes.size());
    ok = ok && fsync(file.get()) == 0;
    ok = file.Close() && ok;
    ok = ok && rename(temporary.c_str(), target.c_str()) == 0;
    if (!ok) {
        int saved = errno;
        unlink(temporary.c_str());
        errno = saved;
        return Status::kWriteError;
    }
    SyncDirectory(DirectoryOf(target));
    return Status::kOk;
}

}  // namespace kr::image
