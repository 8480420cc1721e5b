#include "core/LocalizationWrapper.h"

#include "core/PoFile.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <memory>

namespace Kelvo {

std::vector<LocalizationWrapper::TextTransInfo> LocalizationWrapper::listTextTransInfo;

namespace {

std::string g_Language = "en";
/// code -> its table; null when the file could not be read (asked once, not again).
std::map<std::string, std::shared_ptr<const PoFile>> g_Tables;
std::set<std::pair<std::string, std::string>> g_Missing, g_Asked;
std::map<int, std::function<void()>> g_Listeners;
int g_NextListener = 0;

/// The table of a language, read on first use; null for English or a table that failed.
const PoFile* Table(const std::string& code) {
    if (code == "en") return nullptr;
    auto it = g_Tables.find(code);
    if (it != g_Tables.end()) return it->second.get();
    std::shared_ptr<const PoFile> table;
    const std::string path = "lang/" + code + ".po";
    if (auto text = engine::Resources::LoadText(path)) {
        std::string error;
        if (auto file = PoFile::Parse(*text, path, error)) table = std::make_shared<const PoFile>(std::move(*file));
        else engine::Log::Errorf("The {} texts cannot be read, English is shown instead: {}", code, error);
    } else {
        engine::Log::Errorf("The {} texts are missing ({}), English is shown instead", code, path);
    }
    g_Tables[code] = table;
    return table.get();
}

void NoteMissing(const std::string& term) {
    if (g_Missing.insert({g_Language, term}).second)
        engine::Log::WarningDetailf("No {} text for \"{}\"; English is shown", g_Language, term);
}

std::string Translate(const std::string& term) {
    g_Asked.insert({term, ""});
    if (g_Language == "en" || term.empty()) return term;
    const PoFile* table = Table(g_Language);
    if (!table) return term; // the whole table failed; that was said once
    if (const std::string* s = table->Find(term)) return *s;
    NoteMissing(term);
    return term;
}

std::string TranslatePlural(const std::string& term, const std::string& plural, long count) {
    g_Asked.insert({term, plural});
    unsigned long n = count < 0 ? static_cast<unsigned long>(-count) : static_cast<unsigned long>(count);
    if (g_Language != "en") {
        if (const PoFile* table = Table(g_Language)) {
            if (const std::string* s = table->FindPlural(term, n)) return *s;
            NoteMissing(term);
        }
    }
    return n == 1 ? term : plural;
}

/// One code point's letter-ness: Latin, Greek and Cyrillic letters (what our languages use).
bool IsLetter(uint32_t cp) {
    if (cp < 0x80) return std::isalpha(static_cast<int>(cp)) != 0;
    return (cp >= 0xC0 && cp <= 0x24F && cp != 0xD7 && cp != 0xF7) || (cp >= 0x370 && cp <= 0x52F);
}

/// Decodes the code point at `i` and moves past it (a broken byte counts as one, not a letter).
uint32_t NextCodePoint(std::string_view s, size_t& i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : 0;
    uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    size_t start = i++;
    for (int k = 0; k < extra && i < s.size(); ++k, ++i) cp = (cp << 6) | (static_cast<unsigned char>(s[i]) & 0x3F);
    return c >= 0x80 && extra == 0 && i == start + 1 ? 0xFFFD : cp;
}

/// The length of icon markup at `i`, or 0.
size_t IconAt(std::string_view s, size_t i) {
    if (s.substr(i, 7) != "<sprite") return 0;
    size_t close = s.find('>', i);
    return close == std::string_view::npos ? 0 : close - i + 1;
}

LocalizationWrapper::TextTransInfo& RecordOf(engine::Text* text) {
    auto& list = LocalizationWrapper::listTextTransInfo;
    list.erase(std::remove_if(list.begin(), list.end(),
                              [](const LocalizationWrapper::TextTransInfo& info) { return !info.textTrans; }),
               list.end());
    auto it = std::find_if(list.begin(), list.end(),
                           [text](const LocalizationWrapper::TextTransInfo& info) { return info.textTrans.Get() == text; });
    if (it != list.end()) return *it;
    list.push_back({engine::Ref<engine::Text>(text), {}, {}, false, {}});
    return list.back();
}

std::string Compose(const std::vector<LocalizeContent>& parts) {
    std::string shown;
    for (const LocalizeContent& part : parts) {
        if (!part.isLocalize) shown += part.content;
        else if (!part.plural.empty())
            shown += LocalizationWrapper::GetPlural(part.content, part.plural, part.count, part.args);
        else shown += LocalizationWrapper::GetTranslation(part.content, part.args);
    }
    return shown;
}

void Show(LocalizationWrapper::TextTransInfo& record) {
    if (!record.verbatim)
        record.shown = record.shape ? record.shape(Compose(record.listContent)) : Compose(record.listContent);
    if (record.textTrans) record.textTrans->text = record.shown;
}

} // namespace

const std::vector<LanguageInfo>& LocalizationWrapper::Languages() {
    static const std::vector<LanguageInfo> languages = {
        {"en", "English", "English"},
        {"es", "Español", "Spanish"},
        {"pt_BR", "Português (Brasil)", "Portuguese"},
        {"fr", "Français", "French"},
        {"de", "Deutsch", "German"},
        {"ru", "Русский", "Russian"},
    };
    return languages;
}

const LanguageInfo* LocalizationWrapper::FindLanguage(const std::string& code) {
    for (const LanguageInfo& l : Languages())
        if (l.code == code) return &l;
    return nullptr;
}

std::string LocalizationWrapper::LanguageForLocale(std::string_view locale) {
    // language[_territory][.codeset][@modifier]
    size_t end = locale.find_first_of("_.@-");
    std::string language(locale.substr(0, end));
    std::transform(language.begin(), language.end(), language.begin(), [](unsigned char c) { return std::tolower(c); });
    if (language == "pt") return "pt_BR"; // the one Portuguese we have
    if (language != "en" && FindLanguage(language)) return language;
    return "en";
}

std::string LocalizationWrapper::SystemLocale() {
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* v = std::getenv(var); v && *v) return v;
    return {};
}

