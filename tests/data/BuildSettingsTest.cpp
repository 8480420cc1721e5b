#include "data/BuildSettings.h"
#include "PrefsFixture.h"

#include <fstream>

using Kelvo::BuildSettings;

namespace {

class BuildSettingsFile : public kelvo_test::PrefsFixture {
protected:
    std::string Write(const std::string& text) {
        auto path = (m_Dir / "build_settings.json").string();
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
        return path;
    }
};

const char* const GOOD_1 = "0123456789abcdef0123456789abcdef";
const char* const GOOD_2 = "fedcba9876543210fedcba9876543210";

std::string Settings(const std::string& p1, const std::string& p2, const std::string& salt) {
    return "{\"securePrefsPassPhrase1\": " + p1 + ", \"securePrefsPassPhrase2\": " + p2 +
           ", \"securePrefsSalt\": " + salt + "}";
}

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

} // namespace

TEST_F(BuildSettingsFile, CommittedFileHoldsUsableSecrets) {
    std::string error;
    auto secrets = BuildSettings::LoadSecurePrefs(BuildSettings::DefaultPath(), &error);
    ASSERT_TRUE(secrets) << error;
    EXPECT_EQ(secrets->passPhrase1.size(), 32u);
    EXPECT_NE(secrets->passPhrase1, secrets->passPhrase2);
}

TEST_F(BuildSettingsFile, ReadsTheThreeMembersAndIgnoresOthers) {
    auto path = Write("{\"relayToken\": \"x\", \"securePrefsPassPhrase1\": \"" + std::string(GOOD_1) +
                      "\", \"securePrefsPassPhrase2\": \"" + GOOD_2 + "\", \"securePrefsSalt\": \"00ff10AbcdEF0102\"}");
    auto secrets = BuildSettings::LoadSecurePrefs(path);
    ASSERT_TRUE(secrets);
    EXPECT_EQ(secrets->passPhrase1, GOOD_1);
    EXPECT_EQ(secrets->passPhrase2, GOOD_2);
    const std::array<unsigned char, 8> salt = {0x00, 0xff, 0x10, 0xab, 0xcd, 0xef, 0x01, 0x02};
    EXPECT_EQ(secrets->salt, salt);
    EXPECT_TRUE(TakeProblems().empty());
}

TEST_F(BuildSettingsFile, MissingOrMalformedFileIsAClearError) {
    const std::pair<const char*, std::string> cases[] = {
        {"not JSON", "{\"securePrefsSalt\": "},
        {"not an object", "[1, 2]"},
        {"member missing", "{\"securePrefsPassPhrase1\": \"" + std::string(GOOD_1) + "\"}"},
        {"upper-case pass phrase", Settings(Quoted("0123456789ABCDEF0123456789ABCDEF"), Quoted(GOOD_2), "\"0001020304050607\"")},
        {"short pass phrase", Settings(Quoted(std::string(GOOD_1).substr(1)), Quoted(GOOD_2), "\"0001020304050607\"")},
        {"pass phrase not text", Settings("12345", Quoted(GOOD_2), "\"0001020304050607\"")},
        {"short salt", Settings(Quoted(GOOD_1), Quoted(GOOD_2), "\"00010203040506\"")},
        {"salt not hexadecimal", Settings(Quoted(GOOD_1), Quoted(GOOD_2), "\"000102030405060g\"")},
    };
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        auto path = Write(text);
        std::string error;
        EXPECT_FALSE(BuildSettings::LoadSecurePrefs(path, &error));
        EXPECT_NE(error.find(path), std::string::npos) << error;
        EXPECT_EQ(TakeProblems().size(), 1u);
    }
    std::string error;
    EXPECT_FALSE(BuildSettings::LoadSecurePrefs((m_Dir / "absent.json").string(), &error));
    EXPECT_NE(error.find("absent.json"), std::string::npos) << error;
}
