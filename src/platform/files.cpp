// Game files: data paths resolve under the data directory, save paths under
// the save directory. Save files are replaced atomically.
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/backend.h"
#include "platform/files.h"
#include "platform/platform.h"

#ifndef GLOAMHALL_INSTALLED_DATA
#define GLOAMHALL_INSTALLED_DATA "/usr/local/share/gloamhall"
#endif
#ifndef GLOAMHALL_DATA_FROM_BINARY
#define GLOAMHALL_DATA_FROM_BINARY "../share/gloamhall"
#endif

namespace platform {

static std::string dataDirectoryOption;
static std::string saveDirectoryOption;
static std::string resolvedDataDirectory;
static std::string resolvedSaveDirectory;
static bool directoriesResolved = false;

static std::string environmentValue(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? std::string(value) : std::string();
}

static bool isDirectory(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

static std::string executableDirectory()
{
    char path[4096];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return std::string();
    const std::string exe(path, static_cast<size_t>(length));
    const size_t slash = exe.rfind('/');
    return slash == std::string::npos ? std::string() : exe.substr(0, slash);
}

std::vector<std::string> dataDirectoryCandidates()
{
    if (!dataDirectoryOption.empty())
        return {dataDirectoryOption};
    const std::string fromEnvironment = environmentValue("GLOAMHALL_DATA");
    if (!fromEnvironment.empty())
        return {fromEnvironment};
    // Beside the program (the build tree), then the installed share folder,
    // found from the program's own place so that a tree installed under any
    // prefix, or moved whole, finds its data.
    const std::string exeDir = executableDirectory();
    if (exeDir.empty())
        return {GLOAMHALL_INSTALLED_DATA};
    return {exeDir + "/data", (std::filesystem::path(exeDir) / GLOAMHALL_DATA_FROM_BINARY).lexically_normal()};
}

static std::string homeDirectory()
{
    const std::string home = environmentValue("HOME");
    if (!home.empty())
        return home;
    const passwd* entry = getpwuid(getuid());
    return entry != nullptr && entry->pw_dir != nullptr ? std::string(entry->pw_dir) : std::string(".");
}

static std::string saveDirectory()
{
    if (!saveDirectoryOption.empty())
        return saveDirectoryOption;
    const std::string fromEnvironment = environmentValue("GLOAMHALL_SAVE");
    if (!fromEnvironment.empty())
        return fromEnvironment;
    const std::string xdg = environmentValue("XDG_DATA_HOME");
    if (!xdg.empty() && xdg[0] == '/')
        return xdg + "/gloamhall";
    return homeDirectory() + "/.local/share/gloamhall";
}

void setDirectoryOptions(const std::string& dataDir, const std::string& saveDir)
{
    dataDirectoryOption = dataDir;
    saveDirectoryOption = saveDir;
    directoriesResolved = false;
}

bool resolveDirectories(std::string& error)
{
    const std::vector<std::string> candidates = dataDirectoryCandidates();
    resolvedSaveDirectory = saveDirectory();
    directoriesResolved = true;
    for (const std::string& candidate : candidates) {
        if (isDirectory(candidate + "/pic")) {
            resolvedDataDirectory = candidate;
            return true;
        }
    }
    resolvedDataDirectory = candidates.front();
    error = "no game data found (a data directory holds pic/); tried:";
    for (const std::string& candidate : candidates)
        error += "\n  " + candidate;
    return false;
}

static void ensureResolved()
{
    if (directoriesResolved)
        return;
    std::string ignored;
    resolveDirectories(ignored);
}

// "pic\\load.tad" -> "pic/load.tad"
static std::string realRelativePath(std::string_view gamePath)
{
    std::string path(gamePath);
    for (char& c : path)
        if (c == '\\')
            c = '/';
    return path;
}

std::string dataFilePath(std::string_view gamePath)
{
    ensureResolved();
    return resolvedDataDirectory + "/" + realRelativePath(gamePath);
}

std::string saveFilePath(std::string_view gamePath)
{
    ensureResolved();
    return resolvedSaveDirectory + "/" + realRelativePath(gamePath);
}

bool readFileAt(const std::string& path, size_t maxBytes, std::vector<uint8_t>& bytes)
{
    bytes.clear();
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool ok = true;
    uint8_t chunk[65536];
    while (bytes.size() < maxBytes) {
        const size_t wanted = std::min(sizeof chunk, maxBytes - bytes.size());
        const ssize_t got = read(fd, chunk, wanted);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            ok = false;
        if (got <= 0)
            break;
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    close(fd);
    return ok;
}

bool readDataFile(std::string_view gamePath, size_t maxBytes, std::vector<uint8_t>& bytes)
{
    return readFileAt(dataFilePath(gamePath), maxBytes, bytes);
}

bool readSaveFile(std::string_view gamePath, size_t maxBytes, std::vector<uint8_t>& bytes)
{
    return readFileAt(saveFilePath(gamePath), maxBytes, bytes);
}

// mkdir -p for the folder of the file.
static bool createParentFolders(const std::string& filePath)
{
    const size_t last = filePath.rfind('/');
    return last == std::string::npos || last == 0 || createFolders(filePath.substr(0, last));
}

static bool writeAll(int fd, const uint8_t* data, size_t size)
{
    while (size > 0) {
        const ssize_t put = write(fd, data, size);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        data += put;
        size -= static_cast<size_t>(put);
    }
    return true;
}

static void syncFolder(const std::string& filePath)
{
    const size_t last = filePath.rfind('/');
    const std::string folder = last == std::string::npos ? std::string(".") : filePath.substr(0, last);
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

bool writeSaveFile(std::string_view gamePath, const uint8_t* data, size_t size)
{
    return replaceFileAtomically(saveFilePath(gamePath), data, size);
}

bool replaceFileAtomically(const std::string& target, const uint8_t* data, size_t size)
{
    if (!createParentFolders(target))
        return false;
    // One fixed temporary name: a write cut short by a crash leaves at most
    // this one file behind, and the next write replaces it.
    const std::string temporary = target + ".tmp";
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    bool ok = writeAll(fd, data, size) && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    ok = ok && rename(temporary.c_str(), target.c_str()) == 0;
    if (!ok) {
        const int reason = errno;  // the caller's message names it
        unlink(temporary.c_str());
        errno = reason;
        return false;
    }
    syncFolder(target);
    return true;
}

}  // namespace platform
