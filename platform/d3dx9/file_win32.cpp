/*
 * d3dx9/file_win32.cpp - reading an image file whole and writing one
 * without ever destroying what was there, on Windows. The same promises
 * as file_posix.cpp, kept with Win32 calls:
 *
 * Reading takes files on disk only (no folder, device such as "CON" or
 * "NUL", or pipe), and only up to kMaxFileBytes, refused before a byte is
 * read.
 *
 * Writing honours the target's permissions as a write in place would: a
 * read-only target, or one the process may not open for writing, is
 * refused untouched. The new contents go to the target's one temporary
 * name in its folder (file_names.h; a stray one of an earlier save is
 * overwritten), are flushed to disk (FlushFileBuffers) and then take the
 * target's place with ReplaceFileA, which keeps the target's attributes
 * and security, or MoveFileExA (MOVEFILE_REPLACE_EXISTING |
 * MOVEFILE_WRITE_THROUGH) for a new target or where ReplaceFileA is
 * refused. A folder that refuses new files, the target itself being
 * writable, is written in place, which is not atomic. A path naming
 * something else than a file on disk is refused untouched. On any failure
 * the temporary file is removed.
 *
 * A refusal of the system's gives GetLastError in the words file_posix.cpp
 * takes from errno, taken right after the call that failed.
 *
 * Knows nothing of image formats (image.cpp) or textures.
 */
#include <stdio.h>

#include <string>

#include "d3dx9/file_names.h"
#include "d3dx9/image.h"
#include "platform/win32.h"

