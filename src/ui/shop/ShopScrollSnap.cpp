#include "ui/shop/ShopScrollSnap.h"

#include "ui/shop/ShopItemScroll.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PagedScrollView.h"
#include "engine/ui/RectTransform.h"

namespace Kelvo {

void ShopScrollSnap::InitScrollSnap() { m_Cached = false; }

void ShopScrollSnap::Cache() {
    if (m_Cached) return;
    m_Cached = true;
    m_ListPanel.clear();
    m_DictPanelItems.clear();
    engine::RectTransform* content = scrollSnap ? scrollSnap->content.Get() : nullptr;
    if (!content) return;
    int index = 0;
    for (auto& child : content->sceneObject().children()) {
        if (child->IsBeingDestroyed()) continue;
        m_ListPanel.emplace_back(child.get());
        auto& views = m_DictPanelItems[index++];
        for (ShopItemScroll* view : child->GetComponentsInChildren<ShopItemScroll>(true)) views.emplace_back(view);
    }
}

const std::vector<engine::Ref<engine::SceneObject>>& ShopScrollSnap::ListPanel() {
    Cache();
    return m_ListPanel;
}

const std::map<int, std::vector<engine::Ref<ShopItemScroll>>>& ShopScrollSnap::DictPanelItems() {
    Cache();
    return m_DictPanelItems;
}

std::vector<ShopItemScroll*> ShopScrollSnap::AllViews() {
    std::vector<ShopItemScroll*> views;
    for (const auto& [page, list] : DictPanelItems())
        for (const auto& view : list)
            if (view) views.push_back(view.Get());
    return views;
}

void ShopScrollSnap::ShowItemsData(const ShopItems& items) {
    std::vector<ShopItemScroll*> views = AllViews();
    for (size_t i = 0; i < views.size(); ++i) {
        SetActive(&views[i]->sceneObject(), true);
        if (i < items.size() && items[i]) views[i]->ShowItemData(*items[i]);
        else views[i]->ShowEmpty();
    }
    m_PendingPage = -1;
    for (const auto& item : items) {
        if (!item || !item->isSelect || !item->view) continue;
        for (const auto& [page, list] : DictPanelItems())
            for (const auto& view : list)
                if (view && view == item->view) m_PendingPage = page;
        break;
    }
}

void ShopScrollSnap::LateUpdate() {
    if (m_PendingPage < 0 || !scrollSnap) return;
    const int page = m_PendingPage;
    m_PendingPage = -1;
    // The page width comes from the layout, which a screen shown this frame has not had yet.
    if (auto* rect = scrollSnap->GetComponent<engine::RectTransform>())
        if (engine::Canvas* canvas = rect->canvas()) canvas->LayoutNow(engine::Screen::width, engine::Screen::height);
    scrollSnap->JumpToPage(page, false);
}

} // namespace Kelvo
