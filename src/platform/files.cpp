// Game files: data paths resolve under the data directory, save paths under
// the save directory. Only regular files are read.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "platform/backend.h"
#include "platform/files.h"
#include "platform/platform.h"

namespace platform {

static std::string dataDirectoryOption;
static std::string saveDirectoryOption;
static std::string resolvedDataDirectory;
static std::string resolvedSaveDirectory;
// False until resolveDirectories has run, and again after setDirectoryOptions, so that the next
// path asked for works the folders out from the new options.
static bool directoriesResolved = false;

static std::string environmentValue(const char* name)
{
    const char* value = std::getenv(name);
    // An unset variable and one set to nothing both come out empty, so callers fall through to
    // their next choice for either.
    return value != nullptr ? std::string(value) : std::string();
}

std::vector<std::string> dataDirectoryCandidates()
{
    // An explicit choice stands alone: with the option or the variable set the list holds that one
    // entry, so a mistyped folder is reported instead of being replaced by another.
    if (!dataDirectoryOption.empty())
        return {dataDirectoryOption};
    const std::string fromEnvironment = environmentValue("GLOAMHALL_DATA");
    if (!fromEnvironment.empty())
        return {fromEnvironment};
    // Beside the program (the build tree), then the installed share folder,
    // found from the program's own place so that a tree installed under any
    // prefix, or moved whole, finds its data.
    const std::string exeDir = executableDirectory();
    std::vector<std::string> candidates = installedDataDirectories(exeDir);
    if (!exeDir.empty())
        candidates.insert(candidates.begin(), exeDir + "/data");
    return candidates;
}

static std::string saveDirectory()
{
    if (!saveDirectoryOption.empty())
        return saveDirectoryOption;
    const std::string fromEnvironment = environmentValue("GLOAMHALL_SAVE");
    if (!fromEnvironment.empty())
        return fromEnvironment;
    return defaultSaveDirectory();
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
    // Set even when no candidate fits, so that ensureResolved does not search again for every
    // path.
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
    // The message is dropped here; a caller that wants to report missing data calls
    // resolveDirectories itself, before the first path is asked for.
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
    // An empty gamePath gives the folder with a separator at its end, which screenshotFolder
    // relies on and strips.
    return resolvedSaveDirectory + "/" + realRelativePath(gamePath);
}

// Fills in failure when the caller passed one and returns false in either case, so that a failing
// path can end in one expression.
static bool failed(FileFailure* failure, bool missing, const std::string& reason)
{
    if (failure != nullptr)
        *failure = FileFailure{missing, reason};
    return false;
}

// Reads at most maxBytes from offset straight into the vector, sized for the
// rest of the file at once (it still grows should the file grow meanwhile).
static bool readPart(int fd, uint64_t fileSize, uint64_t offset, size_t maxBytes, std::vector<uint8_t>& bytes,
                     FileFailure* failure)
{
    bytes.clear();
    size_t room = 65536;
    // A 100-byte file read from its start gets a room of 101: the first read asks for 101 bytes,
    // gets 100, and that short count ends the loop without a second read. The cap keeps the + 1
    // from wrapping where size_t is narrower than the file's size. An offset at or past the stated
    // end keeps the 64 KiB guess.
    if (fileSize > offset)
        room = static_cast<size_t>(std::min<uint64_t>(fileSize - offset, SIZE_MAX - 1)) + 1;  // one more sees the end
    int error = 0;
    size_t held = 0;
    while (held < maxBytes && error == 0) {
        // Once held reaches room the buffer doubles: with a room of 65536 it grows to 65536,
        // 131072, then 262144 bytes, cut off at maxBytes.
        bytes.resize(std::min(maxBytes, held + std::max(room, held)));
        const size_t wanted = bytes.size() - held;
        const size_t got = readFileInto(fd, offset + held, bytes.data() + held, wanted, error);
        held += got;
        if (got < wanted)
            break;
    }
    // Drops the part of the buffer that was not filled. After a failed read the bytes that came
    // before it stay in the vector, so the result must be checked before they are used.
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
    closeDescriptor(fd);
    return read;
}

OpenFile::~OpenFile() { closeFile(*this); }

// The moved-from file is left with descriptor -1, so its destructor closes nothing and the
// descriptor keeps a single owner.
OpenFile::OpenFile(OpenFile&& other) noexcept
    : descriptor(std::exchange(other.descriptor, -1)), size(other.size), path(std::move(other.path))
{
}

OpenFile& OpenFile::operator=(OpenFile&& other) noexcept
{
    // The file held so far is closed first, or its descriptor would leak; the self check keeps a
    // file moved onto itself from being closed.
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
    // An OpenFile can be used again without closing it by hand; if the new open fails, the old
    // file is gone all the same.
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
    // The size noted at the open only sizes the buffer, so a file that has grown since is still
    // read on, up to maxBytes.
    return readPart(file.descriptor, file.size, offset, maxBytes, bytes, failure);
}

void closeFile(OpenFile& file)
{
    if (file.descriptor >= 0)
        closeDescriptor(file.descriptor);
    // With -1 in place a second call does nothing, which the destructor needs after an explicit
    // close.
    file.descriptor = -1;
}

bool readDataFile(std::string_view gamePath, size_t maxBytes, std::vector<uint8_t>& bytes, FileFailure* failure)
{
    return readFileAt(dataFilePath(gamePath), maxBytes, bytes, failure);
}

bool writeSaveFile(std::string_view gamePath, const uint8_t* data, size_t size, FileFailure* failure)
{
    return replaceFileAtomically(saveFilePath(gamePath), data, size, failure);
}

bool readSaveFile(std::string_view gamePath, size_t maxBytes, std::vector<uint8_t>& bytes, FileFailure* failure)
{
    return readFileAt(saveFilePath(gamePath), maxBytes, bytes, failure);
}

}  // namespace platform