namespace kr::image {
namespace {

// A file handle closed when it goes out of scope.
class Handle {
public:
    explicit Handle(HANDLE handle) : handle_(handle) {}
    ~Handle() {
        if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HANDLE get() const { return handle_; }
    bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
    // Closes now and reports the result.
    bool Close() {
        HANDLE handle = handle_;
        handle_ = INVALID_HANDLE_VALUE;
        return CloseHandle(handle) != 0;
    }

private:
    HANDLE handle_;
};

// The last error in the words errno's causes have on POSIX.
const char* LastErrorReason() {
    const DWORD error = GetLastError();
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_NAME:
        case ERROR_BAD_NETPATH:
            return "not found";
        case ERROR_ACCESS_DENIED:
            return "permission denied";
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
            return "in use by another program";
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return "no space left";
        case ERROR_WRITE_PROTECT:
            return "read-only file system";
        case ERROR_FILENAME_EXCED_RANGE:
            return "name too long";
        case ERROR_TOO_MANY_OPEN_FILES:
            return "too many open files";
        case ERROR_NOT_ENOUGH_MEMORY:
        case ERROR_OUTOFMEMORY:
            return "out of memory";
    }
    static char text[32];
    snprintf(text, sizeof text, "error %lu", (unsigned long)error);
    return text;
}

// A failure the system gave: the status, and its cause when asked for.
Status SystemFailure(Status status, const char** reason) {
    if (reason) *reason = LastErrorReason();
    return status;
}

// A failure with a cause of its own.
Status Failure(Status status, const char* cause, const char** reason) {
    if (reason) *reason = cause;
    return status;
}

constexpr DWORD kShareAll =
    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Files on disk only: a device name opens a character device, a pipe
// name a pipe.
bool OnDisk(HANDLE handle) {
    return GetFileType(handle) == FILE_TYPE_DISK;
}

bool WriteAll(HANDLE handle, const uint8_t* data, size_t size) {
    while (size > 0) {
        DWORD chunk = size > (1u << 30) ? (1u << 30) : (DWORD)size;
        DWORD wrote = 0;
        if (!::WriteFile(handle, data, chunk, &wrote, nullptr) || wrote == 0)
            return false;
        data += wrote;
        size -= wrote;
    }
    return true;
}

bool WriteInPlace(HANDLE handle, const std::vector<uint8_t>& bytes) {
    return SetFilePointer(handle, 0, nullptr, FILE_BEGIN) == 0 &&
           WriteAll(handle, bytes.data(), bytes.size()) &&
           SetEndOfFile(handle) && FlushFileBuffers(handle);
}

}  // namespace

Status ReadFile(const char* path, std::vector<uint8_t>* bytes,
                const char** reason) {
    bytes->clear();
    if (!path || !*path) return Failure(Status::kNotFound, "not found", reason);
    // Look before opening: opening a device has effects of its own.
    DWORD attributes = GetFileAttributesA(path);
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return SystemFailure(Status::kNotFound, reason);
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return Status::kNotRegularFile;
    Handle file(CreateFileA(path, GENERIC_READ, kShareAll, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) return SystemFailure(Status::kNotFound, reason);
    if (!OnDisk(file.get())) return Status::kNotRegularFile;
    LARGE_INTEGER size;
    if (!GetFileSizeEx(file.get(), &size))
        return SystemFailure(Status::kReadError, reason);
    if ((uint64_t)size.QuadPart > kMaxFileBytes) return Status::kFileTooLarge;

    // The size read is the size seen: a file that grows meanwhile is cut
    // there, one that shrinks gives what it still holds.
    bytes->resize((size_t)size.QuadPart);
    size_t got = 0;
    while (got < bytes->size()) {
        DWORD n = 0;
        if (!::ReadFile(file.get(), bytes->data() + got,
                        (DWORD)(bytes->size() - got), &n, nullptr)) {
            const Status failed = SystemFailure(Status::kReadError, reason);
            bytes->clear();
            bytes->shrink_to_fit();
            return failed;
        }
        if (n == 0) break;
        got += n;
    }
    bytes->resize(got);
    return Status::kOk;
}

Status WriteFile(const char* path, const std::vector<uint8_t>& bytes,
                 const char** reason) {
    if (!path || !*path)
        return Failure(Status::kWriteError, "not found", reason);
    const std::string target = path;
    DWORD attributes = GetFileAttributesA(path);
    const bool replacing = attributes != INVALID_FILE_ATTRIBUTES;
    if (!replacing && GetLastError() != ERROR_FILE_NOT_FOUND)
        return SystemFailure(Status::kWriteError, reason);
    if (replacing && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return Status::kNotRegularFile;
    if (replacing && (attributes & FILE_ATTRIBUTE_READONLY))
        return Failure(Status::kWriteError, "permission denied", reason);
    // Whether a write in place would be allowed; kept for writing there.
    Handle inPlace(replacing ? CreateFileA(path, GENERIC_WRITE, kShareAll,
                                           nullptr, OPEN_EXISTING,
                                           FILE_ATTRIBUTE_NORMAL, nullptr)
                             : INVALID_HANDLE_VALUE);
    if (replacing && !inPlace.valid())
        return SystemFailure(Status::kWriteError, reason);
    if (replacing && !OnDisk(inPlace.get())) return Status::kNotRegularFile;

    const size_t base = BaseNameStart(target, true);
    const std::string temporary =
        target.substr(0, base) + TemporaryNameFor(target.substr(base));
    Handle file(CreateFileA(temporary.c_str(), GENERIC_WRITE, 0, nullptr,
                            CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) {
        if (!replacing || GetLastError() != ERROR_ACCESS_DENIED)
            return SystemFailure(Status::kWriteError, reason);
        return WriteInPlace(inPlace.get(), bytes) && inPlace.Close()
                   ? Status::kOk
                   : SystemFailure(Status::kWriteError, reason);
    }
    bool ok = WriteAll(file.get(), bytes.data(), bytes.size());
    ok = ok && FlushFileBuffers(file.get());
    // Closing must not hide why writing failed.
    const DWORD writeError = ok ? 0 : GetLastError();
    ok = file.Close() && ok;
    // The target must not be held open while it is replaced.
    if (replacing) inPlace.Close();
    if (ok && replacing)
        ok = ReplaceFileA(path, temporary.c_str(), nullptr,
                          REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr) ||
             MoveFileExA(temporary.c_str(), path,
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    else if (ok)
        ok = MoveFileExA(temporary.c_str(), path, MOVEFILE_WRITE_THROUGH);
    if (!ok) {
        if (writeError) SetLastError(writeError);
        const Status failed = SystemFailure(Status::kWriteError, reason);
        DeleteFileA(temporary.c_str());
        return failed;
    }
    return Status::kOk;
}

}  // namespace kr::image
