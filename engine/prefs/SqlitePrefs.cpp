/*
 * Keeps preferences in a SQLite file while serving reads from a map in memory. Open checks the
 * folder, connects, loads the readable rows into m_Values and settles on a writable store, a
 * read-only one, a fresh file after damage, or failure. Set, Delete and DeleteAll change m_Values
 * at once and note the change in m_Pending or m_ClearAll. Save replays those notes in one
 * transaction and clears them only after the commit. A writable Connect must succeed before Save,
 * since it prepares the statements Save runs; once m_ReadOnly is set, Save writes nothing.
 */
#include "engine/prefs/SqlitePrefs.h"

#include "engine/core/Log.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>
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

// Only what SQLite itself calls damage: a file that is merely locked, read-only or
// unreachable is healthy and must stay where it is.
bool IsCorrupt(int code) {
    // Extended result codes keep the primary code in the low byte: SQLITE_CORRUPT_VTAB is 267, and
    // 267 & 0xff is 11, SQLITE_CORRUPT.
    switch (code & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        return true;
    default:
        return false;
    }
}

// Covers extended codes as well: SQLITE_BUSY_SNAPSHOT is 517, and 517 & 0xff is 5, SQLITE_BUSY.
bool IsBusy(int code) { return (code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED; }

// A path that cannot be examined counts as absent, because the error is dropped.
bool Exists(const fs::path& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

// SQLite's URI form of a path: '%', '?' and '#' would be read as URI syntax.
std::string FileUri(const fs::path& path, const char* query) {
    std::string uri = "file:";
    for (char c : fs::absolute(path).string()) {
        if (c == '%' || c == '?' || c == '#') {
            // Holds a percent sign, two hex digits and the terminator: '#' is 0x23 and becomes
            // %23. Escaping '%' itself keeps a folder really named a%20b from being decoded into
            // one with a space.
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
            uri += escaped;
        } else {
            uri += c;
        }
    }
    return uri + "?" + query;
}

std::string UtcStamp() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buffer[32];
    // Eight date digits, a dash and six time digits: 15 characters without colons or spaces, so
    // they suit a file name and sort by time. The stamp changes once a second, hence the counters
    // where it is used.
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
    // A second move within the same second would get the same name, so -2, -3 and so on are tried.
    // A leftover -wal under the target name also counts as taken, since SQLite would pair it with
    // the moved file.
    for (int n = 2; Exists(target) || Exists(WithSuffix(target, "-wal")); ++n)
        target = WithSuffix(file, ".damaged-" + UtcStamp() + "-" + std::to_string(n));
    std::error_code ec;
    fs::rename(file, target, ec);
    if (ec) {
        error = ec.message();
        return std::nullopt;
    }
    // Committed rows may still sit only in the -wal file, so it follows the database under the
    // matching name. Left behind, it would lie beside the fresh database created at the old path.
    for (const char* journal : {"-wal", "-journal"}) {
        fs::path side = WithSuffix(file, journal);
        if (fs::exists(side, ec)) fs::rename(side, WithSuffix(target, journal), ec);
    }
    fs::remove(WithSuffix(file, "-shm"), ec);
    return target;
}

// Whether the folder can be used at all, creating it when allowed; why when not.
bool ReachFolder(const fs::path& folder, bool create, std::string& why) {
    std::error_code ec;
    fs::file_status status = fs::status(folder, ec);
    // A missing folder is no error yet, as it may be created below. Other errors, such as a parent
    // that denies access, end here.
    if (ec && ec != std::errc::no_such_file_or_directory) {
        why = "cannot be reached: " + ec.message();
        return false;
    }
    if (!fs::exists(status)) {
        if (!create) {
            why = "does not exist";
            return false;
        }
        fs::create_directories(folder, ec);
        if (ec) {
            why = "cannot be created: " + ec.message();
            return false;
        }
        // The earlier status still says not found, so it is read again for the directory check
        // below. That check also turns away a plain file found at this path.
        status = fs::status(folder, ec);
    }
    if (ec || !fs::is_directory(status)) {
        why = ec ? "cannot be reached: " + ec.message() : std::string("is not a folder");
        return false;
    }
    return true;
}

// The folder must take new files: SQLite creates its journal beside the database.
// Empty when it does; else why not (a read-only folder, a full disk).
std::string WhyNoNewFilesIn(const fs::path& folder) {
    std::error_code ec;
    // The process id keeps two running instances from removing each other's probe.
    fs::path probe = folder / (".prefs-probe-" + std::to_string(::getpid()));
    std::FILE* out = std::fopen(probe.c_str(), "wb");
    int error = out ? 0 : errno;
    if (out) {
        // Opening a file can succeed on a full disk, so one byte is pushed out to the system as
        // well. A stream error that leaves errno at 0 is reported as EIO, because 0 means success
        // here.
        if (std::fputc('k', out) == EOF || std::fflush(out) != 0) error = errno ? errno : EIO;
        if (std::fclose(out) != 0 && error == 0) error = errno ? errno : EIO;
    }
    fs::remove(probe, ec);
    return error == 0 ? std::string() : std::strerror(error);
}

// Clears the caller's pointer too, so finalizing twice does nothing: sqlite3_finalize accepts
// null.
void Finalize(sqlite3_stmt*& statement) {
    sqlite3_finalize(statement);
    statement = nullptr;
}

} // namespace

