/*
 * Picks one AB test for the player at start and turns it into feature switches on a new Game
 * record. BehaviourStart chooses the test, and ApplyAbTest works out whether a newer test
 * overrides it, runs the matching entries of the action table and raises the event that announces
 * the result. SemiOverride makes a stored random draw that ApplyAbTest reads straight afterwards,
 * so it has to run first. The two cheat dropdowns go back through ApplyAbTest, which starts again
 * from an empty record.
 */
#include "services/ABTestController.h"

#include "analytics/AnalyticABTestModule.h"
#include "core/EventController.h"
#include "core/EventList.h"
#include "core/ICheatCodePanel.h"
#include "data/Game.h"
#include "data/IDataService.h"
#include "data/PlayerSecret.h"
#include "services/ServicesController.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

#include <algorithm>

namespace Kelvo {

ABTestController::ABTestController() = default;

void ABTestController::LocateController() { Controllers::Add<ABTestController>(this); }
bool ABTestController::IsActive() const { return sceneObject().activeInHierarchy(); }

// The keys must match the action names the test configs return; a test with no entry here changes
// nothing. Later actions overwrite switches set by earlier ones, so the outcome depends on the
// order ApplyAbTest runs them in. Result actions are called with 0 and ignore it.
const std::map<std::string, ABTestController::AbAction>& ABTestController::Actions() {
    static const std::map<std::string, AbAction> ACTIONS{
        {"ResultAb20240411",
         [](Kelvo::Game& g, int) {
             g.isHaveGiftBox = true;
             g.isHaveSkillShuffle = true;
         }},
        {"UpdateAb20240419",
         [](Kelvo::Game& g, int v) {
             // Variant 0 keeps the gift box and shuffle, variant 1 swaps both for isAbVersion41,
             // and a higher one turns all three off.
             g.isHaveGiftBox = v == 0;
             g.isHaveSkillShuffle = v == 0;
             g.isAbVersion41 = v == 1;
         }},
        {"ResultAb20240424",
         [](Kelvo::Game& g, int) {
             g.isCameraAutoFit = true;
             g.isPrevewAddTube = true;
             g.isAbVersion41 = true;
             g.isHaveGiftBox = true;
             g.isHaveSkillShuffle = false;
         }},
        {"UpdateAb20240424", [](Kelvo::Game& g, int v) { g.isMultipleMove = v == 1; }},
        {"ResultAb20240426", [](Kelvo::Game& g, int) { g.isMultipleMove = true; }},
        {"UpdateAb20240426",
         [](Kelvo::Game& g, int v) {
             g.isReskinVallor = v > 0;
             g.versionReskinVallor = v;
         }},
        {"UpdateAb20240504",
         [](Kelvo::Game& g, int v) {
             // Other variants leave the reskin switches as earlier actions set them, while the
             // shop and progress reward come on for every variant.
             if (v == 1) {
                 g.isReskinVallor = true;
                 g.versionReskinVallor = 3;
             }
             g.isHaveShop = true;
             g.isHaveProgressReward = true;
         }},
        {"ResultAb20240510",
         [](Kelvo::Game& g, int) {
             g.isHaveShop = true;
             g.isHaveProgressReward = true;
             g.isReskinVallor = false;
             g.versionReskinVallor = 0;
         }},
        {"UpdateAb20240510",
         [](Kelvo::Game& g, int v) {
             g.isHaveSpecialLevel = v == 1;
             g.isHaveCompanion = v == 1;
         }},
        {"ResultAb20240523",
         [](Kelvo::Game& g, int) {
             g.isHaveCompanion = false;
             g.isHaveSpecialLevel = false;
             g.isHaveBossLevel = true;
         }},
        {"UpdateAb20240523",
         [](Kelvo::Game& g, int v) {
             // Variant 0 clears all five switches. 1 gives the combo alone, 2 adds the boss level
             // popup, and 3 has the combo, the special level and both flash banners but no popup.
             g.isHaveCombo = v > 0;
             g.isHaveBossLevelPopup = v == 2;
             g.isHaveSpecialLevel = v == 3;
             g.isBossLevelFlashBanner = v == 3;
             g.isSpecialLevelFlashBanner = v == 3;
         }},
    };
    return ACTIONS;
}

// Only a date listed here can become the override date. An entry with a null check applies to
// players of any older test and variant.
const std::vector<ABTestController::OverrideEntry>& ABTestController::OverrideTable() {
    static const std::vector<OverrideEntry> TABLE{
        {20240411, nullptr}, {20240424, nullptr}, {20240426, nullptr}, {20240510, nullptr}, {20240523, nullptr}};
    return TABLE;
}

namespace {

// rfind with position 0 matches at the start of the name only. The pointer refers into the static
// table, so it stays valid.
const ABTestController::AbAction* FindAction(const std::string& name, const char* prefix) {
    if (name.rfind(prefix, 0) != 0) return nullptr;
    const auto& actions = ABTestController::Actions();
    auto it = actions.find(name);
    return it == actions.end() ? nullptr : &it->second;
}

const ABTestController::OverrideEntry* FindOverride(int date) {
    for (const auto& entry : ABTestController::OverrideTable())
        if (entry.date == date) return &entry;
    return nullptr;
}

} // namespace

void ABTestController::BehaviourStart() {
    ServicesController* services = Services();
    if (!services || !services->config) {
        engine::Log::Error("ABTestController: no ServicesController; the AB tests are not applied");
        return;
    }
    IAnalyticABTestService* ab = services->ABTest();
    const std::vector<ABTestConfig*> list = services->config->GetListAbTestConfig();

    // There is no break, so when several tests hold a value the last one in the list wins.
    int assigned = -1;
    for (int i = 0; i < static_cast<int>(list.size()); ++i)
        if (ab && ab->HasValue(list[i]->KeyName)) assigned = i;
    const std::string forced = services->DataSecure().GetString(FORCE_SET_AB_KEY, NO_FORCE_SET);
    int forcedIndex = -1;
    for (int i = 0; i < static_cast<int>(list.size()); ++i)
        if (list[i]->KeyName == forced) forcedIndex = i;
    // A test forced from the cheat panel beats the assigned one.
    int index = forcedIndex >= 0 ? forcedIndex : assigned;

    if (index < 0) {
        engine::Log::Error("No AB Test, Use Latest AB Test");
        // The last active test in the list is taken. It is set up before ApplyAbTest below asks
        // for its value.
        for (int i = 0; i < static_cast<int>(list.size()); ++i)
            if (list[i]->IsActive) index = i;
        if (index >= 0) services->SetUpAbTest(list[index], true);
    }

    std::vector<std::string> names;
    for (const ABTestConfig* test : list) names.push_back(test->KeyName);
    engine::Ref<ABTestController> self(this);
    CheatCodes::AddDropdown("AB Test Config", [self, list](int k) {
        ABTestController* c = self.Get();
        ServicesController* s = c ? c->Services() : nullptr;
        if (!s || k < 0 || k >= static_cast<int>(list.size())) return;
        // Stored so that the next start finds it as the forced test.
        s->DataSecure().SetString(FORCE_SET_AB_KEY, list[k]->KeyName);
        c->ApplyAbTest(list[k]);
    }, names, index);

    ApplyAbTest(index >= 0 ? list[index] : nullptr);
}

// May be called repeatedly: each call rebuilds the switches from nothing, so none set for a
// previous test or variant remains.
void ABTestController::ApplyAbTest(const ABTestConfig* test) {
    auto game = std::make_shared<Kelvo::Game>();
    game->timeDelayFullAds = 30;
    // Done ahead of the early returns, so even a failed call leaves a new record in the Pool.
    Pool::Set<Kelvo::Game>(game);
    if (!test) {
        engine::Log::Error("ApplyAbTest found no AB test");
        return;
    }
    ServicesController* services = Services();
    IAnalyticABTestService* ab = services ? services->ABTest() : nullptr;
    if (!ab) {
        engine::Log::Error("ApplyAbTest found no AB test service");
        return;
    }

    const std::vector<ABTestConfig*> list = services->config->GetListAbTestConfig();
    std::map<int, const ABTestConfig*> byDate;
    for (const ABTestConfig* t : list)
        if (!byDate.try_emplace(t->Date(), t).second)
            engine::Log::Error("AB tests " + byDate[t->Date()]->KeyName + " and " + t->KeyName + " share a date");

    const int v = ab->GetValue(test->KeyName, 0);
    const ABTestDate cur = test->GetAbTestDate(v);

    std::vector<int> overrides;
    for (const auto& entry : OverrideTable())
        if (byDate.count(entry.date)) overrides.push_back(entry.date);
    // Sorting through reverse iterators puts the newest date first, which the search for
    // overrideDate relies on.
    std::sort(overrides.rbegin(), overrides.rend());

    // With no active test the player's own one stands in: there is nothing newer.
    const ABTestConfig* active = test;
    // With several active tests the last in the list counts.
    for (const ABTestConfig* t : list)
        if (t->IsActive) active = t;
    const ABTestDate activeDate = active->GetAbTestDate(0);

    auto player = PlayerData();
    const std::string appVersion = engine::Application::version();
    player->AddUserVersion(appVersion, active != test ? activeDate.FullVersion() : cur.FullVersion(), false);

    // Must come before the loop below, which reads the draw stored here.
    SemiOverride(cur, activeDate, *active, overrides);

    std::map<int, bool> applied;
    for (int d : overrides) {
        const ABTestConfig* t = byDate[d];
        // A semi-override with no stored draw counts as applied; only a stored value other than 1
        // rules it out.
        applied[d] = !t->isSemiOverride ||
                     services->DataNormal().GetInt(SEMI_OVERRIDE_KEY + std::to_string(d), 1) == 1;
    }
    int overrideDate = -1;
    // Takes the newest date from the player's own up to the active one. Say the player is on
    // 20240424, 20240523 is active and its draw was 0: 20240523 is passed over and 20240510, if it
    // is a full override, is chosen.
    for (int d : overrides) {
        if (d < cur.date || d > activeDate.date || !applied[d]) continue;
        const OverrideEntry* entry = FindOverride(d);
        if (entry && entry->check && entry->check(cur.date, cur.version)) continue;
        overrideDate = d;
        break;
    }

    // Results run in list order, and that order matters: 20240411 turns the skill shuffle on and
    // 20240424 turns it off, so swapping them would leave it on. When the override date is the
    // player's own date, that test's result runs too, as a base for its update.
    for (const ABTestConfig* t : list) {
        if ((overrideDate >= 0 && t->Date() <= overrideDate) || t->Date() < cur.date)
            if (const AbAction* result = FindAction(t->GetResultAbTestAction(), ABTestConfig::RESULT_PREFIX))
                (*result)(*game, 0);
    }
    // A newer override replaces the player's own variant: with 20240424 against an override of
    // 20240510 this update is left out.
    if (cur.date >= overrideDate)
        if (const AbAction* update = FindAction(test->GetUpdateAbTestAction(), ABTestConfig::UPDATE_PREFIX))
            (*update)(*game, v);

    engine::Ref<ABTestController> self(this);
    // Picking a variant stores it and applies the test again, which registers this dropdown anew
    // with the new value.
    CheatCodes::AddDropdown("AB Test Version", [self, test](int k) {
        ABTestController* c = self.Get();
        ServicesController* s = c ? c->Services() : nullptr;
        if (!s || !s->ABTest()) return;
        s->ABTest()->SetValue(test->KeyName, k);
        c->ApplyAbTest(test);
    }, test->ListEventsAB, v);

    // Set before the event, so listeners find the record complete.
    game->abVersion = cur.version;
    EventController::RaiseEvent(EventList::GamePlay::APPLY_AB_TEST);
}

void ABTestController::SemiOverride(const ABTestDate& cur, const ABTestDate& activeDate, const ABTestConfig& active,
                                    const std::vector<int>& overrides) {
    // Only a semi-override test draws, and only for players assigned before it: for
    // anyone else nothing is overridden, and recording "_v0" would misstate their version.
    if (!active.isSemiOverride || cur.date >= activeDate.date) return;
    ServicesController* services = Services();
    const std::string key = SEMI_OVERRIDE_KEY + std::to_string(activeDate.date);
    // One draw per active test: a later start keeps the stored answer, whichever way it went.
    if (services->DataNormal().HasKey(key)) return;
    if (std::find(overrides.begin(), overrides.end(), activeDate.date) == overrides.end()) return;
    const OverrideEntry* entry = FindOverride(activeDate.date);
    if (entry && entry->check && entry->check(cur.date, cur.version)) return;

    const bool drawn = active.CheckSemiOverride();
    services->DataNormal().SetInt(key, drawn ? 1 : 0);
    const std::string oldVersion = "AB_" + std::to_string(cur.date) + "_v" + std::to_string(cur.version);
    // For a player on date 20240426, version 2, drawn into 20240523, the old version is
    // "AB_20240426_v2" and the new one "AB_20240523_v1"; undrawn, it ends in "_v0".
    const std::string newVersion = "AB_" + std::to_string(activeDate.date) + "_v" + (drawn ? "1" : "0");
    auto player = PlayerData();
    player->AddUserVersion(engine::Application::version(), newVersion, true);
    services->PushEvent("Override_AB_" + std::to_string(activeDate.date), 0,
                        AnalyticParams{{"new_version", newVersion},
                                       {"old_version", oldVersion},
                                       {"levelUpdate", int32_t{player->level}}});
}

} // namespace Kelvo
