// Whatever text sits under a secured key must read as a value or as absent:
// never a crash, a hang or a value that differs from what was written.
//
// The first byte picks what is stored, so every stage of the read is reached:
//   0  the rest as stored text (Base64 and cipher checks)
//   1  the rest written genuinely (digest passes; the JSON reader gets arbitrary text)
//   2  the rest as cipher bytes (padding check)
//   3  the rest encrypted without its digest (digest check)
// Built without libFuzzer, ReplayMain.cpp replays corpus files or folders through it.
#include "data/BuildSettings.h"
#include "data/Crypto.h"
#include "data/PlayerSecret.h"
#include "data/SecurePrefsModule.h"
#include "data/SecurityPrefs.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"

#include <cstdint>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

bool Setup() {
    engine::Log::SetConsoleEnabled(false);
    if (!Kelvo::SecurityPrefs::InitFromSettings(Kelvo::BuildSettings::DefaultPath())) std::abort();
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = Setup();
    (void)ready;
    if (size == 0) return 0;
    using Kelvo::SecurityPrefs;
    const std::string key = "PlayerData";
    const std::string slot = SecurityPrefs::SecureKey(key);
    const std::string body(reinterpret_cast<const char*>(data) + 1, size - 1);
    const int mode = data[0] % 4;
    switch (mode) {
    case 0: engine::PlayerPrefs::SetString(slot, body); break;
    case 1: SecurityPrefs::SetSecurityValue(key, body); break;
    case 2: engine::PlayerPrefs::SetString(slot, Kelvo::Crypto::Base64Encode({data + 1, size - 1})); break;
    default: engine::PlayerPrefs::SetString(slot, SecurityPrefs::Encrypt(body)); break;
    }

    const std::string value = SecurityPrefs::GetSecurityValue(key);
    if (mode == 1 && value != body) __builtin_trap();

    Kelvo::SecurePrefsModule store;
    Kelvo::PlayerSecret fallback;
    fallback.gold = -1;
    Kelvo::PlayerSecret record = store.GetObject<Kelvo::PlayerSecret>(key, fallback);
    if (value.empty() && record.gold != -1) __builtin_trap();
    (void)store.GetInt(key, 0);
    (void)store.GetFloat(key, 0.0f);
    (void)store.GetBool(key, false);
    if (store.HasKey(key) != !value.empty()) __builtin_trap();
    engine::PlayerPrefs::DeleteAll();
    return 0;
}
