#pragma once
// Holds the toasts of the scene.
#include "core/IGroup.h"
#include "core/_BaseBehaviour.h"

#include <vector>

namespace Kelvo {

class BaseToast;
class ToastNotify;

class ToastGroup : public _BaseBehaviour, public IGroup {
public:
    /// The toasts among the active descendants (looked up once and cached).
    const std::vector<engine::Ref<BaseToast>>& ListToast();
    /// The notice toast, inactive or not.
    ToastNotify* Notify();

    void LocateGroup() override;
    void HideAllToast();

private:
    std::vector<engine::Ref<BaseToast>> m_ListToast;
    bool m_ListBuilt = false;
};

} // namespace Kelvo
