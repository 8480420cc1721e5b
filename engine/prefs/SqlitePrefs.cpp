#include "engine/prefs/SqlitePrefs.h"

#include "engine/core/Log.h"

#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <ctime>
#include <fstream>
#include <limits>

namespace engine {
namespace fs = std::filesystem;

namespace {

// A second game instance may hold the write lock for a moment; waiting a little is
// better than falling back to memory at once.
constexpr int BUSY_TIMEOUT_MS = 2000;

// NaN is not a value SQLite keeps (it becomes NULL), so it is written as text.
constexpr const char* NAN_TEXT = "nan";

bool IsFileDamage(int code) {
    switch (code & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_CANTOPEN:
    case SQLITE_READONLY:
        return true;
    default:
        return false;
    }
}

std::string UtcStamp() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &tm);
    return buffer;
}

fs::path WithSuffix(fs::path path, const std::string& suffix) {
    path += suffix;
    return path;
}

// Renames the file and its journal; the shared-memory index is only a cache of the
// journal and is removed.
std::optional<fs::path> MoveAside(const fs::path& file, std::string& error) {
    fs::path target = WithSuffix(file, ".damaged-" + UtcStamp());
    for (int n = 2; fs::exists(target) || fs::exists(WithSuffix(target, "-wal")); ++n)
        target = WithSuffix(file, ".damaged-" + UtcStamp() + "-" + std::to_string(n));
    std::error_code ec;
    fs::rename(file, target, ec);
    if (ec) {
        error = ec.message();
        return std::nullopt;
    }
    for (const char* journal : {"-wal", "-journal"}) {
        fs::path side = WithSuffix(file, journal);
        if (fs::exists(side, ec)) fs::rename(side, WithSuffix(target, journal), ec);
    }
    fs::remove(WithSuffix(file, "-shm"), ec);
    return target;
}

// The folder must take new files: SQLite creates its journal beside the database.
bool CanWriteIn(const fs::path& folder, std::string& error) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (!fs::is_directory(folder)) {
        error = ec ? ec.message() : "not a folder";
        return false;
    }
    fs::path probe = folder / (".prefs-probe-" + std::to_string(::getpid()));
    {
        std::ofstream out(probe, std::ios::binary | std::ios::trunc);
        if (!out || !(out << 'k') || !out.flush()) {
            error = "cannot create files in it";
            fs::remove(probe, ec);
            return false;
        }
    }
    fs::remove(probe, ec);
    return true;
}

void Finalize(sqlite3_stmt*& statement) {
    sqlite3_finalize(statement);
    statement = nullptr;
}

} // namespace

SqlitePrefs::SqlitePrefs(fs::path path) : m_Path(std::move(path)) {}

SqlitePrefs::~SqlitePrefs() { Disconnect(); }

void SqlitePrefs::Disconnect() {
    for (auto* s : {&m_Begin, &m_Commit, &m_Rollback, &m_Upsert, &m_DeleteOne, &m_DeleteEvery}) Finalize(*s);
    if (m_Db) sqlite3_close_v2(m_Db);
    m_Db = nullptr;
}

SqlitePrefs::Failure SqlitePrefs::FailureFromDb(int code) const {
    std::string message = m_Db ? sqlite3_errmsg(m_Db) : sqlite3_errstr(code);
    return Failure{code, std::move(message), IsFileDamage(code)};
}

bool SqlitePrefs::Step(sqlite3_stmt* statement) {
    int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return rc == SQLITE_DONE || rc == SQLITE_ROW;
}

