#include "ui/ToastGroup.h"

#include "core/Pool.h"
#include "services/ServicesController.h"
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
    // The ads façade tells the player through this group's notice when no ad is ready.
    if (auto* services = Services()) {
        engine::Ref<ToastGroup> self(this);
        services->showAdsNotReady = [self] {
            if (ToastNotify* notify = self ? self->Notify() : nullptr) notify->ShowAdsNotReady();
        };
    }
}

void ToastGroup::HideAllToast() {
    for (auto& t : ListToast())
        if (t) t->Hide();
}

} // namespace Kelvo
