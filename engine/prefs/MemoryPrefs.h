#pragma once
// A store that lives as long as the process: the default before a data folder is
// opened, and the fallback when none can be used.
#include "engine/prefs/PrefsBackend.h"

#include <map>

namespace engine {

class MemoryPrefs final : public IPrefsBackend {
public:
    void Set(const std::string& key, PrefValue value) override;
    const PrefValue* Find(const std::string& key) const override;
    void Delete(const std::string& key) override;
    void DeleteAll() override;
    /// Nothing to write: always succeeds.
    bool Save() override { return true; }
    std::vector<PrefEntry> Entries() const override;
    bool IsPersistent() const override { return false; }
    std::string Location() const override { return {}; }

private:
    std::map<std::string, PrefValue> m_Values;
};

} // namespace engine
