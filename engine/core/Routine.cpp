#include "engine/core/Routine.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <exception>
#include <vector>

namespace engine {
namespace {

struct Running {
    RoutineId id;
    Ref<Behaviour> host;
    const Behaviour* hostKey;
    Routine::Handle handle;
    RoutineId parent = 0; ///< resumed when this one ends
    bool killed = false;  ///< stopped from inside its own body; freed once it suspends
};

struct RoutineState {
    std::vector<Running> running;
    RoutineId nextId = 1;
    bool stepping = false;
};

RoutineState& S() {
    static RoutineState s;
    return s;
}

Running* FindRunning(RoutineId id, bool includeKilled = false) {
    for (auto& r : S().running)
        if (r.id == id && r.handle && (includeKilled || !r.killed)) return &r;
    return nullptr;
}

bool Ready(const Routine::WaitState& w) {
    switch (w.kind) {
    case Routine::WaitKind::None: return true;
    case Routine::WaitKind::Seconds: return Time::time >= w.until;
    case Routine::WaitKind::Realtime: return Time::realtimeSinceStartup >= w.until;
    case Routine::WaitKind::NextFrame: return Time::frameCount > w.frame;
    case Routine::WaitKind::Until: return Time::frameCount > w.frame && (!w.predicate || w.predicate());
    case Routine::WaitKind::Custom: return Time::frameCount > w.frame && (!w.custom || !w.custom->KeepWaiting());
    case Routine::WaitKind::Child: return FindRunning(w.child) == nullptr;
    }
    return true;
}

std::vector<Routine::Handle> g_Executing; // bodies on the call stack right now

void Kill(Running& r) {
    if (!r.handle) return;
    if (std::find(g_Executing.begin(), g_Executing.end(), r.handle) != g_Executing.end()) {
        r.killed = true; // cannot free a frame that is running; Resume frees it
        return;
    }
    r.handle.destroy();
    r.handle = nullptr;
}

void Compact() {
    auto& v = S().running;
    v.erase(std::remove_if(v.begin(), v.end(), [](const Running& r) { return !r.handle; }), v.end());
}

/// Resumes one routine; when it finishes, its waiting parent goes on at once.
void Resume(RoutineId id) {
    Running* r = FindRunning(id);
    if (!r) return;
    Routine::Handle h = r->handle;
    h.promise().wait = {};
    g_Executing.push_back(h);
    h.resume();
    g_Executing.pop_back();
    r = FindRunning(id, true); // the vector may have grown meanwhile
    if (!r) return;
    if (r->killed) {
        r->killed = false;
        Kill(*r);
        return;
    }
    if (r->handle.done()) {
        RoutineId parent = r->parent;
        Kill(*r);
        if (parent) {
            Running* p = FindRunning(parent);
            if (p && p->handle.promise().wait.kind == Routine::WaitKind::Child) Resume(parent);
        }
    }
}

RoutineId StartImpl(Behaviour& host, Routine routine, RoutineId parent) {
    if (!routine.Valid()) return 0;
    auto& s = S();
    RoutineId id = s.nextId++;
    s.running.push_back({id, Ref<Behaviour>(&host), &host, routine.Release(), parent});
    Resume(id);
    return FindRunning(id) ? id : 0;
}

} // namespace

void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Errorf("Routine stopped by an exception: {}", e.what());
    } catch (...) {
        Log::Error("Routine stopped by an unknown exception");
    }
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (m_Handle) m_Handle.destroy();
        m_Handle = o.m_Handle;
        o.m_Handle = nullptr;
    }
    return *this;
}

Routine::~Routine() {
    if (m_Handle) m_Handle.destroy();
}

Routine::ChildAwaiter Routine::operator co_await() && { return ChildAwaiter{std::move(*this)}; }

void Routine::ChildAwaiter::await_suspend(std::coroutine_handle<Routine::promise_type> parent) {
    auto& s = S();
    RoutineId parentId = 0;
    Behaviour* host = nullptr;
    for (auto& r : s.running)
        if (r.handle == parent) {
            parentId = r.id;
            host = r.host.Get();
        }
    parent.promise().wait.kind = WaitKind::Child;
    if (!host || !child.Valid()) {
        parent.promise().wait.kind = WaitKind::NextFrame;
        parent.promise().wait.frame = Time::frameCount;
        return;
    }
    RoutineId childId = StartImpl(*host, std::move(child), parentId);
    parent.promise().wait.child = childId;
    // A child that finished without waiting lets the parent go on next frame.
    if (!childId) {
        parent.promise().wait.kind = WaitKind::NextFrame;
        parent.promise().wait.frame = Time::frameCount - 1;
    }
}

void Wait::Awaiter::Arm(Routine::WaitState& target) {
    target = state;
    target.frame = Time::frameCount;
}

Wait::Awaiter Wait::Seconds(float seconds) {
    Awaiter a;
    a.state.kind = Routine::WaitKind::Seconds;
    a.state.until = Time::time + seconds;
    return a;
}
Wait::Awaiter Wait::SecondsRealtime(float seconds) {
    Awaiter a;
    a.state.kind = Routine::WaitKind::Realtime;
    a.state.until = Time::realtimeSinceStartup + seconds;
    return a;
}
Wait::Awaiter Wait::NextFrame() {
    Awaiter a;
    a.state.kind = Routine::WaitKind::NextFrame;
    return a;
}
Wait::Awaiter Wait::Until(std::function<bool()> predicate) {
    Awaiter a;
    a.state.kind = Routine::WaitKind::Until;
    a.state.predicate = std::move(predicate);
    return a;
}
Wait::Awaiter Wait::While(std::function<bool()> predicate) {
    return Until([p = std::move(predicate)] { return !p || !p(); });
}
Wait::Awaiter Wait::Custom(std::shared_ptr<CustomWait> wait) {
    Awaiter a;
    a.state.kind = Routine::WaitKind::Custom;
    a.state.custom = std::move(wait);
    return a;
}

RoutineId Routines::Start(Behaviour& host, Routine routine) {
    if (!host.isActiveAndEnabled()) {
        Log::Warningf("Routine not started: '{}' is inactive", host.name());
        return 0;
    }
    return StartImpl(host, std::move(routine), 0);
}

void Routines::Stop(RoutineId id) {
    if (Running* r = FindRunning(id)) {
        RoutineId child = r->handle.promise().wait.kind == Routine::WaitKind::Child ? r->handle.promise().wait.child : 0;
        Kill(*r);
        if (child) Stop(child);
    }
    if (!S().stepping) Compact();
}

void Routines::StopAll(const Behaviour& host) {
    for (auto& r : S().running)
        if (r.hostKey == &host) Kill(r);
    if (!S().stepping) Compact();
}

bool Routines::IsRunning(RoutineId id) { return FindRunning(id) != nullptr; }

void Routines::Step() {
    auto& s = S();
    s.stepping = true;
    size_t n = s.running.size(); // routines started this frame wait for the next one
    for (size_t i = 0; i < n && i < s.running.size(); ++i) {
        Running& r = s.running[i];
        if (!r.handle) continue;
        if (!r.host || !r.host->isActiveAndEnabled()) {
            Kill(r);
            continue;
        }
        if (Ready(r.handle.promise().wait) && r.handle.promise().wait.kind != Routine::WaitKind::Child) Resume(r.id);
    }
    s.stepping = false;
    Compact();
}

size_t Routines::Count() {
    size_t n = 0;
    for (auto& r : S().running) n += static_cast<bool>(r.handle);
    return n;
}

void Routines::Clear() {
    for (auto& r : S().running) Kill(r);
    S().running.clear();
}

} // namespace engine
