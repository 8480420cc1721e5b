#include "ui/PositionSwitcherUI.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"

namespace Kelvo {

const ItemPositionUI* PositionSwitcherUI::Find(const std::string& name) const {
    for (const auto& item : items)
        if (item.name == name) return &item;
    engine::Log::Errorf("PositionSwitcherUI {}: no position \"{}\"", sceneObject().name, name);
    return nullptr;
}

void PositionSwitcherUI::SetPosition(const std::string& name) {
    auto* rect = GetComponent<engine::RectTransform>();
    if (const ItemPositionUI* p = Find(name); p && rect) {
        engine::Tweens::Kill(this);
        rect->anchoredPosition = p->position;
    }
}

void PositionSwitcherUI::SwitchPosition(const std::string& from, const std::string& to) {
    engine::Tweens::Kill(this);
    auto* rect = GetComponent<engine::RectTransform>();
    if (!rect) return;
    const ItemPositionUI* a = Find(from);
    const ItemPositionUI* b = Find(to);
    engine::Ref<engine::RectTransform> r(rect);
    engine::Vector2 start = a ? a->position : rect->anchoredPosition;
    engine::Vector2 end = b ? b->position : rect->anchoredPosition;
    engine::Sequence seq = engine::Tweens::CreateSequence();
    seq.AppendCallback([r, start] {
        if (r) r->anchoredPosition = start;
    });
    seq.Append(engine::UiTweens::AnchorPos(*rect, end, MOVE_TIME).SetEase(engine::Ease::InOutQuad));
    seq.SetId(this).SetTarget(&sceneObject()).SetUpdate(true);
}

void PositionSwitcherUI::OnDestroy() { engine::Tweens::Kill(this); }

} // namespace Kelvo
