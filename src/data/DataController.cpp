#include "data/DataController.h"

#include "core/EventController.h"
#include "core/LocalizationWrapper.h"
#include "core/EventList.h"
#include "data/Game.h"
#include "data/PlayerSecret.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <ctime>

namespace Kelvo {

DataController::DataController() = default;
DataController::~DataController() = default;
// A copy is a fresh controller: it loads and saves for itself.
DataController::DataController(const DataController& other)
    : IEventBehaviour(other), _BaseBehaviour(other), IController(other), IEventListener(other), IEventAwake(other),
      IEventStart(other), IEventPauseApp(other), IEventQuitApp(other), m_GameConfig(other.m_GameConfig) {}

void DataController::LocateController() { Controllers::Add<DataController>(this); }

bool DataController::IsActive() const { return sceneObject().activeInHierarchy(); }

void DataController::OnEventRaise(std::string_view gameEvent, EventParam) {
    if (gameEvent == EventList::SAVE_DATA) {
        if (m_IsSaveAtOnce) SaveData();
        else m_IsNeedSaveData = true;
    } else if (gameEvent == EventList::GamePlay::APPLY_AB_TEST)
        m_GameData = Game();
}

void DataController::BehaviourAwake() {
    if (m_GameConfig) m_GameConfig();
    m_GameData = Game();

    m_PlayerSecret = LoadData<PlayerSecret>(PLAYER_DATA_KEY);
    Pool::Set<PlayerSecret>(m_PlayerSecret);
    // The language chosen in the settings; until one is, the device's.
    const std::optional<std::string>& chosen = m_PlayerSecret->language;
    LocalizationWrapper::ChangeLanguage(chosen && LocalizationWrapper::FindLanguage(*chosen)
                                            ? *chosen
                                            : LocalizationWrapper::LanguageForLocale(LocalizationWrapper::SystemLocale()));

    const std::string version = engine::Application::version();
    m_PlayerSecret->CountSession();
    m_PlayerSecret->lastVersion = version;
    engine::Log::Info("Application.version " + version);
}

void DataController::BehaviourStart() { EventController::RaiseEvent(EventList::NONE); }

void DataController::BehaviourPauseApp(bool isPause) {
    if (!isPause) return;
    SaveData();
    m_IsSaveAtOnce = true;
}

void DataController::BehaviourQuitApp() {
    SaveData();
    m_IsSaveAtOnce = true;
}

void DataController::LateUpdate() {
    m_IsSaveAtOnce = false;
    if (m_IsNeedSaveData) SaveData();
}

void DataController::SaveData() {
    m_IsNeedSaveData = false;
    // The current record, not the one held since the last AB test: a cheat reset
    // flags whichever record is live, and a missed refresh must not write the old
    // save back over the reset.
    m_GameData = Game();
    if (m_GameData->isDebugReset) return;
    if (m_GameData->isSandBox) return; // a sandbox plays a throwaway record
    if (!m_PlayerSecret) return; // never woken: nothing was loaded, so nothing to write

    IDataStores* stores = Stores();
    if (!stores) return;
    IDataService& store = stores->DataSecure();
    m_PlayerSecret->SaveLastPlayTime();
    store.SetObject(PLAYER_DATA_KEY, *m_PlayerSecret);
    for (const auto& [key, write] : m_DictAutoSave) write(store, key);
    stores->SaveData();
}

std::string DataController::UnreadableKey(const std::string& saveDataKey, int n) {
    return saveDataKey + ".Unreadable." + std::to_string(n);
}

void DataController::SetAside(IDataService& store, const std::string& saveDataKey, const std::string& stored,
                              const std::string& why) {
    const std::string countKey = saveDataKey + ".Unreadable.Count";
    const int count = std::max(store.GetInt(countKey, 0), 0);
    const std::string backupKey = UnreadableKey(saveDataKey, count % KEPT_UNREADABLE + 1);

    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&now, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &tm);

    nlohmann::ordered_json backup = nlohmann::ordered_json::object();
    backup["time"] = stamp;
    backup["why"] = why;
    backup["stored"] = stored;
    store.SetString(backupKey, backup.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
    store.SetInt(countKey, SaturatingAdd(count, 1));
    // Committed now: whatever saves next may write over the original.
    store.Save();
    engine::Log::Errorf("DataController: the stored \"{}\" cannot be read ({}); kept it as \"{}\" and started a new record",
                        saveDataKey, why, backupKey);
}

void DataController::LogEmptyRecord(const std::string& saveDataKey) {
    engine::Log::Warningf("DataController: the stored \"{}\" is empty (a reset); started a new record", saveDataKey);
}

IDataStores* DataController::Stores() {
    IDataStores* stores = Controllers::GetAs<IDataStores>();
    if (!stores)
        engine::Log::Error("DataController: no ServicesController registered; the player record is neither read nor saved");
    return stores;
}

} // namespace Kelvo
