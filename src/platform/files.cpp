#include "platform/platform.h"

namespace platform {

bool readDataFile(std::string_view, size_t, std::vector<uint8_t>&) { return false; }
bool readSaveFile(std::string_view, size_t, std::vector<uint8_t>&) { return false; }
bool writeSaveFile(std::string_view, const uint8_t*, size_t) { return false; }
std::string dataFilePath(std::string_view gamePath) { return std::string(gamePath); }
std::string saveFilePath(std::string_view gamePath) { return std::string(gamePath); }

}  // namespace platform
