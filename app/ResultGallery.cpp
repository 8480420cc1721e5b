#include "ResultGallery.h"

#include "core/Controllers.h"
#include "core/Pool.h"
#include "data/PlayerSecret.h"
#include "game/ComboCounter.h"
#include "analytics/ServiceData.h"
#include "services/ServicesController.h"
#include "ui/RewardAds.h"
#include "ui/UIController.h"
#include "ui/UIGroup.h"
#include "ui/results/ResultScreens.h"
#include "wsp/WaterSortPuzzle.h"

#include "engine/app/App.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"

#include <cstdio>

namespace kelvo::cli {

bool IsStagedResultScreen(const Kelvo::ScreenUI& screen) {
    return dynamic_cast<const Kelvo::ScreenLevelWin*>(&screen) || dynamic_cast<const Kelvo::ScreenRewardUnlock*>(&screen);
}

void KeepInterstitialsOutOfPictures() {
    if (auto* services = Kelvo::Controllers::Get<Kelvo::ServicesController>()) services->GetServiceData().isNoAds = true;
}

int SaveResultScreens(engine::App& app, Kelvo::UIGroup& ui, const std::function<void()>& showInGame,
                      const std::function<void(const std::string&)>& save) {
    using namespace Kelvo;
    ScreenLevelWin* win = ui.ScreenLevelWin();
    ScreenRewardUnlock* reward = ui.ScreenRewardUnlock();
    ScreenLevelLose* lose = ui.ScreenLevelLose();
    if (!win || !reward || !lose) {
        std::fputs("kelvo: the UI has no result screens\n", stderr);
        return 1;
    }
    auto player = Pool::Get<PlayerSecret>();
    auto& normal = player->GetLevelModePlayInfo("NORMAL");
    const int keepTracked = normal.levelTracking, keepLevel = normal.level, keepGold = player->gold;
    int failures = 0;
    // Pictures only: the ad's reward comes at once, and the record is put back after.
    RewardAds::SetRequestForTests([](std::function<void()> paid) { paid(); });

    auto showWin = [&](const std::string& mode, int tracked, int combo, double wait, WinSummary summary = {}) {
        showInGame();
        win->summary = summary;
        normal.levelTracking = tracked;
        normal.level = tracked + 1;
        win->gameMode = mode;
        win->numberGoldAdd = UIController::WIN_GOLD;
        ui.ShowScreen(win);
        if (combo > 1 && win->comboCounter) win->comboCounter->SetCount(combo);
        app.RunSeconds(wait);
    };
    // A win on its way to the gift box, its buttons come: the win screen as a player meets it.
    showWin("NORMAL", 5, 0, 1.2);
    save("ScreenLevelWin");
    // Tracked level 1: no interstitial comes between the bar and the buttons.
    showWin("NORMAL", 1, 0, 1.2);
    save("ScreenLevelWin-Normal");
    showWin("BOSS", 1, 0, 1.2);
    save("ScreenLevelWin-BonusLevel");
    showWin("NORMAL", 1, 4, 1.6);
    save("ScreenLevelWin-Combo");
    showWin("NORMAL", 1, 0, 1.2);
    if (win->btnRewardAdsGold) win->btnRewardAdsGold->onClick.Invoke();
    app.RunSeconds(0.6); // the doubled gold on its way to the counter
    save("ScreenLevelWin-Doubled");
    app.RunSeconds(2.0); // paid: the next level has been asked for
    // Ten levels on from the first: the bar fills and its gold reward opens.
    showWin("NORMAL", 9, 0, 1.0);
    save("ScreenLevelWin-BarFull");

    // Taps against par: a perfect win, one over par, and the daily puzzle's first and second win of a day.
    WinSummary played;
    played.level = 12;
    played.counted = true;
    played.taps = 14;
    played.par = 14;
    played.perfect = true;
    showWin("NORMAL", 1, 0, 1.2, played);
    save("ScreenLevelWin-Perfect");
    played.taps = 17;
    played.perfect = false;
    showWin("NORMAL", 1, 0, 1.2, played);
    save("ScreenLevelWin-OverPar");
    WinSummary daily = played;
    daily.daily = true;
    daily.date = "2027-01-05";
    daily.level = 0;
    daily.taps = 14;
    daily.perfect = true;
    daily.streak = 3;
    daily.dailyPrize = true;
    showWin("DAILY", 1, 0, 1.2, daily);
    save("ScreenLevelWin-Daily");
    daily.dailyPrize = false;
    showWin("DAILY", 1, 0, 1.2, daily);
    save("ScreenLevelWin-DailyAgain");
    win->summary = {};

    // The win of level 3 fills the bar to the extra tube, and the reward screen comes by
    // itself, the win panel put aside; another reward is then set in its place.
    auto showReward = [&](const LevelRewardItem* item, const std::string& name) {
        showInGame();
        normal.levelTracking = 3;
        normal.level = 4;
        win->gameMode = "NORMAL";
        win->numberGoldAdd = UIController::WIN_GOLD;
        ui.ShowScreen(win);
        for (int i = 0; i < 60 && !reward->IsShow; ++i) app.RunSeconds(0.05);
        if (!reward->IsShow) {
            std::fprintf(stderr, "kelvo: the win of level 3 opened no reward screen for %s\n", name.c_str());
            ++failures;
            return;
        }
        if (item) reward->SetReward(*item);
        app.RunSeconds(1.0);
        save(name);
    };
    showReward(nullptr, "ScreenRewardUnlock");
    // The shop's first background won on the way, as the bar would bring it.
    LevelRewardItem background;
    background.name = "Aurora";
    background.levelUnlock = 10;
    if (auto* shop = Pool::Find<IRewardShop>())
        for (const LevelRewardItem& item : shop->RewardBackgroundItems())
            if (item.levelUnlock > 0) {
                background = item;
                break;
            }
    showReward(&background, "ScreenRewardUnlock-Background");
    const LevelRewardItem gold = LevelRewardItem::Gold(10);
    showReward(&gold, "ScreenRewardUnlock-Gold");
    LevelRewardItem feature;
    feature.name = "gift-box";
    feature.itemType = LevelRewardItem::FEATURE;
    feature.levelUnlock = 10;
    showReward(&feature, "ScreenRewardUnlock-Feature");

    showInGame();
    ui.ShowScreen(lose);
    app.RunSeconds(1.0);
    save("ScreenLevelLose-Retry");

    RewardAds::SetRequestForTests(nullptr);
    normal.levelTracking = keepTracked;
    normal.level = keepLevel;
    player->gold = keepGold;
    ui.HideAllScreens();
    if (auto* balls = Pool::Get<WSP::WaterSortPuzzle>()) balls->sceneObject().SetActive(true);
    return failures;
}

} // namespace kelvo::cli
