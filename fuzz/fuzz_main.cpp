// One libFuzzer program per target; FUZZ_TARGET names its function.
#include <cstdlib>

#include "targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    if (!FUZZ_TARGET(bytes, size))
        std::abort();
    return 0;
}