SqlitePrefs::SqlitePrefs(fs::path path) : m_Path(std::move(path)) {}

SqlitePrefs::~SqlitePrefs() { Disconnect(); }

// Leaves every handle null so that Connect can open again on the same object. Statements go before
// the connection, because sqlite3_close_v2 keeps a connection alive until its last statement is
// finalized.
void SqlitePrefs::Disconnect() {
    for (auto* s : {&m_Begin, &m_Commit, &m_Rollback, &m_Upsert, &m_DeleteOne, &m_DeleteEvery}) Finalize(*s);
    if (m_Db) sqlite3_close_v2(m_Db);
    m_Db = nullptr;
}

// Must run before another call on the same connection replaces the message. sqlite3_open_v2 leaves
// a null handle when it cannot allocate one, and then the text comes from the code alone.
SqlitePrefs::Failure SqlitePrefs::FailureFromDb(int code) const {
    std::string message = m_Db ? sqlite3_errmsg(m_Db) : sqlite3_errstr(code);
    return Failure{code, std::move(message), IsCorrupt(code)};
}

// Resets the statement so it can run again, and drops its bindings so that no value carries over
// to the next row.
bool SqlitePrefs::Step(sqlite3_stmt* statement) {
    int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return rc == SQLITE_DONE || rc == SQLITE_ROW;
}

