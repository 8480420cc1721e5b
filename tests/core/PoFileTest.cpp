#include "core/LocalizationWrapper.h"
#include "core/PoFile.h"

#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"

#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

using namespace Kelvo;

namespace {

const char* RUSSIAN = R"(# A translator's comment
msgid ""
msgstr ""
"Language: ru\n"
"Content-Type: text/plain; charset=UTF-8\n"
"Plural-Forms: nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2);\n"

#: src/ui/ScreenInGame.cpp
msgid "Level {level}"
msgstr "Уровень {level}"

msgid "Say \"hi\"\n"
"to the \\ tube\t!"
msgstr "Скажи \"привет\"\n"
"трубке \\\t!"

msgctxt "shop tab"
msgid "Theme"
msgstr "Оформление"

msgid "Theme"
msgstr "Тема"

#, fuzzy
msgid "Undo"
msgstr "Отмена?"

msgid "Shop"
msgstr ""

msgid "{n} level"
msgid_plural "{n} levels"
msgstr[0] "{n} уровень"
msgstr[1] "{n} уровня"
msgstr[2] "{n} уровней"

#~ msgid "Gone"
#~ msgstr "Ушло"
)";

std::optional<PoFile> ParseOk(const char* text) {
    std::string error;
    auto file = PoFile::Parse(text, "ru.po", error);
    EXPECT_TRUE(file) << error;
    return file;
}

} // namespace

TEST(PoFile, ReadsEntriesEscapesContextsAndTheHeader) {
    auto file = ParseOk(RUSSIAN);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->language(), "ru");
    ASSERT_NE(file->Find("Level {level}"), nullptr);
    EXPECT_EQ(*file->Find("Level {level}"), "Уровень {level}");
    ASSERT_NE(file->Find("Say \"hi\"\nto the \\ tube\t!"), nullptr) << "escapes and continuation lines join";
    EXPECT_EQ(*file->Find("Say \"hi\"\nto the \\ tube\t!"), "Скажи \"привет\"\nтрубке \\\t!");
    EXPECT_EQ(*file->Find("Theme", "shop tab"), "Оформление");
    EXPECT_EQ(*file->Find("Theme"), "Тема");
    EXPECT_EQ(file->Find("Undo"), nullptr) << "a fuzzy entry is not a translation";
    EXPECT_EQ(file->Find("Shop"), nullptr) << "an empty msgstr is not a translation";
    EXPECT_EQ(file->Find("Gone"), nullptr) << "obsolete entries are left out";
}

TEST(PoFile, PicksThePluralFormByTheFilesOwnRule) {
    auto file = ParseOk(RUSSIAN);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->plural().nplurals(), 3);
    const std::pair<unsigned long, const char*> cases[] = {
        {1, "{n} уровень"},  {21, "{n} уровень"}, {101, "{n} уровень"}, {2, "{n} уровня"},  {4, "{n} уровня"},
        {22, "{n} уровня"},  {5, "{n} уровней"},  {11, "{n} уровней"},  {12, "{n} уровней"}, {14, "{n} уровней"},
        {0, "{n} уровней"},  {111, "{n} уровней"}, {25, "{n} уровней"},
    };
    for (auto [n, expected] : cases) {
        SCOPED_TRACE(n);
        ASSERT_NE(file->FindPlural("{n} level", n), nullptr);
        EXPECT_EQ(*file->FindPlural("{n} level", n), expected);
    }
}

TEST(PoFile, PluralRulesOfOurLanguages) {
    struct Case {
        const char* forms;
        std::vector<int> expected; // forms for n = 0, 1, 2, 5
    };
    const Case cases[] = {
        {"nplurals=2; plural=(n != 1);", {1, 0, 1, 1}},
        {"nplurals=2; plural=(n > 1);", {0, 0, 1, 1}},            // French, Brazilian Portuguese
        {"nplurals=1; plural=0;", {0, 0, 0, 0}},
        {"nplurals=3; plural=n==1 ? 0 : n==2 ? 1 : 2;", {2, 0, 1, 2}}, // right-associative ?:
        {"nplurals=2; plural=!(n==1);", {1, 0, 1, 1}},
        {"nplurals=2; plural=n/0;", {0, 0, 0, 0}},                 // no crash on a division by zero
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.forms);
        std::string error;
        auto rule = PluralRule::Parse(c.forms, error);
        ASSERT_TRUE(rule) << error;
        const unsigned long ns[] = {0, 1, 2, 5};
        for (int i = 0; i < 4; ++i) EXPECT_EQ(rule->FormFor(ns[i]), c.expected[i]) << "n=" << ns[i];
    }
    // A rule that names a form beyond nplurals is held to the last one.
    std::string error;
    auto wild = PluralRule::Parse("nplurals=2; plural=n;", error);
    ASSERT_TRUE(wild);
    EXPECT_EQ(wild->FormFor(7), 1);
}

