// F12: the frame on screen, at the picture's own size, as a PNG.
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/platform.h"
#include "platform/sdl/window_record.h"

namespace platform {

namespace {

// Any failure of stat counts as absent, not only a missing file, while a directory of that name
// counts as present.
bool exists(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0;
}

// gloamhall-YYYYMMDD-HHMMSS.png, with -2, -3, ... when taken within one second.
std::string freshScreenshotPath(const std::string& folder)
{
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    // The stamp takes 15 characters and the terminator with a four-digit year, so 32 bytes hold
    // it.
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string stem = folder + "/gloamhall-" + stamp;
    std::string path = stem + ".png";
    // Each try starts again from the stem, so suffixes never pile up: with stem.png and stem-2.png
    // taken, the result is stem-3.png.
    for (int n = 2; exists(path); ++n)
        path = stem + "-" + std::to_string(n) + ".png";
    return path;
}

}  // namespace

// Reads the kept copy of the game's frame, not the window, so bars, scaling and the overlay stay
// out of the picture.
void saveScreenshot()
{
    const std::vector<uint32_t>& frame = windowRecord.shownFrame;
    // The writer gets a bare pointer and the dimensions, so the vector must hold exactly that many
    // pixels.
    if (frame.size() != size_t{BackBufferWidth} * BackBufferHeight)
        return;  // nothing shown yet
    const std::string folder = screenshotFolder();
    if (!createFolders(folder)) {
        warn("cannot make the screenshot folder " + folder + ": " + std::strerror(errno));
        return;
    }
    const std::string path = freshScreenshotPath(folder);
    if (writeShownPng(path, frame.data(), BackBufferWidth, BackBufferHeight))
        warn("screenshot saved as " + path);
    else
        warn("the screenshot was not saved");
}

}  // namespace platform
