/*
 * Clamps the height and writes it to the rectangle and the layout element, skipping whichever is
 * absent; 50 becomes 100 and 900 becomes 400.
 */
#include "ui/BannerAdsUI.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace Kelvo {

void BannerAdsUI::SetSize(float size) {
    float height = std::clamp(size, MIN_HEIGHT, MAX_HEIGHT);
    if (auto* rt = GetComponent<engine::RectTransform>()) rt->SetHeight(height);
    if (auto* e = GetComponent<engine::LayoutElement>()) e->minHeight = height;
}

} // namespace Kelvo
