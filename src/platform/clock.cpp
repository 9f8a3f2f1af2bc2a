#include "platform/platform.h"

namespace platform {

uint32_t tickCount() { return 0; }

}  // namespace platform
