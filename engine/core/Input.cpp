#include "engine/core/Input.h"

#include <array>
#include <vector>

namespace engine {
namespace {
struct Event {
    enum Kind { Move, Down, Up, KeyDown, KeyUp } kind;
    Vector2 pos;
    Key key;
};
struct InputState {
    std::vector<Event> queue;
    bool down = false, up = false, held = false;
    Vector2 pos;
    std::array<bool, static_cast<size_t>(Key::Count)> keyHeld{}, keyDown{};
};
InputState& S() {
    static InputState s;
    return s;
}
} // namespace

bool Input::multiTouchEnabled = true;

bool Input::GetPointerDown() { return S().down; }
bool Input::GetPointerUp() { return S().up; }
bool Input::GetPointer() { return S().held; }
Vector2 Input::pointerPosition() { return S().pos; }
bool Input::GetKeyDown(Key key) { return S().keyDown[static_cast<size_t>(key)]; }
bool Input::GetKey(Key key) { return S().keyHeld[static_cast<size_t>(key)]; }

void Input::InjectPointerMove(Vector2 p) { S().queue.push_back({Event::Move, p, Key::Space}); }
void Input::InjectPointerDown(Vector2 p) { S().queue.push_back({Event::Down, p, Key::Space}); }
void Input::InjectPointerUp(Vector2 p) { S().queue.push_back({Event::Up, p, Key::Space}); }
void Input::InjectKey(Key key, bool down) {
    S().queue.push_back({down ? Event::KeyDown : Event::KeyUp, {}, key});
}

void Input::BeginFrame() {
    auto& s = S();
    s.down = s.up = false;
    s.keyDown.fill(false);
    for (const Event& e : s.queue) {
        switch (e.kind) {
        case Event::Move: s.pos = e.pos; break;
        case Event::Down:
            s.pos = e.pos;
            s.down = s.held = true;
            break;
        case Event::Up:
            s.pos = e.pos;
            s.up = true;
            s.held = false;
            break;
        case Event::KeyDown:
            if (!s.keyHeld[static_cast<size_t>(e.key)]) s.keyDown[static_cast<size_t>(e.key)] = true;
            s.keyHeld[static_cast<size_t>(e.key)] = true;
            break;
        case Event::KeyUp: s.keyHeld[static_cast<size_t>(e.key)] = false; break;
        }
    }
    s.queue.clear();
}

void Input::Reset() {
    S() = InputState{};
    multiTouchEnabled = true;
}

} // namespace engine
