// GLOAMHALL_BLEND_PATH (scalar, avx2 or avx512) holds the row kernels a
// benchmark program runs at that path, below the processor's fastest, so that
// every path is measured on one machine. A path the processor cannot run ends
// the program: a figure must never be of another path than its name says.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "gfx/blend.h"

inline const BlendPath benchBlendPath = [] {
    const char* asked = std::getenv("GLOAMHALL_BLEND_PATH");
    if (asked == nullptr || *asked == '\0')
        return fastestBlendPath();  // blendPath itself may not be set yet
    const struct {
        const char* name;
        BlendPath path;
    } paths[] = {{"scalar", BlendPath::Scalar}, {"avx2", BlendPath::Avx2}, {"avx512", BlendPath::Avx512}};
    for (const auto& [name, path] : paths)
        if (std::strcmp(asked, name) == 0 && blendPathRuns(path)) {
            blendPathCeiling = path;
            return fastestBlendPath();
        }
    std::fprintf(stderr, "GLOAMHALL_BLEND_PATH=%s: not a path this processor runs (scalar, avx2, avx512)\n", asked);
    std::exit(2);
}();
