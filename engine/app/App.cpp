#include "engine/app/App.h"

#include "engine/audio/Audio.h"
#include "engine/core/Application.h"
#include "engine/core/TapRouter.h"
#include "engine/core/Camera.h"
#include "engine/core/Dispatcher.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tweens.h"

#include <cassert>
#include <csignal>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <chrono>
#include <thread>
#include <utility>

namespace engine {
namespace {
App* g_Current = nullptr;

// SIGINT and SIGTERM end the run like a closed window: the quit notices run and the
// store is flushed. A second signal while that is pending ends the process at once.
volatile std::sig_atomic_t g_StopSignal = 0;
struct sigaction g_OldInt {}, g_OldTerm {};

void OnStopSignal(int signal) {
    if (g_StopSignal) {
        std::signal(signal, SIG_DFL);
        std::raise(signal);
        return;
    }
    g_StopSignal = signal;
}

void InstallStopSignals() {
    g_StopSignal = 0;
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    for (auto [signal, old] : {std::pair{SIGINT, &g_OldInt}, std::pair{SIGTERM, &g_OldTerm}}) {
        sigaction(signal, nullptr, old);
        // A signal ignored by whoever started us (a background job's SIGINT) stays ignored.
        if (old->sa_handler != SIG_IGN) sigaction(signal, &action, nullptr);
    }
}

void RestoreStopSignals() {
    sigaction(SIGINT, &g_OldInt, nullptr);
    sigaction(SIGTERM, &g_OldTerm, nullptr);
}

// Pictures and their copies are megabytes each. glibc would serve them from the heap
// once one has been freed (its threshold for mapping blocks rises with every large free),
// and a freed block in the middle of the heap stays resident: a fixed threshold maps
// every large block on its own, so freeing it gives the memory back.
void MapLargeBlocks() {
#if defined(__GLIBC__)
    static const bool set = mallopt(M_MMAP_THRESHOLD, 256 * 1024) != 0;
    (void)set;
#endif
}

constexpr float MAX_FRAME = 1.f / 3.f; // a real frame longer than this is clamped
constexpr int MAX_FIXED_STEPS = 8;

double Now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void ResetWorld() {
    SceneManager::Reset();
    Runtime::FlushDestroys();
    Routines::Clear();
    Tweens::Clear();
    Runtime::Reset();
    Renderer::ClearOverlays();
    Input::Reset();
    TapRouter::Reset();
    Log::SetFilter(LogType::Log); // a game may quieten the log; the next App starts loud
    Log::SetConsoleVerbose(false);
    Time::Reset();
    Dispatcher::Drain();
}
} // namespace

App::App(AppOptions options) : m_Options(std::move(options)) {
    assert(!g_Current && "only one App at a time");
    g_Current = this;
    MapLargeBlocks();
    Dispatcher::BindMainThread();
    ResetWorld();
    Application::quitRequested = false;
    Application::isEditor = m_Options.editor;
    Log::SetVerboseRun(m_Options.verbose);
    Application::isHeadless = m_Options.headless;
    Application::persistentDataPath = m_Options.dataDir.empty() ? Application::DefaultDataPath() : m_Options.dataDir;
    Screen::width = m_Options.width;
    Screen::height = m_Options.height;
    Screen::safeInsetTop = m_Options.safeInsetTop;
    Screen::safeInsetBottom = m_Options.safeInsetBottom;
    // The device store lives in the data folder; without one it stays in memory.
    if (m_Options.openStore && !Application::persistentDataPath.empty())
        m_StoreReport = PlayerPrefs::Open(Application::persistentDataPath);
    InstallStopSignals();
}

App::~App() {
    // Unload while the clocks and registries still exist, so OnDestroy runs normally.
    for (Scene* s : SceneManager::LoadedScenes())
        for (auto& root : s->roots()) SceneObject::Destroy(root.get());
    Runtime::FlushDestroys();
    ResetWorld();
    PlayerPrefs::Close();
    Audio::Close();
    RestoreStopSignals();
    Log::SetVerboseRun(false);
    g_Current = nullptr;
}

App* App::Current() { return g_Current; }

void App::SetPlatform(std::unique_ptr<Platform> platform) {
    m_Platform = std::move(platform);
    if (m_Platform) {
        Screen::width = m_Platform->width();
        Screen::height = m_Platform->height();
    }
}

void App::DeliverQuit() {
    if (m_PendingPause >= 0) {
        bool paused = m_PendingPause == 1;
        m_PendingPause = -1;
        Runtime::BroadcastPause(paused);
    }
    PlayerPrefs::SetClosing(true);
    Runtime::BroadcastQuit();
    m_QuitDelivered = true;
    Runtime::FlushDestroys();
    // What the quit handlers did not save themselves is flushed here, as a host engine does.
    PlayerPrefs::Save();
    m_ChangesLost = PlayerPrefs::HasUnsavedChanges() && !PlayerPrefs::IsReadOnly();
}

bool App::EndRun() {
    if (!m_QuitDelivered) DeliverQuit();
    return !m_ChangesLost;
}

void App::NotifyPause(bool paused) { m_PendingPause = paused ? 1 : 0; }
void App::RequestQuit() { m_QuitRequested = true; }

void App::Frame() {
    if (m_Options.virtualClock) {
        Step(m_Options.virtualStep);
        return;
    }
    double now = Now();
    float dt = m_LastRealTime < 0 ? 1.f / 60.f : static_cast<float>(now - m_LastRealTime);
    m_LastRealTime = now;
    Step(std::min(dt, MAX_FRAME));
}

void App::Frame(float seconds) { Step(std::max(0.f, seconds)); }

void App::RunFrames(int frames) {
    for (int i = 0; i < frames && !m_QuitDelivered; ++i) Frame();
}

void App::RunSeconds(double seconds) {
    double end = Time::unscaledTime + seconds - 1e-6;
    while (Time::unscaledTime < end && !m_QuitDelivered) Frame();
}

#ifndef __EMSCRIPTEN__ // the browser calls a frame at a time (AppWeb.cpp)
int App::Run() {
    while (!m_QuitDelivered) {
        double start = Now();
        Frame();
        if (m_Platform && m_Platform->paced() && Application::targetFrameRate > 0) {
            double budget = 1.0 / Application::targetFrameRate;
            double left = budget - (Now() - start);
            if (left > 0) std::this_thread::sleep_for(std::chrono::duration<double>(left));
        }
    }
    return 0;
}
#endif

void App::BuildFrame(int width, int height) {
    int oldW = Screen::width, oldH = Screen::height;
    Screen::width = width;
    Screen::height = height;
    m_DrawList.clear();
    if (Camera* cam = Camera::main()) Renderer::BuildDrawList(m_DrawList, *cam, width, height);
    Screen::width = oldW;
    Screen::height = oldH;
}

void App::Step(float unscaled) {
    if (m_QuitDelivered) return;
    // Clocks first, so everything in this frame sees the same time.
    Time::unscaledDeltaTime = unscaled;
    Time::deltaTime = unscaled * Time::timeScale;
    Time::unscaledTime += unscaled;
    Time::realtimeSinceStartup += unscaled;
    Time::time += Time::deltaTime;
    Time::timeSinceLevelLoad += Time::deltaTime;
    ++Time::frameCount;

    if (m_Platform) {
        m_Platform->PollEvents();
        Screen::width = m_Platform->width();
        Screen::height = m_Platform->height();
    }
    Input::BeginFrame();
    if (g_StopSignal && !m_QuitRequested) Log::Infof("Quitting on signal {}", static_cast<int>(g_StopSignal));
    if (Application::quitRequested || g_StopSignal) m_QuitRequested = true;

    if (m_QuitRequested) {
        DeliverQuit();
        return;
    }
    if (m_PendingPause >= 0) {
        bool paused = m_PendingPause == 1;
        m_PendingPause = -1;
        Runtime::BroadcastPause(paused);
    }

    Dispatcher::Drain();
    SceneManager::ProcessPendingLoads();
    Runtime::RunPendingStarts();

    if (Input::GetPointerDown()) TapRouter::Route(Input::pointerPosition());

    m_FixedAccumulator += Time::deltaTime;
    for (int i = 0; i < MAX_FIXED_STEPS && m_FixedAccumulator >= Time::fixedDeltaTime; ++i) {
        m_FixedAccumulator -= Time::fixedDeltaTime;
        Runtime::FixedUpdate();
    }
    if (m_FixedAccumulator > Time::fixedDeltaTime) m_FixedAccumulator = 0; // too far behind: drop the backlog

    Runtime::Update();
    Routines::Step();
    Tweens::Update(Time::deltaTime, Time::unscaledDeltaTime);
    Runtime::LateUpdate();
    Runtime::FlushDestroys();

    if (m_Platform) {
        int w = m_Platform->width(), h = m_Platform->height();
        m_DrawList.clear();
        Camera* cam = Camera::main();
        if (cam) Renderer::BuildDrawList(m_DrawList, *cam, w, h);
        m_Platform->backend().RenderFrame(m_DrawList, cam ? cam->backgroundColor : Color::Black(), w, h);
    }
}

} // namespace engine
