// The process as the game expects it on every system: its arguments in
// UTF-8, whatever the code page, and standard streams that write the bytes
// they are given (the state lines are byte for byte those of Linux).
#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/win32/text.h"

namespace platform {

namespace {

struct Arguments {
    std::vector<std::string> texts;
    std::vector<char*> pointers;
};
Arguments arguments;

}  // namespace

void prepareProcess(int& argc, char**& argv)
{
    for (std::FILE* stream : {stdin, stdout, stderr})
        _setmode(_fileno(stream), _O_BINARY);
    // No "insert a disk" box for a path on an empty drive.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide == nullptr)
        return;
    arguments.texts.clear();
    for (int i = 0; i < count; ++i)
        arguments.texts.push_back(win32::utf8Text(wide[i]));
    LocalFree(wide);
    arguments.pointers.clear();
    for (std::string& text : arguments.texts)
        arguments.pointers.push_back(text.data());
    arguments.pointers.push_back(nullptr);
    argc = count;
    argv = arguments.pointers.data();
}

}  // namespace platform
