#pragma once
// The persistent holder of the optional modules (cheat panel, sheet import,
// notifications). The first one lives for the whole run; a later scene's copy
// removes itself at once, so the first one's modules stay in use.
#include "core/_BaseBehaviour.h"

#include <string_view>
#include <typeindex>
#include <unordered_map>

namespace Kelvo {

class ModuleController : public _BaseBehaviour {
public:
    /// Preferences key: the integer 1 shows informational log lines. The cheat
    /// panel writes it.
    static constexpr const char* LOG_ENABLED_KEY = "LOG_ENABLED";
    static constexpr int TARGET_FRAME_RATE = 60;

    static ModuleController* Instance() { return s_Instance.Get(); }

    /// The first T among the live holder's descendants, inactive ones included;
    /// null when there is none (or no holder). Looked up once per type.
    template <class T> static T* GetModule() {
        ModuleController* holder = s_Instance.Get();
        if (!holder) return nullptr;
        auto key = std::type_index(typeid(T));
        auto it = s_Modules.find(key);
        if (it == s_Modules.end())
            it = s_Modules.emplace(key, engine::Ref<engine::Object>(holder->template FindBelow<T>())).first;
        return dynamic_cast<T*>(it->second.GetObject());
    }

    void Awake() override;
    void OnDestroy() override;

    /// The log filter the preferences and the run mode ask for.
    static void ApplyLogFilter();

private:
    template <class T> engine::Object* FindBelow() const {
        return dynamic_cast<engine::Object*>(sceneObject().GetComponentInChildren<T>(true));
    }
    static engine::Ref<ModuleController> s_Instance;
    static std::unordered_map<std::type_index, engine::Ref<engine::Object>> s_Modules;
};

} // namespace Kelvo
