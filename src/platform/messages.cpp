#include "platform/platform.h"

#include <cstdio>

namespace platform {

void showMessage(std::string_view text, std::string_view)
{
    std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
}

void warn(std::string_view text)
{
    std::fprintf(stderr, "gloamhall: %.*s\n", static_cast<int>(text.size()), text.data());
}

}  // namespace platform
