#pragma once
// Hands work from other threads to the main thread.
#include <functional>

namespace engine {

class Dispatcher {
public:
    /// Marks the calling thread as the main thread (the App does this at start).
    static void BindMainThread();
    static bool IsMainThread();
    /// On the main thread the action runs at once; from any other thread it is
    /// queued and runs at the next Drain(). Empty actions are ignored.
    static void Enqueue(std::function<void()> action);
    /// Always queues, even on the main thread.
    static void Post(std::function<void()> action);
    /// Runs what was queued before the call; actions queued meanwhile wait for
    /// the next one. An action may call Drain itself: that runs what was
    /// queued since, and the outer call carries on with its own batch.
    static void Drain();
    static size_t Pending();
};

} // namespace engine
