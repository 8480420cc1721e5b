#include "core/_BaseBehaviour.h"

#include "engine/core/SceneObject.h"

namespace Kelvo {

void _BaseBehaviour::SetActive(bool isActive) { sceneObject().SetActive(isActive); }

void _BaseBehaviour::SetActive(engine::SceneObject* object, bool isActive) {
    if (object) object->SetActive(isActive);
}

void _BaseBehaviour::SetActive(engine::Component* component, bool isActive) {
    if (component) component->sceneObject().SetActive(isActive);
}

void _BaseBehaviour::DestroySceneObject(engine::SceneObject* object) {
    if (!object) return;
    object->SetActive(false);
    engine::SceneObject::Destroy(object);
}

engine::SceneObject* _BaseBehaviour::CreateSceneObject(std::string_view objectName, engine::Transform* parent) {
    engine::SceneObject* made = engine::SceneObject::Create(std::string(objectName), parent);
    made->transform().localPosition = engine::Vector3{};
    made->transform().localScale = engine::Vector3::One();
    return made;
}

} // namespace Kelvo
