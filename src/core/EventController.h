#pragma once
// The spine of a scene: registers the controllers beneath it (and beneath the
// persistent static container), registers the groups, forwards the engine's
// lifecycle calls to the receivers it collected, and delivers named events.
//
// [SECTIONS] instance and events · engine lifecycle · initialization · receiver lists
//
// One controller per scene is live. A newer scene's controller replaces a
// persistent one in its own awake. The receiver lists are built once, at
// initialization, from the children and grandchildren of the static container's
// staticControllersParent and then of this controller's own object; an object
// created later receives nothing from this controller.
#include "core/EventParam.h"
#include "core/_BaseBehaviour.h"

#include "engine/core/Routine.h"

#include <string>
#include <string_view>
#include <vector>

namespace Kelvo {

class IEventListener;
class IEventAwake;
class IEventStart;
class IEventUpdate;
class IEventFixedUpdate;
class IEventLateUpdate;
class IEventPauseApp;
class IEventQuitApp;
class StaticObjectsContainer;

class EventController : public _BaseBehaviour {
public:
    static constexpr std::string_view ERROR_MORE_THAN_ONE = "More than 1 EventController on Scene";

    /// Authored: keep this controller's object across scene loads.
    bool m_IsDontDestroy = false;

    // ---- instance and events ----
    /// Delivers now, synchronously, to every active listener of the live
    /// controller, each with its own copy of param. An event raised by a
    /// listener is delivered completely before the outer one goes on. Without
    /// a live controller, or before its lists exist, the event is dropped.
    static void RaiseEvent(std::string_view gameEvent, const EventParam& param = {});
    /// Delivers after timeDelay seconds of scaled time, through whichever
    /// controller is live then. Nothing happens without a live controller now;
    /// the wait dies with the controller that hosts it.
    static void RaiseEventDelay(float timeDelay, std::string_view gameEvent, EventParam param = {});
    /// Asks every active group in the loaded scenes to register itself.
    static void LocateGroup();

    /// The live controller, or null.
    static EventController* Instance();
    static StaticObjectsContainer* StaticObjects();
    /// Whether the receiver lists have been built.
    bool IsInitialized() const { return m_IsInitialized; }
    /// Whether initialization is held until the consent gate answers.
    bool IsWaitingForConsent() const { return m_IsWaitingConsent; }

    // ---- engine lifecycle ----
    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    template <class I> struct Receiver {
        engine::Ref<engine::Component> owner; ///< guards the call once the receiver is freed
        I* target;
    };

    bool IsLive() const;
    void LocateControllers();
    void FinishConsent();
    void Initialize();
    template <class F> void VisitTree(F&& visit);
    template <class I> void Collect(std::vector<Receiver<I>>& out);
    static engine::Routine DelayRoutine(float timeDelay, std::string gameEvent, EventParam param);

    std::vector<Receiver<IEventListener>> m_Listeners;
    std::vector<Receiver<IEventAwake>> m_AwakeEvents;
    std::vector<Receiver<IEventStart>> m_StartEvents;
    std::vector<Receiver<IEventUpdate>> m_UpdateEvents;
    std::vector<Receiver<IEventFixedUpdate>> m_FixedUpdateEvents;
    std::vector<Receiver<IEventPauseApp>> m_PauseAppEvents;
    std::vector<Receiver<IEventQuitApp>> m_QuitAppEvents;
    std::vector<Receiver<IEventLateUpdate>> m_LateUpdateEvents;
    bool m_IsInitialized = false;
    bool m_IsWaitingConsent = false;
    bool m_OwnsInstanceCheck = false;

    static engine::Ref<EventController> s_Instance;
    static engine::Ref<StaticObjectsContainer> s_StaticObjects;
    static bool s_IsCheckInstance;
};

} // namespace Kelvo
