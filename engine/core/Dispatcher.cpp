#include "engine/core/Dispatcher.h"

#include <mutex>
#include <thread>
#include <vector>

namespace engine {
namespace {
std::mutex g_Mutex;
std::vector<std::function<void()>> g_Queue;
std::thread::id g_Main = std::this_thread::get_id();
} // namespace

void Dispatcher::BindMainThread() { g_Main = std::this_thread::get_id(); }
bool Dispatcher::IsMainThread() { return std::this_thread::get_id() == g_Main; }

void Dispatcher::Enqueue(std::function<void()> action) {
    if (!action) return;
    if (IsMainThread()) {
        action();
        return;
    }
    Post(std::move(action));
}

void Dispatcher::Post(std::function<void()> action) {
    if (!action) return;
    std::lock_guard lock(g_Mutex);
    g_Queue.push_back(std::move(action));
}

void Dispatcher::Drain() {
    // The batch is this call's own, so an action that drains again runs only
    // what was queued since and leaves this walk intact.
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(g_Mutex);
        if (g_Queue.empty()) return;
        batch.swap(g_Queue);
    }
    for (auto& a : batch) a();
}

size_t Dispatcher::Pending() {
    std::lock_guard lock(g_Mutex);
    return g_Queue.size();
}

} // namespace engine
