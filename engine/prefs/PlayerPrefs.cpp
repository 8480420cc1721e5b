#include "engine/prefs/PlayerPrefs.h"

#include "engine/prefs/MemoryPrefs.h"
#include "engine/prefs/SqlitePrefs.h"
#include "engine/prefs/StoreSync.h"

namespace engine {
namespace {

std::unique_ptr<IPrefsBackend>& Current() {
    static std::unique_ptr<IPrefsBackend> backend = std::make_unique<MemoryPrefs>();
    return backend;
}

template <class T> const T* Typed(const std::string& key) {
    const PrefValue* value = Current()->Find(key);
    return value ? std::get_if<T>(value) : nullptr;
}

} // namespace

namespace {
PrefsOpenReport OpenWith(const std::filesystem::path& dataFolder, SqlitePrefs::Access access) {
    // The old store goes first so a reopen of the same file never meets it open.
    Current() = std::make_unique<MemoryPrefs>();
    SqlitePrefs::OpenResult result = SqlitePrefs::Open(dataFolder, access);
    PrefsOpenReport report{result.status, std::move(result.error), std::move(result.movedTo), std::move(result.notice)};
    if (result.store) Current() = std::move(result.store);
    return report;
}
} // namespace

PrefsOpenReport PlayerPrefs::Open(const std::filesystem::path& dataFolder) {
    return OpenWith(dataFolder, SqlitePrefs::Access::ReadWrite);
}

PrefsOpenReport PlayerPrefs::OpenToLook(const std::filesystem::path& dataFolder) {
    return OpenWith(dataFolder, SqlitePrefs::Access::LookOnly);
}

void PlayerPrefs::Close() { Current() = std::make_unique<MemoryPrefs>(); }

void PlayerPrefs::SetBackend(std::unique_ptr<IPrefsBackend> backend) {
    Current() = backend ? std::move(backend) : std::make_unique<MemoryPrefs>();
}

bool PlayerPrefs::IsPersistent() { return Current()->IsPersistent(); }
std::string PlayerPrefs::Location() { return Current()->Location(); }
bool PlayerPrefs::IsReadOnly() { return Current()->IsReadOnly(); }
bool PlayerPrefs::HasUnsavedChanges() { return Current()->HasUnsavedChanges(); }
void PlayerPrefs::SetClosing(bool closing) { Current()->SetClosing(closing); }

void PlayerPrefs::SetInt(const std::string& key, int value) { Current()->Set(key, value); }
void PlayerPrefs::SetFloat(const std::string& key, float value) { Current()->Set(key, value); }
void PlayerPrefs::SetString(const std::string& key, const std::string& value) { Current()->Set(key, value); }

int PlayerPrefs::GetInt(const std::string& key, int defaultValue) {
    const int* v = Typed<int>(key);
    return v ? *v : defaultValue;
}

float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
    const float* v = Typed<float>(key);
    return v ? *v : defaultValue;
}

std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    const std::string* v = Typed<std::string>(key);
    return v ? *v : defaultValue;
}

std::optional<PrefValue> PlayerPrefs::Get(const std::string& key) {
    const PrefValue* value = Current()->Find(key);
    return value ? std::optional<PrefValue>(*value) : std::nullopt;
}

bool PlayerPrefs::HasKey(const std::string& key) { return Current()->Find(key) != nullptr; }
void PlayerPrefs::DeleteKey(const std::string& key) { Current()->Delete(key); }
void PlayerPrefs::DeleteAll() { Current()->DeleteAll(); }
bool PlayerPrefs::Save() {
    IPrefsBackend* store = Current().get();
    const bool changed = store->HasUnsavedChanges();
    const bool ok = store->Save();
    if (ok && changed && store->IsPersistent()) StoreSync::Persist();
    return ok;
}
std::vector<PrefEntry> PlayerPrefs::Entries() { return Current()->Entries(); }

} // namespace engine
