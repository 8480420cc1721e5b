#ifndef __EMSCRIPTEN__
#include "engine/prefs/StoreSync.h"

namespace engine::StoreSync {

void Persist() {}

} // namespace engine::StoreSync
#endif