TEST(PoFile, AMalformedFileIsRefusedWithItsLine) {
    const std::pair<const char*, const char*> cases[] = {
        {"msgid \"a\"\nmsgstr \"b\n", "ru.po:2: a malformed string"},
        {"msgid \"a\"\nmsgstr \"b\\q\"\n", "ru.po:2: a malformed string"},
        {"msgid \"a\"\n\nmsgid \"b\"\nmsgstr \"c\"\n", "ru.po:1: an entry without msgstr"},
        {"msgstr \"b\"\n", "ru.po:1: msgstr without a msgid"},
        {"msgid \"a\"\nmsgstr \"b\"\nmsgid \"a\"\nmsgstr \"c\"\n", "ru.po:3: msgid \"a\" a second time"},
        {"msgid \"a\"\nmsgid_plural \"as\"\nmsgstr \"b\"\n", "ru.po:3: a plural entry needs"},
        {"msgid \"a\"\nmsgid_plural \"as\"\nmsgstr[1] \"b\"\n", "ru.po:3: msgstr[1] out of order"},
        {"msgid \"a\"\nmsgid_plural \"as\"\nmsgstr[0] \"b\"\n", "ru.po:1: 1 plural forms where Plural-Forms says 2"},
        {"msgid \"a\"\nmsgstr \"b\"\nmsgfoo \"c\"\n", "ru.po:3: unknown keyword 'msgfoo'"},
        {"msgid \"\"\nmsgstr \"Plural-Forms: nplurals=2; plural=n+;\\n\"\n", "ru.po:1: the plural expression ends too early"},
        {"msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=ISO-8859-1\\n\"\n", "ru.po:1: only UTF-8"},
        {"msgid \"a\"\nmsgstr \"\xC3\"\n", "ru.po:1: the file is not UTF-8"},
        {"\"orphan\"\n", "ru.po:1: a quoted line that belongs to no keyword"},
        {"msgid \"a\"\n", "ru.po:1: an entry without msgstr"},
    };
    for (auto [text, expected] : cases) {
        SCOPED_TRACE(text);
        std::string error;
        EXPECT_FALSE(PoFile::Parse(text, "ru.po", error));
        EXPECT_EQ(error.rfind(expected, 0), 0u) << error;
    }
}

TEST(PoFile, PlaceholdersAreBracesPrintfAndIcons) {
    EXPECT_EQ(Placeholders("Level {level}: {0} of %d, %s <sprite name=coin> 100%"),
              (std::vector<std::string>{"{level}", "{0}", "%d", "%s", "<sprite name=coin>"}));
    EXPECT_TRUE(Placeholders("Plain words").empty());
}

// ---------------------------------------------------------------- the door

namespace {

/// An assets folder of our own with the given language tables.
struct OwnAssets {
    TestWorld world;
    std::filesystem::path dir;
    std::string before = engine::Resources::root();

