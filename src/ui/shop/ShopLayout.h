#pragma once
// The shop screen's layout, built in code: the top bar with the way back and
// the gold, the tabs, the paged list of item cards and the gold button.
#include <vector>

namespace engine {
class SceneObject;
}

namespace Kelvo {
class ScreenShop;
class ShopScrollSnap;
} // namespace Kelvo

namespace Kelvo::ShopLayout {

/// Builds the shop (hidden) under the UI root and loads its items.
ScreenShop* Build(engine::SceneObject* root);

/// A paged item list filling `parent`: one page per entry of viewsPerPage, with that
/// many cards laid out `columns` to a row.
ShopScrollSnap* BuildItemList(engine::SceneObject* parent, const std::vector<int>& viewsPerPage, int columns = 3);

} // namespace Kelvo::ShopLayout
