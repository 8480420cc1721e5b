/*
 * Exercises the encrypted preferences layer against a real store in a temporary folder. Tests
 * write through SecurityPrefs or SecurePrefsModule, then inspect the raw entries through
 * PlayerPrefs, or plant raw text under the hashed key and read it back through the module. Both
 * layers are reached through static calls, so the open store and the loaded key material are
 * shared state. The fixture therefore opens the store first and loads the secrets again for each
 * test.
 */
#include "data/BuildSettings.h"
#include "data/Crypto.h"
#include "data/PrefsModule.h"
#include "data/SecurePrefsModule.h"
#include "data/SecurityPrefs.h"
#include "PrefsFixture.h"

#include <cmath>
#include <limits>

using engine::PlayerPrefs;
using Kelvo::Crypto;
using Kelvo::SecurityPrefs;

namespace {

// Test inputs only; the expected values below were derived from them with Python's
// hashlib and the openssl command-line tool.
Kelvo::SecurePrefsSecrets TestSecrets() {
    // The stored key and value pinned in the first test depend on these inputs, so changing one
    // means deriving those literals again.
    return {"00112233445566778899aabbccddeeff", "ffeeddccbbaa99887766554433221100", {1, 2, 3, 4, 5, 6, 7, 8}};
}

class SecureStore : public kelvo_test::PrefsFixture {
protected:
    // Key material is static and outlives a test, and the last test deliberately loses it partway,
    // so it is loaded here every time instead of once.
    void SetUp() override {
        PrefsFixture::SetUp();
        ASSERT_TRUE(SecurityPrefs::Init(TestSecrets()));
    }
};

// Encodes the full size of the view, zero bytes included. It builds text that is valid Base64 but
// decodes to bytes the decryption must reject.
std::string Base64(std::string_view s) {
    return Crypto::Base64Encode({reinterpret_cast<const unsigned char*>(s.data()), s.size()});
}

} // namespace

// Pins the on-disk format, so data saved by players stays readable. The plaintext is the value
// followed by its 32-character digest: 10 + 32 = 42 bytes, padded to 48, which Base64 turns into
// the 64 characters expected below.
TEST_F(SecureStore, StoredFormMatchesAnIndependentDerivation) {
    // Stored key = MD5(key + Base64(PBKDF2(phrase1, salt, 1000, 16))); value =
    // AES-256-CBC under PBKDF2(phrase2, salt, 1000, 48) split 32 + 16.
    SecurityPrefs::SetSecurityValue("PlayerData", "{\"gold\":5}");
    auto entries = PlayerPrefs::Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].key, "d11a706687d759462e53ae900f695f41");
    // Later tests plant raw entries under SecureKey, which works only if it gives the same name
    // that SetSecurityValue wrote to.
    EXPECT_EQ(SecurityPrefs::SecureKey("PlayerData"), entries[0].key);
    ASSERT_EQ(entries[0].type(), engine::PrefType::String);
    EXPECT_EQ(std::get<std::string>(entries[0].value), "H+A0WTfus3whMtWZYeBjG/Ku6YwIjaHCx0KAFYF4IVRbk7k4/7oYPCyeMo/osQq1");
    EXPECT_EQ(SecurityPrefs::GetSecurityValue("PlayerData"), "{\"gold\":5}");
    EXPECT_EQ(SecurityPrefs::MakeHash("{\"gold\":5}"), "bd8e0e1f23cdd45369d37acee6416f76");
}

