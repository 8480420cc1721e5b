#include "ui/ToastGroup.h"

#include "core/Pool.h"
#include "ui/ToastNotify.h"

#include "engine/core/SceneObject.h"

namespace Kelvo {

const std::vector<engine::Ref<BaseToast>>& ToastGroup::ListToast() {
    if (!m_ListBuilt) {
        m_ListBuilt = true;
        for (BaseToast* t : sceneObject().GetComponentsInChildren<BaseToast>(false)) m_ListToast.emplace_back(t);
        SetSingleCreateIfNotExist(std::make_shared<std::vector<engine::Ref<BaseToast>>>(m_ListToast), "ListToast");
    }
    return m_ListToast;
}

ToastNotify* ToastGroup::Notify() { return SingleGetChild<ToastNotify>(true); }

void ToastGroup::LocateGroup() {
    Pool::Set<ToastGroup>(this);
    HideAllToast();
}

void ToastGroup::HideAllToast() {
    for (auto& t : ListToast())
        if (t) t->Hide();
}

} // namespace Kelvo
