#ifdef __EMSCRIPTEN__
#include "engine/prefs/StoreSync.h"

#include <emscripten/emscripten.h>

namespace engine::StoreSync {

// The page (web/shell.html) keeps one copy in flight and runs another after it
// when a commit came in between.
void Persist() {
    EM_ASM({
        if (Module.kelvoPersist) Module.kelvoPersist();
    });
}

} // namespace engine::StoreSync
#endif
