#pragma once
// A string table read from a GNU gettext PO file: msgid (the English text) to
// msgstr, with msgctxt and plural forms (msgid_plural, msgstr[n]) chosen by the
// file's own Plural-Forms expression. The reader is strict: anything it does
// not understand is an error naming the line, never a guess, so a broken file
// is refused whole and the caller falls back to English.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Kelvo {

/// The C expression of a Plural-Forms header ("n != 1", "n%10==1 && n%100!=11 ? 0 : ...").
class PluralRule {
public:
    /// English's rule: one form for 1, another for everything else.
    PluralRule();
    /// Parses `nplurals=N; plural=EXPR;`. Empty optional and `error` set on anything malformed.
    static std::optional<PluralRule> Parse(std::string_view header, std::string& error);
    /// The form for `n`, always within 0..nplurals-1.
    int FormFor(unsigned long n) const;
    int nplurals() const { return m_Count; }

    struct Node;

private:
    int m_Count = 2;
    std::shared_ptr<const Node> m_Expr;
};

class PoFile {
public:
    struct Entry {
        std::string context;        ///< msgctxt, empty when none
        std::string id;             ///< msgid: the English text
        std::string idPlural;       ///< msgid_plural, empty when the entry has no plural
        std::vector<std::string> strings; ///< msgstr, or msgstr[0..n-1]
        bool fuzzy = false;
        int line = 0;               ///< where its msgid stands
    };

    /// Reads a whole file. On a malformed one: empty optional, and `error` says
    /// "<name>:<line>: what is wrong".
    static std::optional<PoFile> Parse(std::string_view text, const std::string& name, std::string& error);

    /// The translation of `id`, or null when the file has none (absent, fuzzy or empty).
    const std::string* Find(const std::string& id, const std::string& context = {}) const;
    /// The form of a plural entry for `n`, or null when there is none.
    const std::string* FindPlural(const std::string& id, unsigned long n, const std::string& context = {}) const;

    const std::vector<Entry>& entries() const { return m_Entries; }
    /// The header's "Language:" value, e.g. "pt_BR".
    const std::string& language() const { return m_Language; }
    const PluralRule& plural() const { return m_Plural; }

private:
    std::vector<Entry> m_Entries;
    std::unordered_map<std::string, size_t> m_Index; ///< context \x04 id -> entry
    std::string m_Language;
    PluralRule m_Plural;
};

/// The placeholders of a text, in order: "{level}", "{0}", "%d"... and "<sprite name=coin>" icons,
/// which a translation must keep as they are.
std::vector<std::string> Placeholders(std::string_view text);

} // namespace Kelvo
