#pragma once
// Owns the player save record: loads it once when the event controller wakes,
// and writes it to the secured store at the end of any frame in which a save was
// asked for ("SAVE_DATA"), when the application goes to the background and when
// it quits.
#include "core/IController.h"
#include "core/IEventAwake.h"
#include "core/IEventListener.h"
#include "core/IEventPauseApp.h"
#include "core/IEventQuitApp.h"
#include "core/IEventStart.h"
#include "engine/core/JsonReader.h"
#include "core/_BaseBehaviour.h"
#include "data/IDataService.h"
#include "data/IDataStores.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace Kelvo {

class Game;
class PlayerSecret;
class GameConfig;

class DataController : public _BaseBehaviour,
                       public IController,
                       public IEventListener,
                       public IEventAwake,
                       public IEventStart,
                       public IEventPauseApp,
                       public IEventQuitApp {
public:
    static constexpr const char* PLAYER_DATA_KEY = "PlayerData";

    DataController();
    ~DataController() override;
    DataController(const DataController& other);

    /// The authored configuration, registered in Pool when the controller wakes.
    template <class C = GameConfig> void SetGameConfig(std::shared_ptr<C> config) {
        m_GameConfig = [config] {
            if (config) Pool::Set<C>(config);
        };
    }

    void LocateController() override;
    bool IsActive() const override;
    void OnEventRaise(std::string_view gameEvent, EventParam param) override;
    /// Loads the player record and counts the session.
    void BehaviourAwake() override;
    void BehaviourStart() override;
    /// Going to the background saves; coming back does not. Until the frame ends,
    /// a save request is then carried out at once: what the other pause and quit
    /// handlers change after this save may get no frame to be saved in.
    void BehaviourPauseApp(bool isPause) override;
    void BehaviourQuitApp() override;
    /// End of the frame: one save for any number of requests made in it.
    void LateUpdate() override;

    /// Writes the player record, the auto-save objects and the services' stores,
    /// unless a cheat reset is running.
    void SaveData();

    /// obj is written under saveDataKey to the secured store by every save,
    /// replacing an object registered earlier under that key.
    template <class T> void SetAutoSaveObject(const std::string& saveDataKey, std::shared_ptr<T> obj) {
        if (!obj) {
            m_DictAutoSave.erase(saveDataKey);
            return;
        }
        m_DictAutoSave[saveDataKey] = [obj](IDataService& store, const std::string& key) { store.SetObject(key, *obj); };
    }

    /// The T stored under saveDataKey in the secured store, newly built; Pool's T when
    /// nothing readable is stored there. A stored value that cannot be read (it does
    /// not decrypt, fails its digest, or its JSON does not fit T) is first set aside
    /// under a backup key and committed, with one log line, so the next save cannot
    /// overwrite the only copy.
    template <class T> std::shared_ptr<T> LoadData(const std::string& saveDataKey) {
        IDataStores* stores = Stores();
        if (!stores) return Pool::Get<T>();
        if (std::optional<T> read = ReadOrSetAside<T>(stores->DataSecure(), saveDataKey))
            return std::make_shared<T>(std::move(*read));
        return Pool::Get<T>();
    }

    /// The T stored under saveDataKey in store, or nothing when nothing readable is
    /// stored there; an unreadable value is set aside first, as for LoadData.
    template <class T> static std::optional<T> ReadOrSetAside(IDataService& store, const std::string& saveDataKey) {
        StoredValue stored = store.ReadStored(saveDataKey);
        if (stored.state == StoredValue::State::Unreadable) {
            SetAside(store, saveDataKey, stored.raw, stored.why);
        } else if (stored.state == StoredValue::State::Readable) {
            if (stored.value.empty()) {
                LogEmptyRecord(saveDataKey);
            } else {
                engine::JsonResult<T> read = engine::ParseJsonAs<T>(stored.value);
                if (read) return std::move(*read.value);
                SetAside(store, saveDataKey, stored.raw.empty() ? stored.value : stored.raw, read.error.Message());
            }
        }
        return std::nullopt;
    }

    /// How many unreadable values of one key are kept, the newest replacing the oldest.
    static constexpr int KEPT_UNREADABLE = 5;
    /// The backup key of the n-th kept value (1 to KEPT_UNREADABLE): "PlayerData.Unreadable.2".
    static std::string UnreadableKey(const std::string& saveDataKey, int n);

    bool isNeedSaveData() const { return m_IsNeedSaveData; }
    /// The record this controller loaded and saves.
    const std::shared_ptr<PlayerSecret>& playerSecret() const { return m_PlayerSecret; }

private:
    /// The stores the services bound; null (logged) without them.
    IDataStores* Stores();
    /// Keeps stored (the entry as it was) with the time and why under the next backup
    /// key of saveDataKey, commits it and logs one line.
    static void SetAside(IDataService& store, const std::string& saveDataKey, const std::string& stored,
                         const std::string& why);
    static void LogEmptyRecord(const std::string& saveDataKey);

    std::function<void()> m_GameConfig;
    std::shared_ptr<Kelvo::Game> m_GameData;
    std::shared_ptr<PlayerSecret> m_PlayerSecret;
    bool m_IsNeedSaveData = false;
    bool m_IsSaveAtOnce = false;
    std::map<std::string, std::function<void(IDataService&, const std::string&)>> m_DictAutoSave;
};

} // namespace Kelvo
