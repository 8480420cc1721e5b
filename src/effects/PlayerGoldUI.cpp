#include "effects/PlayerGoldUI.h"

#include "core/EventList.h"
#include "core/EventRx.h"
#include "core/EventRxExtension.h"
#include "data/PlayerSecret.h"

#include "engine/ui/Text.h"

#include <string>

namespace Kelvo {

void PlayerGoldUI::UpdateTextGold() {
    if (textGold) textGold->SetText(std::to_string(PlayerData()->gold));
}

void PlayerGoldUI::Start() {
    UpdateTextGold();
    engine::Ref<PlayerGoldUI> self(this);
    auto sub = EventRxExtension::Subscribe(EventRx<int>::GetEvent(EventList::GamePlay::UPDATE_PLAYER_GOLD),
                                           [self](const int&) {
                                               if (self) self->UpdateTextGold();
                                           });
    EventRxExtension::AddTo(sub, &sceneObject());
}

void PlayerGoldUI::OnEnable() { UpdateTextGold(); }

} // namespace Kelvo