TEST_F(SecureStore, EveryTypeRoundTripsThroughTheFile) {
    Kelvo::SecurePrefsModule store;
    const int ints[] = {0, 1, -1, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()};
    // Compared exactly after the reload, so the text form of a float must keep enough digits to
    // restore the same value, even for the smallest denormal.
    const float floats[] = {0.0f, 0.1f, -2.5e-8f, 3.4028235e38f, std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::infinity()};
    // The explicit length keeps the zero byte inside the text. The 32 z's are as long as a digest,
    // and together they make 64 bytes, a whole number of cipher blocks, where padding adds a full
    // extra block.
    const std::string texts[] = {"x", "Ünïcødé ✓", std::string("a\0b", 3), std::string(5000, 'q'),
                                 std::string(32, 'z')};
    for (size_t i = 0; i < std::size(ints); ++i) store.SetInt("int" + std::to_string(i), ints[i]);
    for (size_t i = 0; i < std::size(floats); ++i) store.SetFloat("float" + std::to_string(i), floats[i]);
    for (size_t i = 0; i < std::size(texts); ++i) store.SetString("text" + std::to_string(i), texts[i]);
    // Kept out of the array because NaN compares unequal to itself; it is checked with isnan
    // instead.
    store.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    store.SetBool("yes", true);
    store.SetBool("no", false);
    store.SetString("empty", "");
    // Dropping the in-process values makes the reads below depend on what reached the file.
    SaveAndReopen();

    Kelvo::SecurePrefsModule fresh;
    // The default 42 is not among the stored numbers, so a lost entry shows up as a mismatch.
    for (size_t i = 0; i < std::size(ints); ++i) EXPECT_EQ(fresh.GetInt("int" + std::to_string(i), 42), ints[i]);
    for (size_t i = 0; i < std::size(floats); ++i)
        EXPECT_EQ(fresh.GetFloat("float" + std::to_string(i), 42.0f), floats[i]) << i;
    for (size_t i = 0; i < std::size(texts); ++i) EXPECT_EQ(fresh.GetString("text" + std::to_string(i), "d"), texts[i]);
    EXPECT_TRUE(std::isnan(fresh.GetFloat("nan", 1.0f)));
    // Both defaults are the opposite of the stored value, so falling back to the default would
    // fail.
    EXPECT_TRUE(fresh.GetBool("yes", false));
    EXPECT_FALSE(fresh.GetBool("no", true));
    EXPECT_TRUE(fresh.HasKey("int0"));
    // An empty text is indistinguishable from no value at all.
    EXPECT_EQ(fresh.GetString("empty", "d"), "d");
    EXPECT_FALSE(fresh.HasKey("empty"));

    // Neither names nor values are readable in the file.
    for (const auto& e : PlayerPrefs::Entries()) {
        EXPECT_EQ(e.key.size(), 32u) << e.key;
        // The letters of "int" are not hex digits, so a hashed name cannot contain them.
        EXPECT_EQ(e.key.find("int"), std::string::npos);
        ASSERT_EQ(e.type(), engine::PrefType::String);
        EXPECT_EQ(std::get<std::string>(e.value).find("qqqq"), std::string::npos);
    }
}

TEST_F(SecureStore, AlteredOrForeignTextReadsAsAbsent) {
    const std::string value = "5";
    const std::string digest = SecurityPrefs::MakeHash(value);
    std::string badDigest = digest;
    // Swaps the last digit for a different one that is still hex, so the length and alphabet stay
    // valid and only the comparison can fail.
    badDigest.back() = badDigest.back() == '0' ? '1' : '0';
    // 64 hex digits give the 32-byte key and 32 give the 16-byte IV that the spans below require.
    const auto otherKey = Crypto::FromHex(std::string(64, 'a')).value();
    const auto otherIv = Crypto::FromHex(std::string(32, 'b')).value();
    const std::string good = value + digest;
    auto foreign = Crypto::Aes256CbcEncrypt(std::span<const unsigned char, 32>(otherKey.data(), 32),
                                            std::span<const unsigned char, 16>(otherIv.data(), 16),
                                            {reinterpret_cast<const unsigned char*>(good.data()), good.size()});
    ASSERT_TRUE(foreign);

    // The cases fail at successive stages: Encrypt wraps inconsistent plaintext that decrypts
    // properly but fails the digest, while the raw texts fail at decoding, block length or
    // padding.
    const std::pair<const char*, std::string> cases[] = {
        {"last character of the digest altered", SecurityPrefs::Encrypt(value + badDigest)},
        {"value altered under its old digest", SecurityPrefs::Encrypt("6" + digest)},
        {"shorter than a digest", SecurityPrefs::Encrypt("abc")},
        {"not Base64", "this is not base64!"},
        {"Base64 of a partial block", Base64("0123456789")},
        {"Base64 of blocks with bad padding", Base64(std::string(32, '\x07'))},
        {"encrypted under another key", Crypto::Base64Encode(*foreign)},
        {"plain text with a valid digest", good},
    };
    Kelvo::SecurePrefsModule store;
    const std::string key = SecurityPrefs::SecureKey("k");
    for (const auto& [name, stored] : cases) {
        SCOPED_TRACE(name);
        // Encrypt gives an empty text when no key is loaded, and an empty entry would read as
        // absent without testing the flaw.
        ASSERT_FALSE(stored.empty());
        PlayerPrefs::SetString(key, stored);
        EXPECT_EQ(SecurityPrefs::GetSecurityValue("k"), "");
        EXPECT_FALSE(store.HasKey("k"));
        EXPECT_EQ(store.GetString("k", "default"), "default");
        EXPECT_EQ(store.GetInt("k", 77), 77);
        EXPECT_EQ(store.GetFloat("k", 1.5f), 1.5f);
        EXPECT_TRUE(store.GetBool("k", true));
    }
    // The genuine article under the same key still reads, so the cases above fail for their flaw.
    PlayerPrefs::SetString(key, SecurityPrefs::Encrypt(good));
    EXPECT_EQ(store.GetInt("k", 77), 5);

    PlayerPrefs::SetInt(key, 5);
    EXPECT_FALSE(store.HasKey("k")) << "a number where text belongs";
}

