#pragma once
// A short notice over the screens.
#include "core/_BaseBehaviour.h"

namespace Kelvo {

class BaseToast : public _BaseBehaviour {
public:
    virtual bool IsShowing() const { return m_IsShowing; }
    virtual void Show() {
        m_IsShowing = true;
        sceneObject().SetActive(true);
    }
    virtual void Hide() {
        m_IsShowing = false;
        sceneObject().SetActive(false);
    }

private:
    bool m_IsShowing = false;
};

} // namespace Kelvo
