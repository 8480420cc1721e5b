#include "GalleryPopups.h"

#include "core/Pool.h"
#include "data/PlayerSecret.h"
#include "ui/RewardAds.h"
#include "ui/UIGroup.h"

#include "engine/app/App.h"
#include "engine/ui/Button.h"

#include <cstdio>

namespace kelvo::cli {

int SavePopupStates(engine::App& app, Kelvo::UIGroup& ui, const std::function<void()>& showInGame,
                    const std::function<void(const std::string&)>& save) {
    using namespace Kelvo;
    ScreenSetting* setting = ui.ScreenSetting();
    ScreenGiftBox* gift = ui.ScreenGiftBox();
    if (!setting || !gift) {
        std::fputs("kelvo: the UI has no settings or gift box\n", stderr);
        return 1;
    }
    auto player = Pool::Get<PlayerSecret>();
    const PlayerSecret before = *player;
    // The popups are seen over a plain level, its caption as the level shows it.
    auto overLevel = [&] {
        showInGame();
        if (ScreenInGame* inGame = ui.ScreenInGame()) inGame->SetLevel(player->GetLevelModePlayInfo("NORMAL").level);
    };

    overLevel();
    player->isSoundOn = player->isVibrateOn = false;
    ui.ShowScreen(setting);
    app.RunSeconds(1.0);
    save("ScreenSetting-Off");

    // The gift paid, normal and doubled, while its coins are on their way.
    auto claim = [&](const char* name, engine::Button* button) {
        overLevel();
        player->giftBox.progress = 3;
        ui.ShowScreen(gift);
        app.RunSeconds(0.6);
        if (button) button->onClick.Invoke();
        app.RunSeconds(0.45);
        save(name);
        app.RunSeconds(1.5);
    };
    claim("ScreenGiftBox-Claimed", gift->btnClaimNormal.Get());
    // The pictures need no advertisement: the reward is handed over at once.
    RewardAds::SetRequestForTests([](std::function<void()> reward) { reward(); });
    claim("ScreenGiftBox-Doubled", gift->btnClaimX2.Get());
    RewardAds::SetRequestForTests(nullptr);

    // A player some weeks in: the statistics, and the daily puzzle already won today.
    if (ScreenStats* stats = ui.ScreenStats(); stats && ui.ScreenDaily()) {
        PlayerStats& s = player->stats;
        s.winsBallSort = 212;
        s.winsScrewSort = 41;
        s.winsDaily = 18;
        s.perfectWins = 57;
        s.hintsUsed = 9;
        s.totalTaps = 6480;
        s.dailyBestStreak = 11;
        s.dailyStreak = 4;
        s.dailyLastDay = ScreenDaily::Today().value_or(0);
        overLevel();
        ui.ShowScreen(setting);
        ui.ShowScreen(stats);
        app.RunSeconds(1.0);
        save("ScreenStats-Played");
        overLevel();
        ui.ShowScreen(setting);
        ui.ShowScreen(ui.ScreenDaily());
        app.RunSeconds(1.0);
        save("ScreenDaily-WonToday");
    } else {
        std::fputs("kelvo: the UI has no statistics or daily puzzle\n", stderr);
        *player = before;
        return 1;
    }

    *player = before;
    showInGame();
    return 0;
}

} // namespace kelvo::cli
