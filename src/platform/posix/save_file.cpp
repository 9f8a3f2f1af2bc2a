// Writing files whole. A save file is replaced through a temporary file of
// this write's own in the same folder, written, flushed and renamed over the
// file, so that a reader sees the old file or the new one, whole, even with
// two games writing at once.
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/backend.h"
#include "platform/files.h"
#include "platform/platform.h"

namespace platform {

namespace {

bool failed(FileFailure* failure, const std::string& reason)
{
    if (failure != nullptr)
        *failure = FileFailure{false, reason};
    return false;
}

bool failedWithErrno(FileFailure* failure) { return failed(failure, std::strerror(errno)); }

std::string folderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string nameOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Where the new file goes: the path itself, or the file a link there points
// to, so that a save file kept elsewhere through a link stays where it is. A
// link to nothing, or to no regular file, is left alone.
bool resolveTarget(const std::string& path, std::string& target, FileFailure* failure)
{
    target = path;
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
        return true;
    char* real = realpath(path.c_str(), nullptr);
    if (real == nullptr)
        return failed(failure, std::string("it is a link to a missing file, which is not followed (") +
                                   std::strerror(errno) + ")");
    target = real;
    std::free(real);
    if (stat(target.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return failed(failure, "it is a link to " + target + ", which is not a regular file");
    return true;
}

// The folder's lock is held while a writer makes its temporary and locks it,
// and while the sweep looks for temporaries to remove: so a temporary whose
// own lock is free belongs to a writer that is gone.
struct FolderLock {
    int fd = -1;
    explicit FolderLock(const std::string& folder) : fd(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
        if (fd >= 0)
            flock(fd, LOCK_EX);
    }
    void release() const
    {
        if (fd >= 0)
            flock(fd, LOCK_UN);
    }
    ~FolderLock()
    {
        if (fd >= 0)
            close(fd);
    }
};

// Removes the temporaries of writers that were killed, or left by an older
// build under the one fixed name NAME.tmp.
void sweepStrayTemporaries(const std::string& folder, const std::string& name)
{
    DIR* listing = opendir(folder.c_str());
    if (listing == nullptr)
        return;
    const std::string prefix = name + ".tmp";
    const int folderFd = dirfd(listing);
    while (const dirent* entry = readdir(listing)) {
        if (std::strncmp(entry->d_name, prefix.c_str(), prefix.size()) != 0)
            continue;
        const int fd = openat(folderFd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat opened {}, named {};
        if (flock(fd, LOCK_EX | LOCK_NB) == 0 && fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) &&
            fstatat(folderFd, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_ino == opened.st_ino)
            unlinkat(folderFd, entry->d_name, 0);
        close(fd);
    }
    closedir(listing);
}

// The mode the new file gets: the old file's, else what the umask leaves of 0666.
mode_t modeFor(const std::string& target)
{
    struct stat info {};
    if (stat(target.c_str(), &info) == 0)
        return info.st_mode & 07777;
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

bool writeAll(int fd, const uint8_t* data, size_t size)
{
    while (size > 0) {
        const ssize_t put = write(fd, data, size);
        if (put < 0 && errno == EINTR)
            continue;
        if (put < 0)
            return false;
        if (put == 0) {
            errno = ENOSPC;
            return false;
        }
        data += put;
        size -= static_cast<size_t>(put);
    }
    return true;
}

}  // namespace

bool writeWholeFile(const std::string& path, const uint8_t* data, size_t size, FileFailure* failure)
{
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0)
        return failedWithErrno(failure);
    bool ok = writeAll(fd, data, size);
    std::string reason = ok ? std::string() : std::strerror(errno);
    struct stat info {};
    const bool regular = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    // The close reports what a network or full disk could not take in the end.
    if (close(fd) != 0 && ok) {
        ok = false;
        reason = std::strerror(errno);
    }
    if (!ok && regular)
        unlink(path.c_str());
    return ok || failed(failure, reason);
}

namespace {

// The replace itself. With flushNow the file and then its folder are flushed
// to the disk before this returns; else the file is in place (a process killed
// from then on keeps it) and its flush is left to the caller through left.
bool replaceFile(const std::string& path, const uint8_t* data, size_t size, bool flushNow, UnflushedFile* left,
                 FileFailure* failure)
{
    std::string target;
    if (!resolveTarget(path, target, failure))
        return false;
    const std::string folder = folderOf(target);
    if (!createFolders(folder))
        return failedWithErrno(failure);
    FolderLock folderLock(folder);
    sweepStrayTemporaries(folder, nameOf(target));
    std::string temporary = target + ".tmp-XXXXXX";
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return failedWithErrno(failure);
    flock(fd, LOCK_EX);
    folderLock.release();
    const bool ok = fchmod(fd, modeFor(target)) == 0 && writeAll(fd, data, size) &&
                    (!flushNow || fsync(fd) == 0) && rename(temporary.c_str(), target.c_str()) == 0;
    const std::string reason = std::strerror(errno);
    if (!ok)
        unlink(temporary.c_str());
    if (!ok || flushNow)
        close(fd);  // after the rename: the lock kept the sweep off the temporary until then
    if (!ok)
        return failed(failure, reason);
    if (!flushNow) {
        *left = UnflushedFile{fd, folder};
        return true;
    }
    if (folderLock.fd >= 0)
        fsync(folderLock.fd);
#ifdef __EMSCRIPTEN__
    web::persistSaveFolder();  // the browser's storage holds the file only once synced
#endif
    return true;
}

}  // namespace

bool replaceFileAtomically(const std::string& path, const uint8_t* data, size_t size, FileFailure* failure)
{
    return replaceFile(path, data, size, true, nullptr, failure);
}

bool replaceFileLeavingFlush(const std::string& path, const uint8_t* data, size_t size, UnflushedFile& left,
                             FileFailure* failure)
{
    return replaceFile(path, data, size, false, &left, failure);
}

bool flushReplacedFile(UnflushedFile& file, FileFailure* failure)
{
    bool ok = fsync(file.fd) == 0;
    std::string reason = ok ? std::string() : std::strerror(errno);
    close(file.fd);
    file.fd = -1;
    const int folderFd = open(file.folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (ok && (folderFd < 0 || fsync(folderFd) != 0)) {
        ok = false;
        reason = std::strerror(errno);
    }
    if (folderFd >= 0)
        close(folderFd);
    return ok || failed(failure, reason);
}

}  // namespace platform
