#include "platform/audio/mixer.h"
#include "platform/image_batch.h"
#include "platform/platform.h"

namespace platform {

void stopPlatformThreads()
{
    closeSoundDevice();  // its callback reads the voices the sample reader frees
    dropDecodedAhead();
    stopSampleReader();
}

}  // namespace platform
