// The save folder lives in the browser's storage (IndexedDB, mounted by the
// page before the game starts). Each replaced save file is synced to it, and
// the ticks wait while that runs, so the game goes on only once the write is
// durable. A failed sync warns once; the game runs on with the file in
// memory, as on Linux with an unwritable save folder.
#include <emscripten.h>
#include <sys/stat.h>

#include "platform/backend.h"
#include "platform/platform.h"
#include "platform/web/web_record.h"

namespace platform {

namespace {

// Emscripten's C library starts with every permission bit masked: a save
// file made so would come back unreadable after a reload. The usual mask.
const mode_t startMask = umask(022);

bool syncing = false;
bool syncAgain = false;  // a write came while a sync was under way
bool failureWarned = false;

// Without storage (the page said so when it started) there is nothing to
// sync and nothing more to say.
EM_JS(void, startStorageSync, (), {
    if (Module['storageAbsent']) {
        Module['_web_storage_synced'](1);
        return;
    }
    FS.syncfs(false, (error) => {
        Module['_web_storage_synced'](error ? 0 : 1);
    });
});

}  // namespace

bool saveStorageBusy() { return syncing; }

namespace web {

void persistSaveFolder()
{
    if (syncing) {
        syncAgain = true;
        return;
    }
    syncing = true;
    startStorageSync();
}

}  // namespace web

}  // namespace platform

extern "C" EMSCRIPTEN_KEEPALIVE void web_storage_synced(int succeeded)
{
    using namespace platform;
    if (!succeeded && !failureWarned) {
        failureWarned = true;
        warn("the settings could not be kept in the browser's storage; this session keeps them in memory");
    }
    syncing = false;
    if (syncAgain) {
        syncAgain = false;
        web::persistSaveFolder();
    }
}
