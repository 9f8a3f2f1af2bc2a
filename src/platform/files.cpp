// Game files: data paths resolve under the data directory, save paths under
// the save directory. Only regular files are read.
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>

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

static bool failed(FileFailure* failure, bool missing, const std::string& reason)
{
    if (failure != nullptr)
        *failure = FileFailure{missing, reason};
    return false;
}

// Opens without waiting (a pipe with no writer would block the open), and
// only a regular file: a pipe, a device or a folder is refused.
static bool openRegularFile(const std::string& path, int& fd, uint64_t& size, FileFailure* failure)
{
    fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return failed(failure, errno == ENOENT, std::strerror(errno));
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        const bool folder = S_ISDIR(info.st_mode);
        close(fd);
        fd = -1;
        return failed(failure, false, folder ? "a folder, not a regular file" : "not a regular file");
    }
    size = info.st_size > 0 ? static_cast<uint64_t>(info.st_size) : 0;
    return true;
}

size_t readFileInto(int fd, uint64_t offset, uint8_t* to, size_t count, int& error)
{
    error = 0;
    size_t held = 0;
    while (held < count) {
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

// Reads at most maxBytes from offset straight into the vector, sized for the
// rest of the file at once (it still grows should the file grow meanwhile).
static bool readPart(int fd, uint64_t fileSize, uint64_t offset, size_t maxBytes, std::vector<uint8_t>& bytes,
                     FileFailure* failure)
{
    bytes.clear();
    size_t room = 65536;
    if (fileSize > offset)
        room = static_cast<size_t>(std::min<uint64_t>(fileSize - offset, SIZE_MAX - 1)) + 1;  // one more sees the end
    int error = 0;
    size_t held = 0;
    while (held < maxBytes && error == 0) {
        bytes.resize(std::min(maxBytes, held + std::max(room, held)));
        const size_t wanted = bytes.size() - held;
        const size_t got = readFileInto(fd, offset + held, bytes.data() + held, wanted, error);
        held += got;
        if (got < wanted)
            break;
    }
    bytes.resize(held);
    return error == 0 || failed(failure, false, std::strerror(error));
}

bool readFileAt(const std::string& path, size_t maxBytes, std::vector<uint8_t>& bytes, FileFailure* failure)
{
    bytes.clear();
    int fd = -1;
    uint64_t size = 0;
    if (!openRegularFile(path, fd, size, failure))
        return false;
    const bool read = readPart(fd, size, 0, maxBytes, bytes, failure);
    close(fd);
    return read;
}

OpenFile::~OpenFile() { closeFile(*this); }

OpenFile::OpenFile(OpenFile&& other) noexcept
    : descriptor(std::exchange(other.descriptor, -1)), size(other.size), path(std::move(other.path))
{
}

OpenFile& OpenFile::operator=(OpenFile&& other) noexcept
{
    if (this != &other) {
        closeFile(*this);
        descriptor = std::exchange(other.descriptor, -1);
        size = other.size;
        path = std::move(other.path);
    }
    return *this;
}

bool openFileAt(const std::string& path, OpenFile& file, FileFailure* failure)
{
    closeFile(file);
    file.path = path;
    return openRegularFile(file.path, file.descriptor, file.size, failure);
}

bool openDataFile(std::string_view gamePath, OpenFile& file, FileFailure* failure)
{
    return openFileAt(dataFilePath(gamePath), file, failure);
}

bool readFilePart(const OpenFile& file, uint64_t offset, size_t maxBytes, std::vector<uint8_t>& bytes,
                  FileFailure* failure)
{
    return readPart(file.descriptor, file.size, offset, maxBytes, bytes, failure);
}

void closeFile(OpenFile& file)
{
    if (file.descriptor >= 0)
        close(file.descriptor);
    file.descriptor = -1;
}

bool readDataFile(std::string_view gamePath, size_t maxBytes, std::vector<uint8_t>& bytes, FileFailure* failure)
{
    return readFileAt(dataFilePath(gamePath), maxBytes, bytes, failure);
}

bool readSaveFile(std::string_view gamePath, size_t maxBytes, std::vector<uint8_t>& bytes, FileFailure* failure)
{
    return readFileAt(saveFilePath(gamePath), maxBytes, bytes, failure);
}

}  // namespace platform
