#include "core/LocalizationWrapper.h"
#include "core/PoFile.h"

#include "engine/core/Resources.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace Kelvo;

namespace {

PoFile Read(const std::string& path) {
    auto text = engine::Resources::LoadText(path);
    EXPECT_TRUE(text) << path << " is missing";
    std::string error;
    auto file = PoFile::Parse(text.value_or(""), path, error);
    EXPECT_TRUE(file) << error;
    return file ? *file : PoFile();
}

std::vector<std::string> Sorted(std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
}

} // namespace

// The shipped tables, as the game reads them: every one parses, names its language,
// has every term of the template and keeps each term's placeholders.
TEST(Catalogues, EveryLanguageTranslatesEveryTermAndKeepsItsPlaceholders) {
    const PoFile pot = Read("lang/kelvo.pot");
    ASSERT_GT(pot.entries().size(), 50u);
    for (const LanguageInfo& language : LocalizationWrapper::Languages()) {
        if (language.code == "en") continue;
        SCOPED_TRACE(language.code);
        const PoFile po = Read("lang/" + language.code + ".po");
        EXPECT_EQ(po.language(), language.code);
        for (const PoFile::Entry& term : pot.entries()) {
            if (term.id.empty()) continue;
            if (term.idPlural.empty()) {
                const std::string* s = po.Find(term.id);
                EXPECT_TRUE(s) << language.code << ".po: no translation for msgid \"" << term.id << "\"";
                if (s) {
                    EXPECT_EQ(Sorted(Placeholders(*s)), Sorted(Placeholders(term.id)))
                        << language.code << ".po: msgid \"" << term.id << "\" became \"" << *s << "\"";
                }
                continue;
            }
            for (unsigned long n : {0ul, 1ul, 2ul, 5ul, 21ul}) {
                const std::string* s = po.FindPlural(term.id, n);
                EXPECT_TRUE(s) << language.code << ".po: no form for " << n << " of msgid \"" << term.id << "\"";
                if (s) {
                    EXPECT_EQ(Sorted(Placeholders(*s)), Sorted(Placeholders(term.idPlural)))
                        << language.code << ".po: msgid \"" << term.id << "\" became \"" << *s << "\"";
                }
            }
        }
    }
}
