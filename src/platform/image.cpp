#include "platform/platform.h"

namespace platform {

bool decodeImage(const uint8_t*, size_t, DecodedImage&) { return false; }
bool writePng(const std::string&, const uint32_t*, int, int) { return false; }

}  // namespace platform
