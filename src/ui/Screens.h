#pragma once
// Every screen class of the game, one instance each under the UI group.
#include "ui/ScreenBossLevel.h"
#include "ui/ScreenConfirm.h"
#include "ui/ScreenDaily.h"
#include "ui/ScreenGiftBox.h"
#include "ui/ScreenInGame.h"
#include "ui/ScreenPrivacyChoices.h"
#include "ui/ScreenSetting.h"
#include "ui/ScreenSpecialLevel.h"
#include "ui/ScreenStats.h"
#include "ui/ScreenUI.h"
#include "ui/results/ResultScreens.h"
#include "ui/shop/ScreenShop.h"