// Runs one statement up to its first row or its end, and returns a Failure only when that went
// wrong. answer receives column 0 of the first row as text and keeps its old content when no row
// comes.
std::optional<SqlitePrefs::Failure> SqlitePrefs::Run(const char* sql, std::string* answer) {
    // The busy handler does not cover every lock: the switch to WAL of a file another
    // start has just created answers "database is locked" at once. Retried here,
    // within the same budget as the busy wait.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(BUSY_TIMEOUT_MS);
    for (;;) {
        sqlite3_stmt* statement = nullptr;
        int code = sqlite3_prepare_v2(m_Db, sql, -1, &statement, nullptr);
        if (code == SQLITE_OK) {
            code = sqlite3_step(statement);
            if (code == SQLITE_ROW && answer) {
                const unsigned char* text = sqlite3_column_text(statement, 0);
                *answer = text ? reinterpret_cast<const char*>(text) : "";
            }
            // One row is enough, so it counts as completion. For quick_check that row is "ok" on a
            // sound file, or the first complaint on a damaged one.
            if (code == SQLITE_ROW) code = SQLITE_DONE;
        }
        std::optional<Failure> failure;
        if (code != SQLITE_DONE) failure = FailureFromDb(code);
        sqlite3_finalize(statement);
        if (!failure || !IsBusy(failure->code) || std::chrono::steady_clock::now() >= deadline) return failure;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// Opens, checks and loads the store in one go. A failure leaves the connection as it is, so the
// object has to be disconnected or discarded before another attempt.
std::optional<SqlitePrefs::Failure> SqlitePrefs::Connect(bool readOnly) {
    if (readOnly) {
        // A write-ahead log in a folder that cannot be written has no shared-memory
        // index to open; then the file is read as it stands on disk.
        std::optional<Failure> failure = ConnectReadOnly(false);
        // Damage is not retried because Open has its own answer to it. A busy file has a live
        // user, whose changes an immutable open would not notice, so that failure stands too.
        if (failure && !failure->corrupt && !IsBusy(failure->code)) {
            Disconnect();
            failure = ConnectReadOnly(true);
        }
        return failure;
    }

    int rc = sqlite3_open_v2(m_Path.c_str(), &m_Db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return FailureFromDb(rc);
    sqlite3_extended_result_codes(m_Db, 1);
    sqlite3_busy_timeout(m_Db, BUSY_TIMEOUT_MS);
    // SQLite may quietly open a file read-only when it cannot be written, with no error code.
    // Returning SQLITE_READONLY here makes Open start again with Connect(true).
    if (sqlite3_db_readonly(m_Db, "main") == 1) return Failure{SQLITE_READONLY, "the file is read-only", false};

    if (auto f = Run("PRAGMA journal_mode=WAL", &m_JournalMode)) return f;
    const char* synchronous = "PRAGMA synchronous=NORMAL";
    if (m_JournalMode != "wal") {
        // NORMAL is only crash-safe with a write-ahead log.
        Log::Warningf("Preferences: {} kept journal mode '{}' instead of WAL; saving with full sync",
                      m_Path.string(), m_JournalMode);
        synchronous = "PRAGMA synchronous=FULL";
    }
    if (auto f = Run(synchronous, nullptr)) return f;

    std::string check;
    if (auto f = Run("PRAGMA quick_check", &check)) return f;
    // quick_check reports damage as a row and not as a result code. The failure is therefore built
    // by hand with corrupt set, which lets Open move the file aside.
    if (check != "ok") return Failure{SQLITE_CORRUPT, "integrity check failed: " + check, true};

    if (auto f = Run("CREATE TABLE IF NOT EXISTS prefs("
                     "key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) WITHOUT ROWID",
                     nullptr))
        return f;
    if (auto f = LoadRows()) return f;

    // Prepared once and reused by each Save. They name the prefs table, so they can only be
    // prepared once it exists. BEGIN IMMEDIATE takes the write lock up front, so a competing
    // writer is met before any row has changed.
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

// Loads without creating or changing the table. With immutable=1 SQLite assumes the file cannot
// change: it takes no locks and ignores a write-ahead log, so commits held only in that log are
// not seen. m_ReadOnly is set first because LoadRows consults it.
std::optional<SqlitePrefs::Failure> SqlitePrefs::ConnectReadOnly(bool immutable) {
    m_ReadOnly = true;
    const std::string uri = FileUri(m_Path, immutable ? "mode=ro&immutable=1" : "mode=ro");
    int rc = sqlite3_open_v2(uri.c_str(), &m_Db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    if (rc != SQLITE_OK) return FailureFromDb(rc);
    sqlite3_extended_result_codes(m_Db, 1);
    sqlite3_busy_timeout(m_Db, BUSY_TIMEOUT_MS);

    std::string check;
    if (auto f = Run("PRAGMA quick_check", &check)) return f;
    if (check != "ok") return Failure{SQLITE_CORRUPT, "integrity check failed: " + check, true};
    std::string tables;
    if (auto f = Run("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'prefs'", &tables)) return f;
    if (tables == "0") return std::nullopt; // a file that never got its table holds nothing yet
    return LoadRows();
}

// Fills m_Values, judging each row by its type word and by SQLite's own storage class together. A
// row is taken when the two agree and the value fits; otherwise it is counted and left in the
// file.
std::optional<SqlitePrefs::Failure> SqlitePrefs::LoadRows() {
    sqlite3_stmt* select = nullptr;
    int rc = sqlite3_prepare_v2(m_Db, "SELECT key, type, value FROM prefs", -1, &select, nullptr);
    if (rc != SQLITE_OK) {
        // A table of that name with other columns: not a file of ours, but not damaged either.
        Failure f = FailureFromDb(rc);
        f.message = "not a preferences store of this game (" + f.message + ")";
        return f;
    }
    int skipped = 0;
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        auto text = [&](int column) {
            const char* p = reinterpret_cast<const char*>(sqlite3_column_text(select, column));
            // Taking the length from sqlite3_column_bytes keeps text with embedded zero bytes
            // whole. It is asked after sqlite3_column_text so that it measures the UTF-8 form. A
            // NULL column gives an empty string.
            return std::string(p ? p : "", static_cast<size_t>(sqlite3_column_bytes(select, column)));
        };
        std::string key = text(0);
        std::string type = text(1);
        // Asked before text(2) runs, since SQLite leaves the reported type undefined after a
        // conversion.
        int stored = sqlite3_column_type(select, 2);
        if (type == "int" && stored == SQLITE_INTEGER) {
            sqlite3_int64 v = sqlite3_column_int64(select, 2);
            // SQLite integers have 64 bits: 3000000000 in an int row is above 2147483647 and is
            // skipped, where a bare cast would give -1294967296.
            if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) {
                m_Values[key] = static_cast<int>(v);
                continue;
            }
        } else if (type == "float" && (stored == SQLITE_FLOAT || stored == SQLITE_INTEGER)) {
            // Narrowing a double beyond float's range is undefined; infinities are kept as written.
            double v = sqlite3_column_double(select, 2);
            // 1e39 is beyond float's limit of about 3.4e38 and is skipped, while an integer cell
            // holding 3 passes and becomes 3.0f.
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
    // For a writable store the count is left to Open, which has the file copied before anything
    // can be overwritten; a read-only store just gets the warning below.
    m_UnreadableRows = skipped;
    if (!failure && skipped > 0 && m_ReadOnly)
        Log::Warningf("Preferences: ignored {} unreadable entries in {}", skipped, m_Path.string());
    return failure;
}

// The result holds a store only when it can be used. error is also filled for OpenedReadOnly,
// where it explains why nothing will be saved. With LookOnly a failure comes back in the result
// without an error being logged.
SqlitePrefs::OpenResult SqlitePrefs::Open(const fs::path& folder, Access access) {
    const bool lookOnly = access == Access::LookOnly;
    OpenResult result;
    auto unusable = [&](std::string error) {
        result.status = OpenStatus::FolderUnusable;
        result.error = std::move(error);
        if (!lookOnly) Log::Errorf("Preferences: {}; settings and progress cannot be kept", result.error);
        return std::move(result);
    };
    std::string why;
    if (folder.empty()) return unusable("no data folder was given");
    if (!ReachFolder(folder, !lookOnly, why)) {
        // Matches the exact words ReachFolder puts in why, so the two must change together.
        if (lookOnly && why == "does not exist") {
            result.status = OpenStatus::NoStore;
            result.error = "no preferences store in " + folder.string();
            return result;
        }
        return unusable("the data folder " + folder.string() + " " + why);
    }

    const fs::path file = folder / FILE_NAME;
    const bool fileExists = Exists(file);
    if (lookOnly && !fileExists) {
        result.status = OpenStatus::NoStore;
        result.error = "no preferences store in " + folder.string();
        return result;
    }
    // An existing file in a folder that takes no new files is still opened, but read-only. Without
    // a file there is nothing to read, and the folder is reported as unusable.
    const std::string noNewFiles = lookOnly ? std::string() : WhyNoNewFilesIn(folder);
    const bool writableFolder = !lookOnly && noNewFiles.empty();
    if (!lookOnly && !writableFolder && !fileExists)
        return unusable("the data folder " + folder.string() + " cannot be written (cannot create files in it: " +
                        noNewFiles + ")");

    std::unique_ptr<SqlitePrefs> store(new SqlitePrefs(file));
    std::optional<Failure> failure = store->Connect(!writableFolder);
    if (failure && failure->code == SQLITE_READONLY && !failure->corrupt) {
        // An intact file this user may read but not write.
        store.reset(new SqlitePrefs(file));
        // Runs on a new object, so nothing from the failed writable attempt is left in it.
        failure = store->Connect(true);
    }
    // Done before the store is handed out, so no Save can replace a skipped row first. It may turn
    // the store read-only, which is why IsReadOnly is asked again below.
    if (!failure && !store->IsReadOnly() && store->m_UnreadableRows > 0) store->KeepCopyOfUnreadableRows();
    if (!failure) {
        result.store = std::move(store);
        if (result.store->IsReadOnly() && !lookOnly) {
            result.status = OpenStatus::OpenedReadOnly;
            result.error = file.string() + " can be read but not written";
            if (!result.store->m_ReadOnlyReason.empty())
                result.error = file.string() + " is kept as it is: " + result.store->m_ReadOnlyReason;
            else if (!noNewFiles.empty())
                result.error += " (no new file can be made beside it: " + noNewFiles + ")";
            Log::Warningf("Preferences: {}; the game plays on, but progress will not be saved", result.error);
        } else {
            result.status = OpenStatus::Opened;
        }
        return result;
    }
    // The connection has to be closed before the file and its journal are renamed.
    store.reset();

    if (failure->corrupt && !lookOnly) {
        if (auto moved = MoveAside(file, why)) {
            result.movedTo = moved->string();
            Log::Errorf("Preferences: {} could not be read ({}); moved it to {} and started a fresh store",
                        file.string(), failure->message, result.movedTo);
            store.reset(new SqlitePrefs(file));
            // The old path is free now, so this creates a new file. If that fails as well, failure
            // holds the new reason and control falls through to the Failed report, with movedTo
            // still naming the damaged file.
            failure = store->Connect(false);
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
    if (!lookOnly) Log::Errorf("Preferences: {}; settings and progress cannot be kept", result.error);
    return result;
}

// A row this store cannot read is still someone's data: the game would write a
// fresh value over it under the same key. The whole file is copied first, and
// when that fails nothing is written at all.
void SqlitePrefs::KeepCopyOfUnreadableRows() {
    fs::path copy = WithSuffix(m_Path, ".unreadable-rows-" + UtcStamp());
    for (int n = 2; Exists(copy); ++n) copy = WithSuffix(m_Path, ".unreadable-rows-" + UtcStamp() + "-" + std::to_string(n));
    sqlite3_stmt* vacuum = nullptr;
    // VACUUM INTO writes a consistent copy that includes commits still in the write-ahead log,
    // which copying the main file alone would miss. It refuses a target that already has content,
    // hence the search for a free name above.
    int rc = sqlite3_prepare_v2(m_Db, "VACUUM INTO ?1", -1, &vacuum, nullptr);
    if (rc == SQLITE_OK) {
        const std::string target = copy.string();
        sqlite3_bind_text(vacuum, 1, target.c_str(), -1, SQLITE_TRANSIENT);
        rc = sqlite3_step(vacuum);
    }
    const std::string message = sqlite3_errmsg(m_Db);
    sqlite3_finalize(vacuum);
    if (rc == SQLITE_DONE) {
        Log::Errorf("Preferences: {} entries of {} could not be read; kept a copy of the store as {} before anything "
                    "is written over them",
                    m_UnreadableRows, m_Path.string(), copy.string());
        return;
    }
    std::error_code ec;
    // Clears away a partly written copy. The two fields set next make Save refuse to write and
    // give Open the reason for its report.
    fs::remove(copy, ec);
    m_ReadOnly = true;
    m_ReadOnlyReason = std::to_string(m_UnreadableRows) + " entries could not be read and no copy could be kept (" +
                       message + ")";
}

void SqlitePrefs::Set(const std::string& key, PrefValue value) {
    auto it = m_Values.find(key);
    // Variant equality covers type and value: int 1 over int 1 queues nothing, while float 1.0
    // over int 1 is a change. NaN is unequal to itself, so setting it again is queued each time.
    if (it != m_Values.end() && it->second == value) return;
    m_Values[key] = value;
    // There is one entry per key and the latest wins: setting a key to 3, 4 and 5 between saves
    // writes only 5, and a Set after a Delete replaces the deletion.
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

// Earlier pending changes are dropped because the table will be emptied anyway. Later ones gather
// in m_Pending and are written after the delete, so DeleteAll followed by Set("a", 1) leaves a as
// the only row.
void SqlitePrefs::DeleteAll() {
    m_Values.clear();
    m_Pending.clear();
    m_ClearAll = true;
}

// Binds key, type word and value, then replaces the whole row of that key, so a change of type
// leaves no trace of the old one. Explicit lengths keep embedded zero bytes. TypeName returns a
// literal, which outlives the statement, so SQLITE_STATIC needs no copy.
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

// With no changes held it succeeds even on a read-only store; with changes held there it returns
// false and keeps them.
bool SqlitePrefs::Save() {
    if (!m_ClearAll && m_Pending.empty()) return true;
    if (m_ReadOnly) return false; // said once when the store was opened
    bool ok = Step(m_Begin);
    if (ok && m_ClearAll) ok = Step(m_DeleteEvery);
    // The loop ends at the first row that fails. An empty optional marks a key to delete.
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
        // Copied first, since the rollback would replace the message. Autocommit is off only
        // inside a transaction: if BEGIN failed, or SQLite already rolled back by itself, there is
        // nothing to undo.
        std::string message = sqlite3_errmsg(m_Db);
        if (!sqlite3_get_autocommit(m_Db)) Step(m_Rollback);
        // One line per run of failures, not one per frame; at closing there is no next save.
        if (m_Closing && !m_LossReported)
            Log::Errorf("Preferences: could not save to {} ({}); the changes since the last save are lost",
                        m_Path.string(), message);
        else if (!m_Closing && !m_SaveFailing)
            Log::Errorf("Preferences: could not save to {} ({}); the changes are kept for the next save",
                        m_Path.string(), message);
        // Three failed saves in a row thus log one line, and a fourth made while closing logs one
        // more, saying that the changes are lost.
        m_SaveFailing = true;
        m_LossReported = m_LossReported || m_Closing;
        return false;
    }
    if (m_SaveFailing) Log::Infof("Preferences: saving to {} works again", m_Path.string());
    m_SaveFailing = false;
    // Cleared only once the commit has succeeded. After a failure both notes stay, and the next
    // Save replays the full set.
    m_Pending.clear();
    m_ClearAll = false;
    return true;
}

// Copies what is in memory, so unsaved changes are included and rows skipped on load are absent.
std::vector<PrefEntry> SqlitePrefs::Entries() const {
    std::vector<PrefEntry> out;
    out.reserve(m_Values.size());
    for (const auto& [key, value] : m_Values) out.push_back({key, value});
    return out;
}

} // namespace engine
