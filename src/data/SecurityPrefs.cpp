/*
 * Encrypts values together with an MD5 digest and stores them in PlayerPrefs under hashed keys.
 * Init derives a key salt, a cipher key and an IV into static members, and the operations that
 * need them call IsReady first, which tries the default settings if no key material was chosen
 * before. Writing appends the digest, encrypts and encodes; reading undoes these steps in reverse
 * and reports why an entry was refused.
 */
#include "data/SecurityPrefs.h"

#include "data/BuildSettings.h"
#include "data/Crypto.h"
#include "data/IDataService.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"

#include <algorithm>
#include <type_traits>
#include <variant>

namespace Kelvo {

bool SecurityPrefs::s_Ready = false;
bool SecurityPrefs::s_TriedDefault = false;
std::string SecurityPrefs::_saltForKey;
std::array<unsigned char, 32> SecurityPrefs::_keys{};
std::array<unsigned char, 16> SecurityPrefs::_iv{};

namespace {
std::span<const unsigned char> AsBytes(std::string_view text) {
    return {reinterpret_cast<const unsigned char*>(text.data()), text.size()};
}
} // namespace

bool SecurityPrefs::Init(const SecurePrefsSecrets& secrets) {
    // An explicit choice of key material is final: no quiet fall-back to the default file later.
    s_TriedDefault = true;
    auto keySalt = Crypto::Pbkdf2HmacSha1(secrets.passPhrase1, secrets.salt, ITERATIONS, 16);
    // Key and IV come from one output stream: a second run for the IV would repeat the key's start.
    auto cipher = Crypto::Pbkdf2HmacSha1(secrets.passPhrase2, secrets.salt, ITERATIONS, _keys.size() + _iv.size());
    if (!keySalt || !cipher) {
        engine::Log::Error("SecurityPrefs: key derivation failed; the secured store is unusable");
        s_Ready = false;
        return false;
    }
    // Of the 48 derived cipher bytes, the first 32 become the key and the last 16 the IV. The
    // members are written after both derivations have succeeded, so a failed Init leaves them
    // unchanged.
    _saltForKey = Crypto::Base64Encode(*keySalt);
    std::copy_n(cipher->begin(), _keys.size(), _keys.begin());
    std::copy_n(cipher->begin() + _keys.size(), _iv.size(), _iv.begin());
    s_Ready = true;
    return true;
}

bool SecurityPrefs::InitFromSettings(const std::string& path) {
    // Set even if loading fails, so that IsReady does not go on to try the default file.
    s_TriedDefault = true;
    auto secrets = BuildSettings::LoadSecurePrefs(path);
    if (!secrets) {
        engine::Log::Error("SecurityPrefs: no key material; secured values can be neither read nor written");
        s_Ready = false;
        return false;
    }
    return Init(*secrets);
}

bool SecurityPrefs::IsReady() {
    // The default file gets one attempt at most: after a failure the flag stays set, so later
    // calls return false without reading it again.
    if (!s_Ready && !s_TriedDefault) {
        s_TriedDefault = true;
        InitFromSettings(BuildSettings::DefaultPath());
    }
    return s_Ready;
}

std::string SecurityPrefs::MakeHash(std::string_view text) { return Crypto::ToHex(Crypto::Md5(text)); }

std::string SecurityPrefs::Encrypt(std::string_view text) {
    if (!IsReady()) return {};
    auto cipher = Crypto::Aes256CbcEncrypt(_keys, _iv, AsBytes(text));
    return cipher ? Crypto::Base64Encode(*cipher) : std::string();
}

std::optional<std::string> SecurityPrefs::Decrypt(std::string_view cipherText) {
    if (!IsReady()) return std::nullopt;
    auto cipher = Crypto::Base64Decode(cipherText);
    if (!cipher) return std::nullopt;
    auto plain = Crypto::Aes256CbcDecrypt(_keys, _iv, *cipher);
    if (!plain) return std::nullopt;
    return std::string(plain->begin(), plain->end());
}

std::string SecurityPrefs::SecureKey(const std::string& key) {
    // Called for its effect: it may load the key material that fills _saltForKey, and a hash taken
    // before that would name a different entry.
    IsReady();
    return MakeHash(key + _saltForKey);
}

void SecurityPrefs::SetSecurityValue(const std::string& key, const std::string& value) {
    if (!IsReady()) return;
    engine::PlayerPrefs::SetString(SecureKey(key), Encrypt(value + MakeHash(value)));
}

StoredValue SecurityPrefs::ReadSecurityValue(const std::string& key) {
    using State = StoredValue::State;
    StoredValue out;
    if (!IsReady()) return out;
    std::optional<engine::PrefValue> entry = engine::PlayerPrefs::Get(SecureKey(key));
    if (!entry) return out;
    const std::string* stored = std::get_if<std::string>(&*entry);
    if (!stored) {
        out.state = State::Unreadable;
        out.why = std::string("holds a number where its cipher text belongs");
        // The entry is numeric here, yet visit must compile for the string alternative too, hence
        // the constexpr test around to_string.
        std::visit([&](const auto& v) {
            if constexpr (!std::is_same_v<std::decay_t<decltype(v)>, std::string>) out.raw = std::to_string(v);
        }, *entry);
        return out;
    }
    if (stored->empty()) return out;
    out.raw = *stored;
    auto plain = Decrypt(*stored);
    if (!plain) {
        out.state = State::Unreadable;
        out.why = "does not decrypt";
        return out;
    }
    const std::size_t hashLen = static_cast<std::size_t>(_hashLen);
    if (plain->size() < hashLen) {
        out.state = State::Unreadable;
        out.why = "is shorter than its digest";
        return out;
    }
    // The digest is the last 32 characters: a plain text of 37 characters splits into a value of 5
    // and its hash. The length check above keeps the unsigned subtraction from wrapping.
    std::string value = plain->substr(0, plain->size() - hashLen);
    if (MakeHash(value) != std::string_view(*plain).substr(plain->size() - hashLen)) {
        out.state = State::Unreadable;
        out.why = "fails its digest";
        return out;
    }
    out.state = State::Readable;
    out.value = std::move(value);
    return out;
}

// Absent, unreadable and stored empty values all come back as empty text; a caller that must tell
// them apart needs ReadSecurityValue.
std::string SecurityPrefs::GetSecurityValue(const std::string& key) {
    StoredValue stored = ReadSecurityValue(key);
    if (stored.state == StoredValue::State::Unreadable) {
        engine::Log::Warningf("SecurityPrefs: the stored value of \"{}\" {}; treated as absent", key, stored.why);
        return {};
    }
    return stored.value;
}

} // namespace Kelvo
