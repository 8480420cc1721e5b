#pragma once
// The layouts of the daily puzzle's popup, the statistics popup and the
// settings' buttons that open them, built in code for a 1080x1920 canvas.
namespace engine {
class SceneObject;
}

namespace Kelvo {
class ScreenDaily;
class ScreenSetting;
class ScreenStats;
} // namespace Kelvo

namespace Kelvo::DailyLayouts {

ScreenDaily* BuildDaily(engine::SceneObject* root);
ScreenStats* BuildStats(engine::SceneObject* root);
/// The settings' row of the daily puzzle and the statistics, `y` below the top of `body`.
void AddSettingsButtons(ScreenSetting& settings, engine::SceneObject* body, float y);

} // namespace Kelvo::DailyLayouts