std::string LocalizationWrapper::CurrentLanguage() {
    static const std::map<std::string, std::string> names = {
        {"ar", "Arabic"},  {"de", "German"},     {"en", "English"},    {"es", "Spanish"},  {"fr", "French"},
        {"hi", "Hindi"},   {"id", "Indonesian"}, {"it", "Italian"},    {"ja", "Japanese"}, {"ko", "Korean"},
        {"nl", "Dutch"},   {"pl", "Polish"},     {"pt", "Portuguese"}, {"ru", "Russian"},  {"th", "Thai"},
        {"tr", "Turkish"}, {"uk", "Ukrainian"},  {"vi", "Vietnamese"}, {"zh", "Chinese"},
    };
    auto it = names.find(engine::Application::systemLanguage());
    return it == names.end() ? "Unknown" : it->second;
}

const std::string& LocalizationWrapper::Language() { return g_Language; }

bool LocalizationWrapper::ChangeLanguage(const std::string& code) {
    bool ok = true;
    std::string chosen = code;
    if (!FindLanguage(code)) {
        engine::Log::Errorf("No language '{}'; English is shown", code);
        chosen = "en";
        ok = false;
    } else if (code != "en" && !Table(code)) {
        chosen = "en";
        ok = false;
    }
    bool changed = chosen != g_Language;
    g_Language = chosen;
    LocalizeAll(changed);
    if (changed) {
        auto listeners = g_Listeners; // a listener may remove itself
        for (auto& [id, listener] : listeners)
            if (listener) listener();
    }
    return ok;
}

void LocalizationWrapper::LocalizeAll([[maybe_unused]] bool isForce) {
    auto& list = listTextTransInfo;
    list.erase(std::remove_if(list.begin(), list.end(), [](const TextTransInfo& info) { return !info.textTrans; }),
               list.end());
    for (TextTransInfo& record : list) {
        if (record.verbatim) continue;
        Show(record);
    }
}

int LocalizationWrapper::AddLanguageListener(std::function<void()> listener) {
    g_Listeners[++g_NextListener] = std::move(listener);
    return g_NextListener;
}

void LocalizationWrapper::RemoveLanguageListener(int id) { g_Listeners.erase(id); }

void LocalizationWrapper::ForgetTables() { g_Tables.clear(); }

std::string LocalizationWrapper::GetTranslation(const std::string& term) { return Translate(term); }

std::string LocalizationWrapper::GetTranslation(const std::string& term, const LocalizeArgs& args) {
    return Format(Translate(term), args);
}

std::string LocalizationWrapper::GetPlural(const std::string& term, const std::string& plural, long count,
                                           LocalizeArgs args) {
    args.push_back({"n", std::to_string(count)});
    return Format(TranslatePlural(term, plural, count), args);
}

