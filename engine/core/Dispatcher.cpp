#include "engine/core/Dispatcher.h"

#include <mutex>
#include <thread>
#include <vector>

namespace engine {
namespace {
std::mutex g_Mutex;
std::vector<std::function<void()>> g_Queue;
std::vector<std::function<void()>> g_Running;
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
    {
        std::lock_guard lock(g_Mutex);
        if (g_Queue.empty()) return;
        g_Running.swap(g_Queue);
    }
    for (auto& a : g_Running) a();
    g_Running.clear();
}

size_t Dispatcher::Pending() {
    std::lock_guard lock(g_Mutex);
    return g_Queue.size();
}

} // namespace engine
