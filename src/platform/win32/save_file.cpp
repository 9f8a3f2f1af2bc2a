// Writing files whole on Windows. A save file is replaced through a
// temporary of this write's own beside it, written, flushed to the disk and
// then renamed over the old file on the same handle, so that the old file
// stays whole until the new one has taken its name.
#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <atomic>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/platform.h"
#include "platform/win32/text.h"

namespace platform {

namespace {

bool failed(FileFailure* failure, const std::string& reason)
{
    if (failure != nullptr)
        *failure = FileFailure{false, reason};
    return false;
}

bool failedWithLastError(FileFailure* failure) { return failed(failure, win32::systemErrorText(GetLastError())); }

size_t lastSeparator(const std::wstring& path) { return path.find_last_of(L"\\/"); }

bool writeAll(HANDLE file, const uint8_t* data, size_t size)
{
    while (size > 0) {
        const DWORD wanted = static_cast<DWORD>(std::min<size_t>(size, 1u << 30));
        DWORD put = 0;
        if (!WriteFile(file, data, wanted, &put, nullptr))
            return false;
        if (put == 0) {
            SetLastError(ERROR_DISK_FULL);
            return false;
        }
        data += put;
        size -= put;
    }
    return true;
}

// Removes the temporaries of writers that were killed. A live writer holds
// its temporary open without sharing, so it cannot be removed under it.
void sweepStrayTemporaries(const std::wstring& target)
{
    const size_t separator = lastSeparator(target);
    const std::wstring folder = separator == std::wstring::npos ? std::wstring() : target.substr(0, separator + 1);
    WIN32_FIND_DATAW found{};
    const HANDLE search = FindFirstFileW((target + L".tmp-*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
            DeleteFileW((folder + found.cFileName).c_str());
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

std::wstring freshTemporaryName(const std::wstring& target)
{
    static std::atomic<unsigned> written{0};
    return target + L".tmp-" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(++written);
}

// Gives the open file the target's name, replacing the file there. POSIX
// semantics (Windows 10 1809 and later, on NTFS) let the name go over a file
// that a reader holds open; where they are missing, the classic rename.
bool renameOver(HANDLE file, const std::wstring& target)
{
    // FileRenameInfoEx, which mingw's headers declare only for a version
    // number of another form.
    constexpr auto RenameInfoEx = static_cast<FILE_INFO_BY_HANDLE_CLASS>(22);
    std::vector<uint8_t> block(sizeof(FILE_RENAME_INFO) + target.size() * sizeof(wchar_t));
    auto* rename = reinterpret_cast<FILE_RENAME_INFO*>(block.data());
    rename->Flags = FILE_RENAME_FLAG_REPLACE_IF_EXISTS | FILE_RENAME_FLAG_POSIX_SEMANTICS;
    rename->RootDirectory = nullptr;
    rename->FileNameLength = static_cast<DWORD>(target.size() * sizeof(wchar_t));
    target.copy(rename->FileName, target.size());
    const DWORD size = static_cast<DWORD>(block.size());
    if (SetFileInformationByHandle(file, RenameInfoEx, rename, size))
        return true;
    rename->Flags = 0;
    rename->ReplaceIfExists = TRUE;
    return SetFileInformationByHandle(file, FileRenameInfo, rename, size) != 0;
}

// A file a scanner or indexer holds for a moment refuses the rename: it is
// tried again a few times before the write counts as failed.
bool renameOverSoon(HANDLE file, const std::wstring& target)
{
    constexpr int Tries = 5;
    constexpr DWORD PauseMilliseconds = 20;
    for (int tried = 1;; ++tried) {
        if (renameOver(file, target))
            return true;
        const DWORD error = GetLastError();
        if (tried == Tries || (error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION))
            return false;
        Sleep(PauseMilliseconds);
    }
}

void deleteOnClose(HANDLE file)
{
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = TRUE;
    SetFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof disposition);
}

}  // namespace

bool writeWholeFile(const std::string& path, const uint8_t* data, size_t size, FileFailure* failure)
{
    const std::wstring wide = win32::wideText(path);
    const HANDLE file = CreateFileW(wide.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return failedWithLastError(failure);
    const bool ok = writeAll(file, data, size);
    const std::string reason = ok ? std::string() : win32::systemErrorText(GetLastError());
    if (!ok && GetFileType(file) == FILE_TYPE_DISK)
        deleteOnClose(file);
    CloseHandle(file);
    return ok || failed(failure, reason);
}

namespace {

// The replace itself. With flushNow the new file is flushed to the disk
// before it takes the name; else it takes the name at once (a process
// killed from then on keeps it) and its flush is left to the caller, which
// gets the file held open through left. NTFS journals the rename itself.
bool replaceFile(const std::string& path, const uint8_t* data, size_t size, bool flushNow, UnflushedFile* left,
                 FileFailure* failure)
{
    const std::wstring target = win32::wideText(path);
    const size_t separator = lastSeparator(target);
    if (separator != std::wstring::npos && !createFolders(win32::utf8Text(target.substr(0, separator))))
        return failedWithLastError(failure);
    sweepStrayTemporaries(target);
    const std::wstring temporary = freshTemporaryName(target);
    const HANDLE file = CreateFileW(temporary.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return failedWithLastError(failure);
    const bool ok = writeAll(file, data, size) && (!flushNow || FlushFileBuffers(file)) && renameOverSoon(file, target);
    const std::string reason = ok ? std::string() : win32::systemErrorText(GetLastError());
    if (!ok)
        deleteOnClose(file);
    if (ok && !flushNow) {
        const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_WRONLY | _O_BINARY);
        if (fd >= 0) {
            *left = UnflushedFile{fd, std::string()};
            return true;
        }
        FlushFileBuffers(file);  // no descriptor to leave: flushed here instead
    }
    CloseHandle(file);
    return ok || failed(failure, reason);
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
    const bool ok = FlushFileBuffers(reinterpret_cast<HANDLE>(_get_osfhandle(file.fd))) != 0;
    const std::string reason = ok ? std::string() : win32::systemErrorText(GetLastError());
    _close(file.fd);
    file.fd = -1;
    return ok || failed(failure, reason);
}

}  // namespace platform