std::optional<SqlitePrefs::Failure> SqlitePrefs::Connect() {
    int rc = sqlite3_open_v2(m_Path.c_str(), &m_Db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return FailureFromDb(rc);
    sqlite3_extended_result_codes(m_Db, 1);
    sqlite3_busy_timeout(m_Db, BUSY_TIMEOUT_MS);
    if (sqlite3_db_readonly(m_Db, "main") == 1) return Failure{SQLITE_READONLY, "the file is read-only", true};

    // Runs one parameterless statement; the first column of its first row goes to answer.
    auto run = [this](const char* sql, std::string* answer) -> std::optional<Failure> {
        sqlite3_stmt* statement = nullptr;
        int code = sqlite3_prepare_v2(m_Db, sql, -1, &statement, nullptr);
        if (code != SQLITE_OK) return FailureFromDb(code);
        code = sqlite3_step(statement);
        if (code == SQLITE_ROW && answer) {
            const unsigned char* text = sqlite3_column_text(statement, 0);
            *answer = text ? reinterpret_cast<const char*>(text) : "";
        }
        std::optional<Failure> failure;
        if (code != SQLITE_ROW && code != SQLITE_DONE) failure = FailureFromDb(code);
        sqlite3_finalize(statement);
        return failure;
    };

    if (auto f = run("PRAGMA journal_mode=WAL", &m_JournalMode)) return f;
    const char* synchronous = "PRAGMA synchronous=NORMAL";
    if (m_JournalMode != "wal") {
        // NORMAL is only crash-safe with a write-ahead log.
        Log::Warningf("Preferences: {} kept journal mode '{}' instead of WAL; saving with full sync",
                      m_Path.string(), m_JournalMode);
        synchronous = "PRAGMA synchronous=FULL";
    }
    if (auto f = run(synchronous, nullptr)) return f;

    std::string check;
    if (auto f = run("PRAGMA quick_check", &check)) return f;
    if (check != "ok") return Failure{SQLITE_CORRUPT, "integrity check failed: " + check, true};

    if (auto f = run("CREATE TABLE IF NOT EXISTS prefs("
                     "key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) WITHOUT ROWID",
                     nullptr))
        return f;
    if (auto f = LoadRows()) return f;

    const std::pair<sqlite3_stmt**, const char*> statements[] = {
        {&m_Begin, "BEGIN IMMEDIATE"},
        {&m_Commit, "COMMIT"},
        {&m_Rollback, "ROLLBACK"},
        {&m_Upsert, "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, ?2, ?3)"},
        {&m_DeleteOne, "DELETE FROM prefs WHERE key = ?1"},
        {&m_DeleteEvery, "DELETE FROM prefs"},
    };
    for (auto [slot, sql] : statements) {
        int code = sqlite3_prepare_v2(m_Db, sql, -1, slot, nullptr);
        if (code != SQLITE_OK) return FailureFromDb(code);
    }
    return std::nullopt;
}

std::optional<SqlitePrefs::Failure> SqlitePrefs::LoadRows() {
    sqlite3_stmt* select = nullptr;
    int rc = sqlite3_prepare_v2(m_Db, "SELECT key, type, value FROM prefs", -1, &select, nullptr);
    if (rc != SQLITE_OK) {
        // A table of that name with other columns: not a file of ours.
        Failure f = FailureFromDb(rc);
        f.damaged = true;
        return f;
    }
    int skipped = 0;
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        auto text = [&](int column) {
            const char* p = reinterpret_cast<const char*>(sqlite3_column_text(select, column));
            return std::string(p ? p : "", static_cast<size_t>(sqlite3_column_bytes(select, column)));
        };
        std::string key = text(0);
        std::string type = text(1);
        int stored = sqlite3_column_type(select, 2);
        if (type == "int" && stored == SQLITE_INTEGER) {
            sqlite3_int64 v = sqlite3_column_int64(select, 2);
            if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) {
                m_Values[key] = static_cast<int>(v);
                continue;
            }
        } else if (type == "float" && (stored == SQLITE_FLOAT || stored == SQLITE_INTEGER)) {
            // Narrowing a double beyond float's range is undefined; infinities are kept as written.
            double v = sqlite3_column_double(select, 2);
            if (std::isinf(v) || std::fabs(v) <= std::numeric_limits<float>::max()) {
                m_Values[key] = static_cast<float>(v);
                continue;
            }
        } else if (type == "float" && stored == SQLITE_TEXT && text(2) == NAN_TEXT) {
            m_Values[key] = std::numeric_limits<float>::quiet_NaN();
            continue;
        } else if (type == "string" && stored == SQLITE_TEXT) {
            m_Values[key] = text(2);
            continue;
        }
        ++skipped;
    }
    std::optional<Failure> failure;
    if (rc != SQLITE_DONE) failure = FailureFromDb(rc);
    sqlite3_finalize(select);
    if (!failure && skipped > 0)
        Log::Warningf("Preferences: ignored {} unreadable entries in {}", skipped, m_Path.string());
    return failure;
}