    OwnAssets(const std::string& code, const std::string& text) {
        dir = std::filesystem::temp_directory_path() /
              ("kelvo-lang-" + std::to_string(reinterpret_cast<uintptr_t>(this)) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir / "lang");
        std::ofstream(dir / "lang" / (code + ".po")) << text;
        engine::Resources::SetRoot(dir.string());
        LocalizationWrapper::ForgetTables();
        LocalizationWrapper::ClearMissing();
    }
    ~OwnAssets() {
        LocalizationWrapper::ChangeLanguage("en");
        LocalizationWrapper::ForgetTables();
        LocalizationWrapper::listTextTransInfo.clear();
        engine::Resources::SetRoot(before);
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

const char* GERMAN = "msgid \"\"\nmsgstr \"Language: de\\nPlural-Forms: nplurals=2; plural=(n != 1);\\n\"\n\n"
                     "msgid \"Restart\"\nmsgstr \"Neustart\"\n\n"
                     "msgid \"Level {level}\"\nmsgstr \"Level {level}\"\n\n"
                     "msgid \"Shop\"\nmsgstr \"Laden\"\n\n"
                     "msgid \"{n} move\"\nmsgid_plural \"{n} moves\"\nmsgstr[0] \"{n} Zug\"\nmsgstr[1] \"{n} Züge\"\n";

} // namespace

TEST(LocalizationWrapper, ChangingLanguageRedoesEveryRecordedText) {
    OwnAssets assets("de", GERMAN);
    auto* caption = engine::SceneObject::Create("Caption")->AddComponent<engine::Text>();
    auto* moves = engine::SceneObject::Create("Moves")->AddComponent<engine::Text>();
    auto* gold = engine::SceneObject::Create("Gold")->AddComponent<engine::Text>();
    LocalizationWrapper::Caption(caption, "\xE2\x86\xBB Restart");
    LocalizationWrapper::TranslationPlural(moves, "{n} move", "{n} moves", 3);
    LocalizationWrapper::Caption(gold, "120 <sprite name=coin>");
    EXPECT_EQ(caption->text, "\xE2\x86\xBB Restart");
    EXPECT_EQ(moves->text, "3 moves");

    int heard = 0;
    int id = LocalizationWrapper::AddLanguageListener([&] { ++heard; });
    EXPECT_TRUE(LocalizationWrapper::ChangeLanguage("de"));
    EXPECT_EQ(caption->text, "\xE2\x86\xBB Neustart") << "the glyph stays, the word is looked up";
    EXPECT_EQ(moves->text, "3 Züge");
    EXPECT_EQ(gold->text, "120 <sprite name=coin>");
    EXPECT_EQ(heard, 1);
    EXPECT_TRUE(LocalizationWrapper::ShowsWhatTheDoorGave(*caption));
    caption->text = "Restart"; // set behind the door's back
    EXPECT_FALSE(LocalizationWrapper::ShowsWhatTheDoorGave(*caption));

    EXPECT_TRUE(LocalizationWrapper::ChangeLanguage("en"));
    EXPECT_EQ(moves->text, "3 moves");
    EXPECT_EQ(heard, 2);
    LocalizationWrapper::RemoveLanguageListener(id);
    EXPECT_TRUE(LocalizationWrapper::ChangeLanguage("de"));
    EXPECT_EQ(heard, 2);
}

TEST(LocalizationWrapper, AMissingTermShowsInEnglishAndIsNamed) {
    OwnAssets assets("de", GERMAN);
    ASSERT_TRUE(LocalizationWrapper::ChangeLanguage("de"));
    EXPECT_EQ(LocalizationWrapper::GetTranslation("Daily reward"), "Daily reward");
    EXPECT_EQ(LocalizationWrapper::GetTranslation("Shop"), "Laden");
    EXPECT_EQ(LocalizationWrapper::Missing(),
              (std::set<std::pair<std::string, std::string>>{{"de", "Daily reward"}}));
    EXPECT_TRUE(LocalizationWrapper::AskedTerms().count({"Daily reward", ""}));
}

TEST(LocalizationWrapper, ABrokenOrMissingTableFallsBackToEnglish) {
    OwnAssets assets("fr", "msgid \"Shop\"\nmsgstr \"Boutique\n");
    auto* t = engine::SceneObject::Create("T")->AddComponent<engine::Text>();
    LocalizationWrapper::Caption(t, "Shop");
    EXPECT_FALSE(LocalizationWrapper::ChangeLanguage("fr")) << "malformed";
    EXPECT_EQ(LocalizationWrapper::Language(), "en");
    EXPECT_EQ(t->text, "Shop");
    EXPECT_FALSE(LocalizationWrapper::ChangeLanguage("es")) << "no file";
    EXPECT_EQ(LocalizationWrapper::Language(), "en");
    EXPECT_FALSE(LocalizationWrapper::ChangeLanguage("xx")) << "no such language";
    EXPECT_EQ(LocalizationWrapper::Language(), "en");
    EXPECT_EQ(t->text, "Shop");
}

TEST(LocalizationWrapper, FillsNamedPlaceholdersInAnyOrder) {
    EXPECT_EQ(LocalizationWrapper::Format("{b} after {a}, {unknown} kept", {{"a", "1"}, {"b", "2"}}),
              "2 after 1, {unknown} kept");
}

TEST(LocalizationWrapper, TheLocaleChoosesTheFirstLanguage) {
    const std::pair<const char*, const char*> cases[] = {
        {"de_DE.UTF-8", "de"}, {"de_AT", "de"},        {"es_MX.UTF-8", "es"}, {"pt_BR.UTF-8", "pt_BR"},
        {"pt_PT", "pt_BR"},    {"pt", "pt_BR"},        {"fr_CA.UTF-8", "fr"}, {"ru_RU.KOI8-R", "ru"},
        {"ru_UA@euro", "ru"},  {"en_GB.UTF-8", "en"},  {"ja_JP.UTF-8", "en"}, {"C", "en"},
        {"C.UTF-8", "en"},     {"POSIX", "en"},        {"", "en"},            {"DE_de", "de"},
    };
    for (auto [locale, code] : cases) EXPECT_EQ(LocalizationWrapper::LanguageForLocale(locale), code) << locale;

    EXPECT_TRUE(LocalizationWrapper::HasWords("Уровень"));
    EXPECT_TRUE(LocalizationWrapper::HasWords("Ébano"));
    EXPECT_FALSE(LocalizationWrapper::HasWords("120 <sprite name=coin> \xE2\x96\xB6 3/10 \xC3\x97"));
}
