#pragma once
// The pattern of a new group: it sets itself in Pool when located.
#include "core/IGroup.h"
#include "core/_BaseBehaviour.h"

namespace Kelvo {

class _EmptyGroup : public _BaseBehaviour, public IGroup {
public:
    engine::Ref<engine::SceneObject> emptyObject;
    engine::Ref<engine::SceneObject> emptyTransform;

    void LocateGroup() override { Pool::Set<_EmptyGroup>(this); }
};

} // namespace Kelvo
