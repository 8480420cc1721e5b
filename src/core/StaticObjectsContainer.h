#pragma once
// Holds the controllers that live across scene changes. The controllers under
// staticControllersParent count as placed under the event controller and come
// first in every list; the event controller makes the container persistent.
#include "core/_BaseBehaviour.h"

namespace Kelvo {

class StaticObjectsContainer : public _BaseBehaviour {
public:
    engine::Ref<engine::SceneObject> staticControllersParent;
};

} // namespace Kelvo
