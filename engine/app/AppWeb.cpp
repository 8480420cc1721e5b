#ifdef __EMSCRIPTEN__
// The browser owns the loop: it calls one frame per display refresh, and the
// page tells the game when it is hidden, which may be the last it hears.
#include "engine/app/App.h"

#include "engine/prefs/PlayerPrefs.h"

#include <emscripten/emscripten.h>

namespace engine {

int App::Run() {
    // Never returns: the page runs on after main ends, so the App must not live on main's stack.
    emscripten_set_main_loop_arg(
        [](void* self) {
            auto* app = static_cast<App*>(self);
            app->Frame();
            if (app->isQuitting()) emscripten_cancel_main_loop();
        },
        this, 0, true);
    return 0;
}

} // namespace engine

extern "C" {
// Called by the page on pagehide and visibilitychange: the pause notice runs now,
// as a hidden page may get no further frame, and the store is saved.
EMSCRIPTEN_KEEPALIVE void kelvo_page_hidden(int hidden) {
    engine::App* app = engine::App::Current();
    if (!app || app->isQuitting()) return;
    app->NotifyPause(hidden != 0);
    app->Frame(0.f);
    engine::PlayerPrefs::Save();
}
}
#endif
