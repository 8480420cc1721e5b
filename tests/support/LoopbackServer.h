#pragma once
// A real HTTP server on 127.0.0.1 and an ephemeral port, for tests of code that
// speaks HTTP. Routes are added before Start(); the server stops with the object.
#include "engine/core/Dispatcher.h"

#include <httplib.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

class LoopbackServer {
public:
    httplib::Server server;

    /// Binds and serves on a thread; false when no port could be had.
    bool Start() {
        m_Port = server.bind_to_any_port("127.0.0.1");
        if (m_Port <= 0) return false;
        m_Thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return true;
    }
    ~LoopbackServer() {
        server.stop();
        if (m_Thread.joinable()) m_Thread.join();
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(m_Port) + path; }

private:
    int m_Port = 0;
    std::thread m_Thread;
};

/// Drains the main-thread dispatcher until done() holds or `limit` of real time
/// passes; the answer is done() at the end. For waiting on worker threads only.
inline bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    auto end = std::chrono::steady_clock::now() + limit;
    while (!done() && std::chrono::steady_clock::now() < end) {
        engine::Dispatcher::Drain();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    engine::Dispatcher::Drain();
    return done();
}
