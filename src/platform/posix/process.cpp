#include "platform/backend.h"

namespace platform {

// The command line is the bytes the player typed (UTF-8 on every desktop
// today), and no stream translates line ends.
void prepareProcess(int&, char**&) {}

}  // namespace platform
