#pragma once
// The base of nearly every scripted component: static shortcuts to the few
// objects everything needs, and small object helpers.
//
// Each shortcut is a template whose default argument is its target type, so a
// call reads `GamePlay()` while the target's header is needed only where the
// shortcut is called (and core never links against the rooms above it). Shortcuts to components (services, groups,
// boards) return a pointer that is null while the target is not registered or
// has been destroyed: check it. Shortcuts to records (Game, PlayerData, Config)
// return a shared record, made with its defaults on first use when nothing was
// registered.
//
// Inside a derived class the shortcut `Game` hides the record type of the same
// name; spell the type `Kelvo::Game` there.
#include "core/BaseBehaviour.h"
#include "core/Controllers.h"
#include "core/Pool.h"

#include <string_view>

namespace engine {
class SceneObject;
class Transform;
} // namespace engine

namespace Kelvo {

class ServicesController;
class Game;
class GamePlayGroup;
class PlayerSecret;
class UIGroup;
class GameConfig;
class ConfettiGroup;
class EffectCoinGroup;
class VibrationGroup;
class SoundGroup;
class BackgroundGroup;
namespace SSP {
class ScrewSortPuzzle;
}
namespace WSP {
class WaterSortPuzzle;
}

class _BaseBehaviour : public BaseBehaviour {
public:
    // ---- shortcuts ----
    template <class T = ServicesController> static T* Services() { return Controllers::Get<T>(); }
    template <class T = Kelvo::Game> static PoolRef<T> Game() { return Pool::Get<T>(); }
    template <class T = GamePlayGroup> static PoolRef<T> GamePlay() { return Pool::Get<T>(); }
    template <class T = PlayerSecret> static PoolRef<T> PlayerData() { return Pool::Get<T>(); }
    template <class T = UIGroup> static PoolRef<T> UI() { return Pool::Get<T>(); }
    template <class T = GameConfig> static PoolRef<T> Config() { return Pool::Get<T>(); }
    template <class T = ConfettiGroup> static PoolRef<T> Confetti() { return Pool::Get<T>(); }
    template <class T = EffectCoinGroup> static PoolRef<T> EffectCoin() { return Pool::Get<T>(); }
    template <class T = VibrationGroup> static PoolRef<T> Vibration() { return Pool::Get<T>(); }
    template <class T = SoundGroup> static PoolRef<T> Sound() { return Pool::Get<T>(); }
    template <class T = BackgroundGroup> static PoolRef<T> Background() { return Pool::Get<T>(); }
    template <class T = Kelvo::SSP::ScrewSortPuzzle> static PoolRef<T> SSP() { return Pool::Get<T>(); }
    template <class T = Kelvo::WSP::WaterSortPuzzle> static PoolRef<T> WSP() { return Pool::Get<T>(); }

    // ---- helpers ----
    /// Activates or deactivates this component's own object.
    virtual void SetActive(bool isActive);
    /// The same for another object; nothing when it is missing.
    virtual void SetActive(engine::SceneObject* object, bool isActive);
    virtual void SetActive(engine::Component* component, bool isActive);
    /// Deactivates the object at once, then destroys it at the end of the frame.
    /// Nothing when it is missing.
    virtual void DestroySceneObject(engine::SceneObject* object);
    /// An empty object under parent (a root of the active scene when parent is
    /// null) at the local origin with unit scale.
    virtual engine::SceneObject* CreateSceneObject(std::string_view objectName, engine::Transform* parent);
    /// Derived components refresh their view here.
    virtual void SetDirty() {}
};

} // namespace Kelvo
