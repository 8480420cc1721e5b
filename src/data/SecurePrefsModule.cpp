/*
 * Stores typed values as text through SecurityPrefs and parses them back. No type is kept beside
 * the text, so a value written with one setter can be read with another getter if the text parses,
 * and a number that does not parse gives the default.
 */
#include "data/SecurePrefsModule.h"

#include "data/SecurityPrefs.h"
#include "engine/core/FromChars.h"
#include "engine/prefs/PlayerPrefs.h"

#include <charconv>

namespace Kelvo {
namespace {

// The number must fill the whole text: "12" parses, while "12a" gives nothing because parsing
// stops before the end.
template <class N> std::optional<N> ParseWhole(const std::string& text) {
    N value{};
    auto [end, ec] = engine::FromChars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

} // namespace

void SecurePrefsModule::SetInt(const std::string& key, int value) {
    SecurityPrefs::SetSecurityValue(key, std::to_string(value));
}

void SecurePrefsModule::SetBool(const std::string& key, bool value) { SetInt(key, value ? 1 : 0); }

void SecurePrefsModule::SetFloat(const std::string& key, float value) {
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    // ec is checked because end does not mark a finished number after a failure; an empty text is
    // stored then.
    SecurityPrefs::SetSecurityValue(key, std::string(buffer, ec == std::errc() ? end : buffer));
}

void SecurePrefsModule::SetString(const std::string& key, const std::string& value) {
    SecurityPrefs::SetSecurityValue(key, value);
}

int SecurePrefsModule::GetInt(const std::string& key, int defaultValue) {
    return ParseWhole<int>(SecurityPrefs::GetSecurityValue(key)).value_or(defaultValue);
}

// SetBool writes 1 or 0, so -1 is free to mean that no number could be read; other nonzero numbers
// count as true.
bool SecurePrefsModule::GetBool(const std::string& key, bool defaultValue) {
    int value = GetInt(key, -1);
    return value == -1 ? defaultValue : value != 0;
}

float SecurePrefsModule::GetFloat(const std::string& key, float defaultValue) {
    return ParseWhole<float>(SecurityPrefs::GetSecurityValue(key)).value_or(defaultValue);
}

std::string SecurePrefsModule::GetString(const std::string& key, const std::string& defaultValue) {
    std::string value = SecurityPrefs::GetSecurityValue(key);
    return value.empty() ? defaultValue : value;
}

StoredValue SecurePrefsModule::ReadStored(const std::string& key) { return SecurityPrefs::ReadSecurityValue(key); }

void SecurePrefsModule::Save() { engine::PlayerPrefs::Save(); }
void SecurePrefsModule::Load(std::function<void()>) {}
bool SecurePrefsModule::HasKey(const std::string& key) { return !SecurityPrefs::GetSecurityValue(key).empty(); }

} // namespace Kelvo
