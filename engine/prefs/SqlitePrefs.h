#pragma once
// The preferences store on disk: one SQLite file in the data folder. Values are
// read once at open and held in memory; Save() commits the changes in one
// transaction, so a crash loses at most what was not yet saved and never leaves
// half a record.
#include "engine/prefs/PrefsBackend.h"

#include <filesystem>
#include <map>
#include <memory>
#include <optional>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SqlitePrefs final : public IPrefsBackend {
public:
    static constexpr const char* FILE_NAME = "prefs.db";

    enum class OpenStatus {
        Opened,         ///< the file was opened or created
        MovedAside,     ///< the file was damaged: it was renamed and a fresh one started
        FolderUnusable, ///< the folder cannot be created or written
        Failed,         ///< the file could not be used for another reason (in use, I/O error)
    };
    struct OpenResult {
        std::unique_ptr<SqlitePrefs> store; ///< set for Opened and MovedAside
        OpenStatus status = OpenStatus::Failed;
        std::string movedTo;                ///< where a damaged file went
        std::string error;
    };

    /// Opens FILE_NAME in folder, creating both when missing. A file that cannot be
    /// opened or fails its integrity check is renamed to "<file>.damaged-<UTC time>"
    /// (its journal with it) and a fresh store is started. Every failure and every
    /// move is logged once here.
    static OpenResult Open(const std::filesystem::path& folder);

    /// Closes the file; changes not yet saved are dropped.
    ~SqlitePrefs() override;
    SqlitePrefs(const SqlitePrefs&) = delete;
    SqlitePrefs& operator=(const SqlitePrefs&) = delete;

    void Set(const std::string& key, PrefValue value) override;
    const PrefValue* Find(const std::string& key) const override;
    void Delete(const std::string& key) override;
    void DeleteAll() override;
    bool Save() override;
    std::vector<PrefEntry> Entries() const override;
    bool IsPersistent() const override { return true; }
    std::string Location() const override { return m_Path.string(); }

    /// The journal mode in force ("wal" unless the file system refused it).
    const std::string& JournalMode() const { return m_JournalMode; }

private:
    struct Failure {
        int code;
        std::string message;
        bool damaged; ///< the file itself is at fault: moving it aside can help
    };

    explicit SqlitePrefs(std::filesystem::path path);
    std::optional<Failure> Connect();
    std::optional<Failure> LoadRows();
    Failure FailureFromDb(int code) const;
    void Disconnect();
    bool Step(sqlite3_stmt* statement);
    bool Write(const std::string& key, const PrefValue& value);

    std::filesystem::path m_Path;
    sqlite3* m_Db = nullptr;
    sqlite3_stmt* m_Begin = nullptr;
    sqlite3_stmt* m_Commit = nullptr;
    sqlite3_stmt* m_Rollback = nullptr;
    sqlite3_stmt* m_Upsert = nullptr;
    sqlite3_stmt* m_DeleteOne = nullptr;
    sqlite3_stmt* m_DeleteEvery = nullptr;
    std::string m_JournalMode;

    std::map<std::string, PrefValue> m_Values;
    /// Changes since the last save; an empty optional deletes the key.
    std::map<std::string, std::optional<PrefValue>> m_Pending;
    bool m_ClearAll = false;
    bool m_SaveFailing = false;
};

} // namespace engine