SqlitePrefs::OpenResult SqlitePrefs::Open(const fs::path& folder) {
    OpenResult result;
    if (folder.empty()) {
        result.status = OpenStatus::FolderUnusable;
        result.error = "no data folder was given";
    } else if (std::string why; !CanWriteIn(folder, why)) {
        result.status = OpenStatus::FolderUnusable;
        result.error = "the data folder " + folder.string() + " cannot be written (" + why + ")";
    }
    if (result.status == OpenStatus::FolderUnusable) {
        Log::Errorf("Preferences: {}; settings and progress will not be kept after the game closes",
                    result.error);
        return result;
    }

    const fs::path file = folder / FILE_NAME;
    std::unique_ptr<SqlitePrefs> store(new SqlitePrefs(file));
    std::optional<Failure> failure = store->Connect();
    if (!failure) {
        result.status = OpenStatus::Opened;
        result.store = std::move(store);
        return result;
    }
    store.reset();

    if (failure->damaged) {
        std::string why;
        if (auto moved = MoveAside(file, why)) {
            result.movedTo = moved->string();
            Log::Errorf("Preferences: {} could not be read ({}); moved it to {} and started a fresh store",
                        file.string(), failure->message, result.movedTo);
            store.reset(new SqlitePrefs(file));
            failure = store->Connect();
            if (!failure) {
                result.status = OpenStatus::MovedAside;
                result.store = std::move(store);
                return result;
            }
        } else {
            failure->message += "; moving it aside failed: " + why;
        }
    }
    result.status = OpenStatus::Failed;
    result.error = "cannot use " + file.string() + ": " + failure->message;
    Log::Errorf("Preferences: {}; settings and progress will not be kept after the game closes", result.error);
    return result;
}

void SqlitePrefs::Set(const std::string& key, PrefValue value) {
    auto it = m_Values.find(key);
    if (it != m_Values.end() && it->second == value) return;
    m_Values[key] = value;
    m_Pending[key] = std::move(value);
}

const PrefValue* SqlitePrefs::Find(const std::string& key) const {
    auto it = m_Values.find(key);
    return it == m_Values.end() ? nullptr : &it->second;
}

void SqlitePrefs::Delete(const std::string& key) {
    // Recorded even when unknown here: the file may hold a row this store could not read.
    m_Values.erase(key);
    m_Pending[key] = std::nullopt;
}

void SqlitePrefs::DeleteAll() {
    m_Values.clear();
    m_Pending.clear();
    m_ClearAll = true;
}

bool SqlitePrefs::Write(const std::string& key, const PrefValue& value) {
    sqlite3_bind_text64(m_Upsert, 1, key.data(), key.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    sqlite3_bind_text(m_Upsert, 2, TypeName(TypeOf(value)), -1, SQLITE_STATIC);
    if (const int* i = std::get_if<int>(&value)) {
        sqlite3_bind_int(m_Upsert, 3, *i);
    } else if (const float* f = std::get_if<float>(&value)) {
        if (std::isnan(*f))
            sqlite3_bind_text(m_Upsert, 3, NAN_TEXT, -1, SQLITE_STATIC);
        else
            sqlite3_bind_double(m_Upsert, 3, *f);
    } else {
        const std::string& s = std::get<std::string>(value);
        sqlite3_bind_text64(m_Upsert, 3, s.data(), s.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    }
    return Step(m_Upsert);
}

bool SqlitePrefs::Save() {
    if (!m_ClearAll && m_Pending.empty()) return true;
    bool ok = Step(m_Begin);
    if (ok && m_ClearAll) ok = Step(m_DeleteEvery);
    for (auto it = m_Pending.begin(); ok && it != m_Pending.end(); ++it) {
        if (it->second) {
            ok = Write(it->first, *it->second);
        } else {
            sqlite3_bind_text64(m_DeleteOne, 1, it->first.data(), it->first.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
            ok = Step(m_DeleteOne);
        }
    }
    if (ok) ok = Step(m_Commit);
    if (!ok) {
        std::string message = sqlite3_errmsg(m_Db);
        if (!sqlite3_get_autocommit(m_Db)) Step(m_Rollback);
        // One line per run of failures, not one per frame.
        if (!m_SaveFailing)
            Log::Errorf("Preferences: could not save to {} ({}); the changes are kept for the next save",
                        m_Path.string(), message);
        m_SaveFailing = true;
        return false;
    }
    if (m_SaveFailing) Log::Infof("Preferences: saving to {} works again", m_Path.string());
    m_SaveFailing = false;
    m_Pending.clear();
    m_ClearAll = false;
    return true;
}

std::vector<PrefEntry> SqlitePrefs::Entries() const {
    std::vector<PrefEntry> out;
    out.reserve(m_Values.size());
    for (const auto& [key, value] : m_Values) out.push_back({key, value});
    return out;
}

} // namespace engine
