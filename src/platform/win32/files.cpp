// Files the Windows way: UTF-16 paths (CreateFileW), 64-bit sizes and
// offsets, the program's own folder from its module, saves in
// %APPDATA%\Gloamhall. A file opened here is held as a C runtime descriptor
// over its handle, which readFileInto reads at an offset of its own, so the
// sample reader and the game may read one file at once.
#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <shlobj.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string>

#include "platform/files.h"
#include "platform/win32/text.h"

namespace platform {

namespace {

bool failed(FileFailure* failure, bool missing, const std::string& reason)
{
    if (failure != nullptr)
        *failure = FileFailure{missing, reason};
    return false;
}

std::string roamingAppData()
{
    wchar_t* folder = nullptr;
    std::string path;
    if (SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_CREATE, nullptr, &folder) == S_OK)
        path = win32::utf8Text(folder);
    CoTaskMemFree(folder);
    if (path.empty()) {
        const wchar_t* appData = _wgetenv(L"APPDATA");
        path = appData != nullptr ? win32::utf8Text(appData) : std::string(".");
    }
    return path;
}

}  // namespace

bool isDirectory(const std::string& path)
{
    const DWORD attributes = GetFileAttributesW(win32::wideText(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool pathExists(const std::string& path)
{
    return GetFileAttributesW(win32::wideText(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string executableDirectory()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0)
            return std::string();
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    const size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::string() : win32::utf8Text(path.substr(0, slash));
}

// Windows has no shared install tree: the data sits beside the program.
std::vector<std::string> installedDataDirectories(const std::string&) { return {}; }

std::string defaultSaveDirectory() { return roamingAppData() + "\\Gloamhall"; }

std::string configDirectory() { return defaultSaveDirectory(); }

bool openRegularFile(const std::string& path, int& fd, uint64_t& size, FileFailure* failure)
{
    fd = -1;
    const std::wstring wide = win32::wideText(path);
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return failed(failure, false, "a folder, not a regular file");
    const HANDLE handle = CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        return failed(failure, error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND,
                      win32::systemErrorText(error));
    }
    LARGE_INTEGER length{};
    if (GetFileType(handle) != FILE_TYPE_DISK || !GetFileSizeEx(handle, &length)) {
        CloseHandle(handle);
        return failed(failure, false, "not a regular file");
    }
    fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDONLY | _O_BINARY);
    if (fd < 0) {
        CloseHandle(handle);
        return failed(failure, false, "too many files open");
    }
    size = length.QuadPart > 0 ? static_cast<uint64_t>(length.QuadPart) : 0;
    return true;
}

void closeDescriptor(int fd) { _close(fd); }

size_t readFileInto(int fd, uint64_t offset, uint8_t* to, size_t count, int& error)
{
    error = 0;
    const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    size_t held = 0;
    while (held < count) {
        OVERLAPPED at{};
        const uint64_t position = offset + held;
        at.Offset = static_cast<DWORD>(position);
        at.OffsetHigh = static_cast<DWORD>(position >> 32);
        const DWORD wanted = static_cast<DWORD>(std::min<size_t>(count - held, 1u << 30));
        DWORD got = 0;
        if (!ReadFile(handle, to + held, wanted, &got, &at)) {
            if (GetLastError() != ERROR_HANDLE_EOF)
                error = EIO;
            break;
        }
        if (got == 0)
            break;
        held += got;
    }
    return held;
}

std::FILE* openStream(const std::string& path, const char* mode)
{
    std::wstring wideMode = win32::wideText(mode);
    if (wideMode.find(L'b') == std::wstring::npos)
        wideMode += L'b';
    return _wfopen(win32::wideText(path).c_str(), wideMode.c_str());
}

// Every folder on the way is made when missing; those that cannot be (a
// drive, a share's server) are left to the last one's check.
bool createFolders(const std::string& folder)
{
    const std::wstring wide = win32::wideText(folder);
    for (size_t slash = wide.find_first_of(L"\\/", 1); slash != std::wstring::npos;
         slash = wide.find_first_of(L"\\/", slash + 1))
        CreateDirectoryW(wide.substr(0, slash).c_str(), nullptr);
    if (!CreateDirectoryW(wide.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
        return false;
    return isDirectory(folder);
}

}  // namespace platform
