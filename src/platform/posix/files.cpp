// Files the POSIX way: the program's own folder from /proc, the XDG
// folders, descriptors read with pread.
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/files.h"

#ifndef GLOAMHALL_INSTALLED_DATA
// The fixed data folder, used only when the executable's own folder can't be found; a build may
// define another.
#define GLOAMHALL_INSTALLED_DATA "/usr/local/share/gloamhall"
#endif
#ifndef GLOAMHALL_DATA_FROM_BINARY
// Relative to the folder that holds the executable, not to the working directory.
#define GLOAMHALL_DATA_FROM_BINARY "../share/gloamhall"
#endif

namespace platform {

namespace {

// HOME wins when it is set and not empty, then the password entry of the real user, and last the
// working directory.
std::string homeDirectory()
{
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0')
        return home;
    const passwd* entry = getpwuid(getuid());
    return entry != nullptr && entry->pw_dir != nullptr ? std::string(entry->pw_dir) : std::string(".");
}

// $NAME/gloamhall when NAME holds an absolute path, else ~/fallback/gloamhall.
std::string xdgFolder(const char* name, const char* fallback)
{
    const char* xdg = std::getenv(name);
    if (xdg != nullptr && xdg[0] == '/')
        return std::string(xdg) + "/gloamhall";
    return homeDirectory() + "/" + fallback + "/gloamhall";
}

}  // namespace

// stat follows links, so a link to a folder counts as a folder; a failed stat gives false.
bool isDirectory(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool pathExists(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0;
}

std::string executableDirectory()
{
    char path[4096];
    // readlink writes no terminating NUL, so the string below is built from the returned length.
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return std::string();
    const std::string exe(path, static_cast<size_t>(length));
    const size_t slash = exe.rfind('/');
    // "/opt/g/bin/game" gives "/opt/g/bin". An empty result sends installedDataDirectories to the
    // fixed folder.
    return slash == std::string::npos ? std::string() : exe.substr(0, slash);
}

// The installed share folder, found from the program's own place so that a
// tree installed under any prefix, or moved whole, finds its data.
std::vector<std::string> installedDataDirectories(const std::string& executableFolder)
{
    if (executableFolder.empty())
        return {GLOAMHALL_INSTALLED_DATA};
    // The ".." is folded as text, without touching the disk: "/opt/g/bin" becomes
    // "/opt/g/share/gloamhall".
    return {(std::filesystem::path(executableFolder) / GLOAMHALL_DATA_FROM_BINARY).lexically_normal()};
}

std::string defaultSaveDirectory() { return xdgFolder("XDG_DATA_HOME", ".local/share"); }

std::string configDirectory() { return xdgFolder("XDG_CONFIG_HOME", ".config"); }

// Opens without waiting (a pipe with no writer would block the open).
bool openRegularFile(const std::string& path, int& fd, uint64_t& size, FileFailure* failure)
{
    fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        // The flag is true for a missing file alone, so a caller can tell that from other
        // failures.
        if (failure != nullptr)
            *failure = FileFailure{errno == ENOENT, std::strerror(errno)};
        return false;
    }
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        // info starts zeroed, so when fstat itself fails this is false and the general message is
        // used.
        const bool folder = S_ISDIR(info.st_mode);
        close(fd);
        // After a failure the caller holds no descriptor; after success it owns fd and must close
        // it.
        fd = -1;
        if (failure != nullptr)
            *failure = FileFailure{false, folder ? "a folder, not a regular file" : "not a regular file"};
        return false;
    }
    size = info.st_size > 0 ? static_cast<uint64_t>(info.st_size) : 0;
    return true;
}

void closeDescriptor(int fd) { close(fd); }

// Returns the bytes read, which may be fewer than count: with error 0 the file ended, otherwise
// error holds the errno and the bytes before it still count. pread leaves the descriptor's own
// position alone.
size_t readFileInto(int fd, uint64_t offset, uint8_t* to, size_t count, int& error)
{
    error = 0;
    size_t held = 0;
    while (held < count) {
        // A read may stop short, so each round asks for the rest: with 100 of 300 bytes held, 200
        // more from offset + 100.
        const ssize_t got = pread(fd, to + held, count - held, static_cast<off_t>(offset + held));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            error = errno;
        if (got <= 0)
            break;
        held += static_cast<size_t>(got);
    }
    return held;
}

std::FILE* openStream(const std::string& path, const char* mode) { return std::fopen(path.c_str(), mode); }

bool createFolders(const std::string& folder)
{
    // Starting at 1 skips a leading slash, which would give an empty name. "/a/b/c" makes "/a" and
    // "/a/b" here and "/a/b/c" below.
    for (size_t slash = folder.find('/', 1); slash != std::string::npos; slash = folder.find('/', slash + 1))
        if (mkdir(folder.substr(0, slash).c_str(), 0755) != 0 && errno != EEXIST)
            return false;
    struct stat info {};
    if (mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST)
        return false;
    // EEXIST is also what mkdir gives for a plain file of that name, so only this check proves a
    // folder is there.
    return stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace platform
