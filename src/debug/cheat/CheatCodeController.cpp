/*
 * Fills the cheat panel with the game's own entries and reports its opening to the services.
 * BehaviourStart finds the panel, adds the fixed entries once and hooks the panel's callbacks,
 * which rebuild the "Game" field entries at each opening. Most player cheats follow one path: read
 * the typed text, refuse it if out of range, change the player through ChangePlayer, then raise an
 * event so the game picks the change up. In editor builds the arrow keys step the level through
 * the same path.
 */
#include "debug/cheat/CheatCodeController.h"

#include "analytics/ServiceData.h"
#include "analytics/trackingevent/TrackingEvents.h"
#include "core/Controllers.h"
#include "core/EventController.h"
#include "core/EventList.h"
#include "core/ICheatCodePanel.h"
#include "data/Game.h"
#include "data/PlayerSecret.h"
#include "debug/cheat/CheatInput.h"
#include "game/GameMode.h"
#include "game/GamePlayGroup.h"
#include "services/ServicesController.h"
#include "ssp/ScrewSortPuzzle.h"
#include "wsp/WaterSortPuzzle.h"

#include "engine/core/Input.h"
#include "engine/core/Log.h"

#include <fmt/format.h>

namespace Kelvo {
namespace {

using G = EventList::GamePlay;

std::string FirstInput(const CheatCodeParam& p) { return p.inputParams.empty() ? std::string() : p.inputParams[0].value; }

// Levels past this are no level anyone can author or reach; the number only overflows what is built from it.
constexpr int MAX_LEVEL = 1'000'000;

// Shared by the two level entries, and logs the refusal itself, so callers just return on an empty
// result. Both ends are valid: 1 and 1000000 pass, 0 and 1000001 are refused.
std::optional<int> ReadLevel(const CheatCodeParam& self) {
    const std::string text = FirstInput(self);
    std::optional<int> n = CheatInput::ParseInt(text);
    if (!n || *n < 1 || *n > MAX_LEVEL) {
        engine::Log::Warningf("Cheat \"{}\": \"{}\" is not a level from 1 to {}; nothing changed", self.buttonText, text,
                              MAX_LEVEL);
        return std::nullopt;
    }
    return n;
}

// Goes through the gameplay group when there is one and otherwise edits the pooled record
// directly. It raises no event itself: callers do so after it returns, so that listeners read the
// changed values.
void ChangePlayer(const std::function<void(PlayerSecret&)>& change) {
    if (GamePlayGroup* gameplay = Pool::Get<GamePlayGroup>()) gameplay->SetPlayerData(change);
    else change(*Pool::Get<PlayerSecret>());
}

} // namespace

void CheatCodeController::LocateController() { Controllers::Add<CheatCodeController>(this); }
bool CheatCodeController::IsActive() const { return sceneObject().activeInHierarchy(); }

// Turns the table of Game members into editable fields. Each getter and setter keeps only the
// member pointer and fetches the Game object from the pool when called, so no field holds on to an
// old object.
std::vector<CheatField> CheatCodeController::GameFields() {
    std::vector<CheatField> out;
    for (const Kelvo::Game::FieldInfo& info : Kelvo::Game::Fields()) {
        // This flag is set by the panel's two reset functions, so it is not offered as an editable
        // field.
        if (std::string_view(info.name) == "isDebugReset") continue;
        CheatField f;
        f.name = info.name;
        // The lambda is compiled once for each member type in the variant, and the if constexpr
        // chain picks the matching parser and formatter.
        std::visit(
            [&](auto member) {
                using M = std::remove_cvref_t<decltype(std::declval<Kelvo::Game&>().*member)>;
                if constexpr (std::is_same_v<M, bool>) {
                    f.kind = CheatField::Kind::Bool;
                    f.get = [member]() -> std::optional<std::string> {
                        return (*Pool::Get<Kelvo::Game>()).*member ? "True" : "False";
                    };
                    f.set = [member](const std::string& text) {
                        // Only these two spellings are accepted; "true" is refused. They match
                        // what the panel writes when it flips a bool.
                        if (text != "True" && text != "False") return false;
                        (*Pool::Get<Kelvo::Game>()).*member = text == "True";
                        return true;
                    };
                } else if constexpr (std::is_same_v<M, int>) {
                    f.kind = CheatField::Kind::Int;
                    f.get = [member]() -> std::optional<std::string> { return std::to_string((*Pool::Get<Kelvo::Game>()).*member); };
                    f.set = [member](const std::string& text) {
                        std::optional<int> v = CheatInput::ParseInt(text);
                        // Text that does not parse leaves the member untouched, and the false
                        // returned below makes the panel log a refusal and skip onChange.
                        if (v) (*Pool::Get<Kelvo::Game>()).*member = *v;
                        return v.has_value();
                    };
                } else if constexpr (std::is_same_v<M, float>) {
                    f.kind = CheatField::Kind::Float;
                    f.get = [member]() -> std::optional<std::string> { return fmt::format("{}", (*Pool::Get<Kelvo::Game>()).*member); };
                    f.set = [member](const std::string& text) {
                        std::optional<float> v = CheatInput::ParseFloat(text);
                        if (v) (*Pool::Get<Kelvo::Game>()).*member = *v;
                        return v.has_value();
                    };
                } else {
                    f.name.clear(); // date-times are not edited here
                }
            },
            info.member);
        // An empty name is the mark set above for a type that cannot be edited; such a field is
        // dropped here.
        if (!f.name.empty()) out.push_back(std::move(f));
    }
    return out;
}

void CheatCodeController::BehaviourStart() {
    // The cast is needed because the callbacks and field entries belong to the concrete CheatCode,
    // not to the interface.
    auto* panel = dynamic_cast<CheatCode*>(CheatCodes::Panel());
    if (!panel) {
        engine::Log::Warning("CheatCodeController: no cheat panel in this build");
        return;
    }
    m_Panel = panel;
    panel->positionActivate = TopRight | BotLeft;
    panel->topOffset = 0;
    AddEntries(*panel);

    // The callbacks are stored in the panel and may outlive this controller, so they hold a
    // checked reference and do nothing once it is gone.
    engine::Ref<CheatCodeController> self(this);
    panel->onCheatCodeStateChange.push_back([self](ShowCheatCodeState state) {
        ServicesController* services = self ? Services() : nullptr;
        if (!services) return;
        // Sent at each change to the open panel, whichever way it was reached: by code, by
        // allowlist or directly.
        if (state == ShowCheatCodeState::ShowCheatCode) services->PushEvent(TrackingEvent::UnlockCheat());
        if (state == ShowCheatCodeState::ShowPasswordInput) services->PushEvent(TrackingEvent::OpenCheat());
    });
    panel->onCheatCodeOpen.push_back([self] {
        CheatCodeController* c = self.Get();
        CheatCode* p = c ? c->m_Panel.Get() : nullptr;
        if (!p) return;
        // Rebuilding at each opening makes the entries show the current values. The earlier set is
        // removed inside this call, so opening the panel twice does not list a field twice.
        p->AddCheatCodeFromObject("Game", GameFields(),
                                  [] { EventController::RaiseEvent(G::APPLY_AB_TEST); });
    });
}

void CheatCodeController::AddEntries(CheatCode& panel) {
    // The panel adds entries under these two labels as well. Labels are unique, so the later one
    // replaces the earlier and moves to the end. Capturing the panel by reference works because
    // the action is stored in that same panel.
    panel.AddCheatCodeButton(CheatCode::RESET_LABEL, [&panel](CheatCodeParam&) { panel.ResetPlayerData(); });
    panel.AddCheatCodeButton(CheatCode::RESET_SAME_AB_LABEL,
                             [&panel](CheatCodeParam&) { panel.ResetPlayerDataWithoutChangeAb(); });

    // Used only for the default texts below, which are read once here; the actions fetch the
    // player anew when pressed.
    auto player = PlayerData();
    panel.AddCheatCodeButtonWithInput("Set Level", [](CheatCodeParam& self) {
        std::optional<int> level = ReadLevel(self);
        if (!level) return;
        // Typing 12 sets both the normal and the special level to 12 and clears the chosen game
        // mode. NEW_GAME follows only after that, so the new game starts from these values.
        ChangePlayer([n = *level](PlayerSecret& p) {
            p.GetLevelModePlayInfo(std::string(GameMode::NORMAL)).level = n;
            p.specialMode.level = n;
            p.gameMode.reset();
        });
        EventController::RaiseEvent(G::NEW_GAME);
    }, {InputParam{"", std::to_string(player->GetLevelModePlayInfo(std::string(GameMode::NORMAL)).level)}});

    panel.AddCheatCodeButtonWithInput("Set Level Boss", [](CheatCodeParam& self) {
        std::optional<int> level = ReadLevel(self);
        if (!level) return;
        ChangePlayer([n = *level](PlayerSecret& p) {
            p.bossMode.level = n;
            // The unlock level is set to the player's current normal level. With normal level 30
            // and 5 typed, the boss level becomes 5, its unlock level 30, and the mode switches to
            // boss.
            p.bossMode.levelUnlock = p.GetLevelModePlayInfo(std::string(GameMode::NORMAL)).level;
            p.gameMode = std::string(GameMode::BOSS);
        });
        EventController::RaiseEvent(G::NEW_GAME);
    }, {InputParam{"", std::to_string(player->bossMode.level)}});

    panel.AddCheatCodeButtonWithInput("Set Gold", [](CheatCodeParam& self) {
        const std::string text = FirstInput(self);
        std::optional<int> gold = CheatInput::ParseInt(text);
        // Zero is allowed, so the gold can be emptied. Unlike the level cheats, this raises only
        // the gold event and starts no new game.
        if (!gold || *gold < 0) {
            engine::Log::Warningf("Cheat \"{}\": \"{}\" is not an amount of 0 or more; nothing changed", self.buttonText, text);
            return;
        }
        ChangePlayer([g = *gold](PlayerSecret& p) { p.gold = g; });
        EventController::RaiseEvent(G::UPDATE_PLAYER_GOLD);
    }, {InputParam{"", std::to_string(player->gold)}});

    panel.AddCheatCodeButton("Set LEVEL_WIN", [](CheatCodeParam&) {
        GamePlayGroup* gameplay = GamePlay();
        // Only a level being played can be won, and only once.
        if (!gameplay || !gameplay->IsInGame()) {
            engine::Log::Warning("Cheat \"Set LEVEL_WIN\": no level is being played");
            return;
        }
        // The screw puzzle is asked first, so at most one puzzle is told of the win even if both
        // are active.
        if (SSP::ScrewSortPuzzle* screws = SSP(); screws && screws->IsActive()) screws->OnWinLevel();
        else if (WSP::WaterSortPuzzle* balls = WSP(); balls && balls->IsActive()) balls->OnWinLevel();
        else engine::Log::Warning("Cheat \"Set LEVEL_WIN\": no puzzle is active");
    });
    panel.AddCheatCodeButton("Set LEVEL_LOSE", [](CheatCodeParam&) { EventController::RaiseEvent(G::LEVEL_LOSE); });
    panel.AddCheatCodeButton("Toggle NoAds", [](CheatCodeParam& self) {
        ServicesController* services = Services();
        if (!services) return;
        ServiceData& data = services->GetServiceData();
        // The new value is the opposite of isNoAds, and the reward flag is brought to the same
        // value before ActiveNoAds is called with it.
        const bool noAds = !data.isNoAds;
        data.isNoAdsReward = noAds;
        services->ActiveNoAds(noAds);
        self.buttonText = std::string("NoAds: ") + (noAds ? "True" : "False");
    });
}

// Moves the normal level by one and starts a new game. A step forward is ignored once the current
// level is won.
void CheatCodeController::StepLevel(int direction) {
    GamePlayGroup* gameplay = GamePlay();
    if (direction > 0 && gameplay && gameplay->IsWin()) return;
    auto player = PlayerData();
    const int now = player->GetLevelModePlayInfo(std::string(GameMode::NORMAL)).level;
    // Kept between 1 and MAX_LEVEL: stepping back from 1 gives max(1, 0), so the level stays 1,
    // yet NEW_GAME is still raised and starts it over.
    const int next = direction > 0 ? std::min(now + 1, MAX_LEVEL) : std::max(1, now - 1);
    ChangePlayer([next](PlayerSecret& p) { p.CheatSetLevel(next); });
    EventController::RaiseEvent(G::NEW_GAME);
}

void CheatCodeController::BehaviourUpdate(float) {
    // The condition is a compile-time constant, so other builds do not react to the arrow keys at
    // all.
    if constexpr (CheatCode::IS_EDITOR_BUILD) {
        if (engine::Input::GetKeyDown(engine::Key::Right)) StepLevel(+1);
        if (engine::Input::GetKeyDown(engine::Key::Left)) StepLevel(-1);
    }
}

} // namespace Kelvo
