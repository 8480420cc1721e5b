#pragma once
// The shop's item list on the toolkit's paged view: pages of item views, the
// items shown in order and the rest as empty locked slots, and a jump to the
// page of the selected item at the end of the frame (once the list is laid out).
#include "core/ScreenBehaviour.h"
#include "ui/shop/ShopItemScrollData.h"

#include <map>
#include <vector>

namespace engine {
class PagedScrollView;
class SceneObject;
} // namespace engine

namespace Kelvo {

class ShopItemScroll;

class ShopScrollSnap : public ScreenBehaviour {
public:
    // ---- authored
    engine::Ref<engine::PagedScrollView> scrollSnap;
    engine::Ref<engine::SceneObject> pageTemplateFirst;
    engine::Ref<engine::SceneObject> pageTemplateNext;
    int pageItemsCount = 6;

    /// Reads the pages and their views again (after pages were added or removed).
    void InitScrollSnap();
    /// Shows items[i] in the i-th view, empty slots after them, and asks for the jump
    /// to the selected item's page.
    void ShowItemsData(const ShopItems& items);

    /// The pages in order, and each page's views (inactive ones included).
    const std::vector<engine::Ref<engine::SceneObject>>& ListPanel();
    const std::map<int, std::vector<engine::Ref<ShopItemScroll>>>& DictPanelItems();
    /// Every view, page by page.
    std::vector<ShopItemScroll*> AllViews();
    /// The page the list will jump to at the end of the frame; -1 when none is due.
    int pendingPage() const { return m_PendingPage; }

    void LateUpdate() override;

private:
    void Cache();
    bool m_Cached = false;
    std::vector<engine::Ref<engine::SceneObject>> m_ListPanel;
    std::map<int, std::vector<engine::Ref<ShopItemScroll>>> m_DictPanelItems;
    int m_PendingPage = -1;
};

} // namespace Kelvo
