#include "ui/ButtonAdsNumber.h"

#include "core/LocalizationWrapper.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <string>

namespace Kelvo {

void ButtonAdsNumber::Start() {
    engine::Ref<ButtonAdsNumber> self(this);
    ScreenBehaviour::SetEvent(button.Get(), [self] {
        if (self) self->OnClick();
    });
}

void ButtonAdsNumber::OnClick() {
    if (isClickAllowed && !isClickAllowed()) return;
    if (onButtonClick) onButtonClick();
    if (!isEnable) return;
    if (number <= 0) {
        engine::Ref<ButtonAdsNumber> self(this);
        RewardAds::Request(*this, m_Ads, [self] {
            if (self && self->onWatchAds) self->onWatchAds();
        });
        return;
    }
    if (onClickHaveNumber) onClickHaveNumber();
}

void ButtonAdsNumber::OnApplicationPause(bool paused) {
    if (!paused) m_Ads.Release();
}

void ButtonAdsNumber::SetNumber(int n) {
    number = std::max(0, n);
    if (textNumber) textNumber->text = std::to_string(n);
    SetActive(objAds.Get(), number <= 0);
    SetActive(objNumber.Get(), number > 0);
}

void ButtonAdsNumber::SetStateLock(bool isActive, bool isOpenLock) {
    SetActive(isActive && isOpenLock);
    SetActive(objLock.Get(), isActive && !isOpenLock);
}

void ButtonAdsNumber::SetLevelUnlock(int level) {
    levelUnlock = level;
    LocalizationWrapper::Translation(textLock.Get(), TEXT_LOCK_CAPTION, {{"level", std::to_string(level)}});
}

std::string ButtonAdsNumber::LockCaption(int level) {
    return LocalizationWrapper::GetTranslation(TEXT_LOCK_CAPTION, {{"level", std::to_string(level)}});
}

void ButtonAdsNumber::SetInteractable(bool interactable) {
    if (button) button->SetInteractable(interactable);
    if (auto* group = GetComponent<engine::CanvasGroup>()) group->alpha = interactable ? 1.f : 0.5f;
}

} // namespace Kelvo
