#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/platform.h"

namespace platform {

std::string screenshotFolder()
{
    const char* pictures = std::getenv("XDG_PICTURES_DIR");
    if (pictures != nullptr && pictures[0] == '/')
        return std::string(pictures) + "/gloamhall";
    std::string save = saveFilePath("");
    save.pop_back();  // the separator after the folder
    return save;
}

bool createFolders(const std::string& folder)
{
    for (size_t slash = folder.find('/', 1); slash != std::string::npos; slash = folder.find('/', slash + 1))
        if (mkdir(folder.substr(0, slash).c_str(), 0755) != 0 && errno != EEXIST)
            return false;
    struct stat info {};
    if (mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST)
        return false;
    return stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool writeShownPng(const std::string& path, const uint32_t* argb, int width, int height)
{
    if (argb == nullptr || width <= 0 || height <= 0)
        return false;
    std::vector<uint32_t> shown(argb, argb + size_t(width) * size_t(height));
    for (uint32_t& pixel : shown)
        pixel |= 0xFF000000u;
    return writePng(path, shown.data(), width, height);
}

}  // namespace platform
