#pragma once
// Timed routines: C++20 coroutines hosted by a behaviour and stepped once a
// frame, after Update. A routine dies with its host (destroyed or deactivated)
// or by StopRoutine.
//
//   engine::Routine Blink() {
//       co_await engine::Wait::Seconds(0.5f);
//       ...
//   }
//   StartRoutine(Blink());
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>

namespace engine {

class Behaviour;

/// A wait written by the game (for example an event wait): the routine resumes
/// on the first frame after KeepWaiting() turns false.
class CustomWait {
public:
    virtual ~CustomWait() = default;
    virtual bool KeepWaiting() const = 0;
};

using RoutineId = uint64_t;

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    enum class WaitKind { None, Seconds, Realtime, NextFrame, Until, Custom, Child };
    struct WaitState {
        WaitKind kind = WaitKind::None;
        double until = 0;
        int64_t frame = 0;
        std::function<bool()> predicate;
        std::shared_ptr<CustomWait> custom;
        RoutineId child = 0;
    };

    struct promise_type {
        WaitState wait;
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    Routine() = default;
    explicit Routine(Handle h) : m_Handle(h) {}
    Routine(Routine&& o) noexcept : m_Handle(o.m_Handle) { o.m_Handle = nullptr; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    ~Routine();

    /// Hands the coroutine over to the scheduler.
    Handle Release() {
        Handle h = m_Handle;
        m_Handle = nullptr;
        return h;
    }
    bool Valid() const { return static_cast<bool>(m_Handle); }

    /// Waiting on a routine runs it as a child of the same host and resumes when it ends.
    struct ChildAwaiter;
    ChildAwaiter operator co_await() &&;

private:
    Handle m_Handle;
};

namespace Wait {
struct Awaiter {
    Routine::WaitState state;
    bool await_ready() const noexcept { return false; }
    template <class P> void await_suspend(std::coroutine_handle<P> h) { Arm(h.promise().wait); }
    void await_resume() const noexcept {}
    void Arm(Routine::WaitState& target);
};
/// Scaled game seconds.
Awaiter Seconds(float seconds);
/// Real seconds, untouched by the time scale.
Awaiter SecondsRealtime(float seconds);
Awaiter NextFrame();
/// Checked once a frame from the next frame on.
Awaiter Until(std::function<bool()> predicate);
Awaiter While(std::function<bool()> predicate);
Awaiter Custom(std::shared_ptr<CustomWait> wait);
} // namespace Wait

struct Routine::ChildAwaiter {
    Routine child;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> parent);
    void await_resume() const noexcept {}
};

/// The scheduler behind Behaviour::StartRoutine; the App steps it.
class Routines {
public:
    /// Runs the routine to its first wait at once; returns 0 for an empty routine
    /// or one that finished without waiting.
    static RoutineId Start(Behaviour& host, Routine routine);
    static void Stop(RoutineId id);
    static void StopAll(const Behaviour& host);
    static bool IsRunning(RoutineId id);
    /// Resumes every routine whose wait is over.
    static void Step();
    static size_t Count();
    static void Clear();
};

} // namespace engine
