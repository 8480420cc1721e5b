#pragma once
// The authored layouts of the popups between levels (bonus and special level,
// gift box), of settings with its privacy choices and of the confirmation question, built in code for a
// 1080x1920 canvas. Each builds its screen, hidden, as the next child of `root`.
namespace engine {
class SceneObject;
}

namespace Kelvo {
class ScreenBossLevel;
class ScreenConfirm;
class ScreenGiftBox;
class ScreenPrivacyChoices;
class ScreenLanguage;
class ScreenSetting;
class ScreenSpecialLevel;
} // namespace Kelvo

namespace Kelvo::PopupsLayout {

ScreenSetting* BuildSetting(engine::SceneObject* root);
ScreenGiftBox* BuildGiftBox(engine::SceneObject* root);
ScreenSpecialLevel* BuildSpecialLevel(engine::SceneObject* root);
ScreenBossLevel* BuildBossLevel(engine::SceneObject* root);
ScreenConfirm* BuildConfirm(engine::SceneObject* root);
ScreenPrivacyChoices* BuildPrivacyChoices(engine::SceneObject* root);
ScreenLanguage* BuildLanguage(engine::SceneObject* root);

} // namespace Kelvo::PopupsLayout
