/*
 * Saves the frame on screen as a PNG file. saveScreenshot settles the folder, makes it when
 * missing, finds a name not yet taken and passes the frame to writeShownPng, which makes an opaque
 * copy and leaves the encoding and writing to writePng. Success and failure are both told through
 * warn; a frame of the wrong size is passed over silently.
 */
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "lib/view/back_buffer.h"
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

bool writeShownPng(const std::string& path, const uint32_t* argb, int width, int height)
{
    if (argb == nullptr || width <= 0 || height <= 0)
        return false;
    // The caller's frame is const and stays as it was; the alpha is filled in on this copy.
    std::vector<uint32_t> shown(argb, argb + size_t(width) * size_t(height));
    for (uint32_t& pixel : shown)
        pixel |= 0xFF000000u;
    return writePng(path, shown.data(), width, height);
}

namespace {

// gloamhall-YYYYMMDD-HHMMSS.png, with -2, -3, ... when taken within one second.
std::string freshScreenshotPath(const std::string& folder)
{
    const std::time_t now = std::time(nullptr);
    // Stays empty when the local time cannot be had; the names are then gloamhall-.png,
    // gloamhall--2.png and so on.
    char stamp[32] = "";
    if (const std::tm* local = std::localtime(&now))  // the window's thread alone asks
        std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", local);
    const std::string stem = folder + "/gloamhall-" + stamp;
    std::string path = stem + ".png";
    for (int n = 2; pathExists(path); ++n)
        path = stem + "-" + std::to_string(n) + ".png";
    return path;
}

}  // namespace

void saveScreenshot(const std::vector<uint32_t>& frame)
{
    if (frame.size() != size_t{BackBufferWidth} * BackBufferHeight)
        return;  // nothing shown yet
    const std::string folder = screenshotFolder();
    if (!createFolders(folder)) {
        warn("cannot make the screenshot folder " + folder);
        return;
    }
    const std::string path = freshScreenshotPath(folder);
    if (writeShownPng(path, frame.data(), BackBufferWidth, BackBufferHeight))
        warn("screenshot saved as " + path);
    else
        warn("the screenshot was not saved");
}

}  // namespace platform
