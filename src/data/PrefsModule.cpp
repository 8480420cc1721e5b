/*
 * Forwards reads and writes to PlayerPrefs under the caller's own key, with booleans kept as
 * integers.
 */
#include "data/PrefsModule.h"

#include "engine/prefs/PlayerPrefs.h"

namespace Kelvo {

using engine::PlayerPrefs;

void PrefsModule::SetInt(const std::string& key, int value) { PlayerPrefs::SetInt(key, value); }
void PrefsModule::SetBool(const std::string& key, bool value) { PlayerPrefs::SetInt(key, value ? 1 : 0); }
void PrefsModule::SetFloat(const std::string& key, float value) { PlayerPrefs::SetFloat(key, value); }
void PrefsModule::SetString(const std::string& key, const std::string& value) { PlayerPrefs::SetString(key, value); }

int PrefsModule::GetInt(const std::string& key, int defaultValue) { return PlayerPrefs::GetInt(key, defaultValue); }

bool PrefsModule::GetBool(const std::string& key, bool defaultValue) {
    // -1 stands for a missing key, which works because SetBool writes 0 or 1. A stored 5 reads as
    // true, 0 as false, and a stored -1, like a missing key, gives defaultValue.
    int value = PlayerPrefs::GetInt(key, -1);
    return value == -1 ? defaultValue : value != 0;
}

float PrefsModule::GetFloat(const std::string& key, float defaultValue) {
    return PlayerPrefs::GetFloat(key, defaultValue);
}

std::string PrefsModule::GetString(const std::string& key, const std::string& defaultValue) {
    return PlayerPrefs::GetString(key, defaultValue);
}

void PrefsModule::Save() { PlayerPrefs::Save(); }
void PrefsModule::Load(std::function<void()>) {}
bool PrefsModule::HasKey(const std::string& key) { return PlayerPrefs::HasKey(key); }

} // namespace Kelvo
