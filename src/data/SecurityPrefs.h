#pragma once
// The cipher behind the secured store. A value is kept in the preferences store
// under MakeHash(key + _saltForKey) as Encrypt(value + MakeHash(value)), so key
// names are hidden and an edited value fails its digest and reads as absent.
//
// The key material is derived from the build settings when first needed
// (two PBKDF2-HMAC-SHA1 runs of 1000 iterations) and lives only in memory.
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace Kelvo {

struct SecurePrefsSecrets;
struct StoredValue;

class SecurityPrefs {
public:
    static constexpr int keySize = 256;
    static constexpr int blockSize = 128;
    static constexpr int _hashLen = 32;
    static constexpr int ITERATIONS = 1000;

    /// Derives the key material from these build inputs now, replacing any earlier.
    static bool Init(const SecurePrefsSecrets& secrets);
    /// Loads the settings file at path and derives from it. False (logged) when the
    /// file is missing or malformed; the store then stays unusable until a later Init.
    static bool InitFromSettings(const std::string& path);
    /// True once key material exists. When neither Init nor InitFromSettings ran
    /// before, the first call loads the default settings file.
    static bool IsReady();

    /// MD5 of the UTF-8 bytes as 32 lowercase hexadecimal characters.
    static std::string MakeHash(std::string_view text);
    /// AES-256-CBC with PKCS#7 under _keys and _iv, as standard Base64. Empty when
    /// there is no key material.
    static std::string Encrypt(std::string_view text);
    /// The inverse of Encrypt; nothing for text that is not Base64 or does not decrypt.
    static std::optional<std::string> Decrypt(std::string_view cipherText);

    /// The preferences key that holds key's value.
    static std::string SecureKey(const std::string& key);
    /// Without key material nothing is written (the failure was logged at start-up).
    static void SetSecurityValue(const std::string& key, const std::string& value);
    /// The stored value, or empty when missing, undecodable or failing its digest
    /// (the last two logged).
    static std::string GetSecurityValue(const std::string& key);

    /// What one key holds, told apart without a log line: for callers that must keep
    /// an unreadable value rather than let the next save overwrite it.
    static StoredValue ReadSecurityValue(const std::string& key);

private:
    static bool s_Ready;
    static bool s_TriedDefault;
    static std::string _saltForKey;
    static std::array<unsigned char, 32> _keys;
    static std::array<unsigned char, 16> _iv;
};

} // namespace Kelvo