// A stored -1 cannot be told from a missing flag, so it yields the default. 0 is false and other
// numbers, -2 included, are true.
TEST_F(SecureStore, GetBoolUsesMinusOneAsTheAbsentSentinel) {
    Kelvo::PrefsModule plain;
    Kelvo::SecurePrefsModule secure;
    struct Case {
        const char* name;
        std::optional<int> stored;
        bool whenDefaultFalse, whenDefaultTrue;
    };
    const Case cases[] = {
        {"absent", std::nullopt, false, true}, {"-1", -1, false, true}, {"0", 0, false, false},
        {"1", 1, true, true},                  {"5", 5, true, true},     {"-2", -2, true, true},
    };
    for (Kelvo::IDataService* store : {static_cast<Kelvo::IDataService*>(&plain), static_cast<Kelvo::IDataService*>(&secure)}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(store == &plain ? "plain " : "secured ") + c.name);
            // Both modules write to the same PlayerPrefs, so a leftover flag would spoil the
            // "absent" case.
            PlayerPrefs::DeleteAll();
            if (c.stored) store->SetInt("flag", *c.stored);
            EXPECT_EQ(store->GetBool("flag", false), c.whenDefaultFalse);
            EXPECT_EQ(store->GetBool("flag", true), c.whenDefaultTrue);
        }
        PlayerPrefs::DeleteAll();
        store->SetString("flag", "yes");
        EXPECT_TRUE(store->GetBool("flag", true));
        EXPECT_FALSE(store->GetBool("flag", false));
    }
    // The plain store keeps bools as the integers the design names.
    plain.SetBool("b", true);
    EXPECT_EQ(PlayerPrefs::GetInt("b", -9), 1);
}

TEST_F(SecureStore, NumbersMustBeWholeDecimalText) {
    Kelvo::SecurePrefsModule store;
    // 99999999999 is all digits but exceeds the int maximum of 2147483647, so it is refused rather
    // than wrapped or clamped.
    for (const char* text : {"12abc", " 12", "12 ", "+12", "1e3", "0x10", "99999999999", "", "--1"}) {
        // The text is encrypted with a valid digest, so a refusal comes from parsing the number.
        store.SetString("n", text);
        EXPECT_EQ(store.GetInt("n", -5), -5) << '"' << text << '"';
    }
    for (const char* text : {"1.5x", "", "1,5", " 2"}) {
        store.SetString("f", text);
        EXPECT_EQ(store.GetFloat("f", -5.0f), -5.0f) << '"' << text << '"';
    }
    store.SetString("n", "-17");
    EXPECT_EQ(store.GetInt("n", 0), -17);
    store.SetString("f", "2.5");
    EXPECT_EQ(store.GetFloat("f", 0.0f), 2.5f);
}

// Code that waits for the callback would wait forever; both modules are usable without Load, as
// the other tests show.
TEST_F(SecureStore, LoadNeverCallsBack) {
    Kelvo::PrefsModule plain;
    Kelvo::SecurePrefsModule secure;
    int calls = 0;
    plain.Load([&] { ++calls; });
    secure.Load([&] { ++calls; });
    plain.Load(nullptr);
    EXPECT_EQ(calls, 0);
}

TEST_F(SecureStore, WithoutKeyMaterialNothingIsWrittenOrRead) {
    SecurityPrefs::SetSecurityValue("kept", "v");
    // Empties the log list so the problem found below must come from the failed load.
    TakeProblems();
    // A failed load also discards the keys that were in use, leaving the layer not ready instead
    // of running on the old ones.
    EXPECT_FALSE(SecurityPrefs::InitFromSettings((m_Dir / "missing.json").string()));
    EXPECT_FALSE(TakeProblems().empty());
    EXPECT_FALSE(SecurityPrefs::IsReady());

    SecurityPrefs::SetSecurityValue("other", "v");
    EXPECT_EQ(PlayerPrefs::Entries().size(), 1u) << "nothing may be written without a key";
    EXPECT_EQ(SecurityPrefs::GetSecurityValue("kept"), "");
    EXPECT_EQ(SecurityPrefs::Encrypt("v"), "");

    ASSERT_TRUE(SecurityPrefs::Init(TestSecrets()));
    // Losing the keys left the stored entry untouched, so the same secrets make it readable again.
    EXPECT_EQ(SecurityPrefs::GetSecurityValue("kept"), "v");
}
