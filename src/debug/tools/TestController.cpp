#include "debug/tools/TestController.h"

#include "core/Controllers.h"
#include "core/EventList.h"
#include "ui/UIGroup.h"

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"

namespace Kelvo {

void TestController::LocateController() { Controllers::Add<TestController>(this); }
bool TestController::IsActive() const { return sceneObject().activeInHierarchy(); }

void TestController::BehaviourStart() {
    UIGroup* ui = UI();
    engine::Text* hello = ui ? ui->textHello.Get() : nullptr;
    engine::Log::Infof("textHello {}", hello ? hello->sceneObject().name : std::string("(none)"));
    if (!hello) return;
    auto* rect = hello->GetComponent<engine::RectTransform>();
    if (!rect) return;
    engine::UiTweens::AnchorPosY(*rect, rect->anchoredPosition.y - 200.f, 2.f).SetLoops(-1, engine::LoopType::Yoyo);
}

void TestController::BehaviourUpdate(float) {
    if (!engine::Input::GetKeyDown(engine::Key::Space)) return;
    engine::Log::Info("Reload Scene");
    engine::Tweens::KillAll();
    engine::SceneManager::LoadScene(FIRST_SCENE);
}

void TestController::OnEventRaise(std::string_view gameEvent, EventParam) {
    if (gameEvent == EventList::NONE) engine::Log::Info("event none");
}

} // namespace Kelvo