std::string LocalizationWrapper::Format(std::string text, const LocalizeArgs& args) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        if (text[i] == '{') {
            size_t close = text.find('}', i);
            if (close != std::string::npos) {
                std::string_view name(text.data() + i + 1, close - i - 1);
                auto it = std::find_if(args.begin(), args.end(), [&](const auto& a) { return a.first == name; });
                if (it != args.end()) {
                    out += it->second;
                    i = close + 1;
                    continue;
                }
            }
        }
        out += text[i++];
    }
    return out;
}

void LocalizationWrapper::Translation(engine::Text* text, const std::string& term, const std::string& suffix,
                                      const std::string& prefix) {
    LocalizeContent before{prefix}, word{term}, after{suffix};
    word.isLocalize = true;
    Translation(text, std::vector<LocalizeContent>{before, word, after});
}

void LocalizationWrapper::Translation(engine::Text* text, const std::string& term, const LocalizeArgs& args) {
    LocalizeContent word{term};
    word.isLocalize = true;
    word.args = args;
    Translation(text, std::vector<LocalizeContent>{word});
}

void LocalizationWrapper::TranslationPlural(engine::Text* text, const std::string& term, const std::string& plural,
                                            long count, LocalizeArgs args) {
    LocalizeContent word{term};
    word.isLocalize = true;
    word.args = std::move(args);
    word.plural = plural;
    word.count = count;
    Translation(text, std::vector<LocalizeContent>{word});
}

void LocalizationWrapper::Translation(engine::Text* text, std::vector<LocalizeContent> listContent) {
    if (!text) return;
    TextTransInfo& record = RecordOf(text);
    record.verbatim = false;
    record.shape = nullptr;
    record.listContent = std::move(listContent);
    Show(record);
}

void LocalizationWrapper::Shaped(engine::Text* text, const std::string& term,
                                 std::function<std::string(const std::string&)> shape) {
    if (!text) return;
    Translation(text, std::vector<LocalizeContent>{LocalizeContent(term, true)});
    TextTransInfo& record = RecordOf(text);
    record.shape = std::move(shape);
    Show(record);
}

void LocalizationWrapper::Caption(engine::Text* text, const std::string& english) {
    if (!text) return;
    if (!HasWords(english)) return Verbatim(text, english);
    // Glyphs, spaces and icons at either end stay; ASCII (digits, punctuation) belongs to the words.
    auto literal = [&](size_t i, size_t& next) {
        if (size_t icon = IconAt(english, i)) {
            next = i + icon;
            return true;
        }
        next = i;
        uint32_t cp = NextCodePoint(english, next);
        return cp == ' ' || (cp >= 0x80 && !IsLetter(cp));
    };
    size_t begin = 0, next = 0;
    while (begin < english.size() && literal(begin, next)) begin = next;
    size_t end = begin, scan = begin;
    while (scan < english.size()) {
        bool lit = literal(scan, next);
        scan = next;
        if (!lit) end = scan;
    }
    Translation(text, english.substr(begin, end - begin), english.substr(end), english.substr(0, begin));
}

void LocalizationWrapper::Verbatim(engine::Text* text, const std::string& value) {
    if (!text) return;
    TextTransInfo& record = RecordOf(text);
    record.verbatim = true;
    record.shape = nullptr;
    record.listContent.clear();
    record.shown = value;
    text->text = value;
}

std::string LocalizationWrapper::EnglishOf(const engine::Text* text) {
    if (!text) return {};
    for (const TextTransInfo& record : listTextTransInfo)
        if (record.textTrans.Get() == text && !record.verbatim) {
            std::string english;
            for (const LocalizeContent& part : record.listContent) english += part.content;
            return english;
        }
    return text->text;
}

bool LocalizationWrapper::ShowsWhatTheDoorGave(const engine::Text& text) {
    for (const TextTransInfo& record : listTextTransInfo)
        if (record.textTrans.Get() == &text) return record.shown == text.text;
    return false;
}

bool LocalizationWrapper::HasWords(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        if (size_t icon = IconAt(text, i)) {
            i += icon;
            continue;
        }
        if (IsLetter(NextCodePoint(text, i))) return true;
    }
    return false;
}

const std::set<std::pair<std::string, std::string>>& LocalizationWrapper::Missing() { return g_Missing; }
void LocalizationWrapper::ClearMissing() { g_Missing.clear(); }
const std::set<std::pair<std::string, std::string>>& LocalizationWrapper::AskedTerms() { return g_Asked; }

} // namespace Kelvo
