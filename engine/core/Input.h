#pragma once
// The primary pointer and a few keys, as seen this frame. The backend (or a
// test) feeds events in; the App turns them into per-frame edges.
//
// Screen coordinates are pixels with the origin at the top-left corner.
#include "engine/core/Math.h"

namespace engine {

enum class Key { Space, Left, Right, Up, Down, Escape, Back, Count };

class Input {
public:
    static bool GetPointerDown();   ///< went down this frame
    static bool GetPointerUp();     ///< went up this frame
    static bool GetPointer();       ///< held
    static Vector2 pointerPosition();
    static bool GetKeyDown(Key key);
    static bool GetKey(Key key);
    static bool multiTouchEnabled;

    // Feeding (backend, headless runner, tests). Events take effect at the next BeginFrame.
    static void InjectPointerMove(Vector2 screen);
    static void InjectPointerDown(Vector2 screen);
    static void InjectPointerUp(Vector2 screen);
    static void InjectKey(Key key, bool down);

    /// Turns queued events into this frame's state; a down and up in one frame
    /// both count.
    static void BeginFrame();
    static void Reset();
};

} // namespace engine
