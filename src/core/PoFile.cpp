#include "core/PoFile.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <functional>

namespace Kelvo {

// ---------------------------------------------------------------------------
// Plural-Forms: a small C expression over n, parsed once into a tree.
// ---------------------------------------------------------------------------

struct PluralRule::Node {
    enum Kind { N, Number, Not, Binary, Ternary } kind = Number;
    std::string op;
    unsigned long value = 0;
    std::shared_ptr<const Node> a, b, c;

    unsigned long Eval(unsigned long n) const {
        switch (kind) {
        case N: return n;
        case Number: return value;
        case Not: return !a->Eval(n);
        case Ternary: return a->Eval(n) ? b->Eval(n) : c->Eval(n);
        case Binary: break;
        }
        unsigned long x = a->Eval(n);
        if (op == "||") return x || b->Eval(n);
        if (op == "&&") return x && b->Eval(n);
        unsigned long y = b->Eval(n);
        if (op == "==") return x == y;
        if (op == "!=") return x != y;
        if (op == "<") return x < y;
        if (op == ">") return x > y;
        if (op == "<=") return x <= y;
        if (op == ">=") return x >= y;
        if (op == "+") return x + y;
        if (op == "-") return x - y;
        if (op == "*") return x * y;
        if (op == "/") return y ? x / y : 0;
        if (op == "%") return y ? x % y : 0;
        return 0;
    }
};

namespace {

using NodePtr = std::shared_ptr<const PluralRule::Node>;

class ExprParser {
public:
    ExprParser(std::string_view s) : m_S(s) {}

    NodePtr ParseAll(std::string& error) {
        NodePtr e = Ternary();
        Skip();
        if (!m_Error.empty() || m_At != m_S.size()) {
            error = m_Error.empty() ? fmt::format("unexpected '{}' in the plural expression", m_S.substr(m_At, 8))
                                    : m_Error;
            return nullptr;
        }
        return e;
    }

private:
    void Skip() {
        while (m_At < m_S.size() && std::isspace(static_cast<unsigned char>(m_S[m_At]))) ++m_At;
    }
    bool Eat(std::string_view token) {
        Skip();
        if (m_S.substr(m_At, token.size()) != token) return false;
        // "<" must not eat the start of "<=", nor "!" of "!=".
        if (token.size() == 1 && m_At + 1 < m_S.size() && m_S[m_At + 1] == '=' && std::string_view("<>!=").find(token[0]) != std::string_view::npos)
            return false;
        if (token.size() == 1 && (token == "|" || token == "&")) return false;
        m_At += token.size();
        return true;
    }
    NodePtr Fail(const std::string& what) {
        if (m_Error.empty()) m_Error = what;
        return std::make_shared<PluralRule::Node>();
    }
    static NodePtr Bin(std::string op, NodePtr a, NodePtr b) {
        auto node = std::make_shared<PluralRule::Node>();
        node->kind = PluralRule::Node::Binary;
        node->op = std::move(op);
        node->a = std::move(a);
        node->b = std::move(b);
        return node;
    }
    NodePtr Ternary() {
        NodePtr cond = Level(0);
        if (!Eat("?")) return cond;
        NodePtr yes = Ternary();
        if (!Eat(":")) return Fail("a '?' without its ':' in the plural expression");
        NodePtr no = Ternary();
        auto node = std::make_shared<PluralRule::Node>();
        node->kind = PluralRule::Node::Ternary;
        node->a = cond;
        node->b = yes;
        node->c = no;
        return node;
    }
    // Binary operators by precedence, loosest first.
    NodePtr Level(int level) {
        static const std::vector<std::vector<std::string_view>> OPS = {
            {"||"}, {"&&"}, {"==", "!="}, {"<=", ">=", "<", ">"}, {"+", "-"}, {"*", "/", "%"}};
        if (level == static_cast<int>(OPS.size())) return Unary();
        NodePtr left = Level(level + 1);
        for (;;) {
            bool matched = false;
            for (std::string_view op : OPS[level])
                if (Eat(op)) {
                    left = Bin(std::string(op), left, Level(level + 1));
                    matched = true;
                    break;
                }
            if (!matched || !m_Error.empty()) return left;
        }
    }
    NodePtr Unary() {
        if (Eat("!")) {
            auto node = std::make_shared<PluralRule::Node>();
            node->kind = PluralRule::Node::Not;
            node->a = Unary();
            return node;
        }
        Skip();
        if (m_At >= m_S.size()) return Fail("the plural expression ends too early");
        char c = m_S[m_At];
        if (c == 'n') {
            ++m_At;
            auto node = std::make_shared<PluralRule::Node>();
            node->kind = PluralRule::Node::N;
            return node;
        }
        if (std::isdigit(static_cast<unsigned char>(c))) {
            unsigned long v = 0;
            while (m_At < m_S.size() && std::isdigit(static_cast<unsigned char>(m_S[m_At])))
                v = v * 10 + static_cast<unsigned long>(m_S[m_At++] - '0');
            auto node = std::make_shared<PluralRule::Node>();
            node->value = v;
            return node;
        }
        if (Eat("(")) {
            NodePtr inner = Ternary();
            if (!Eat(")")) return Fail("a '(' without its ')' in the plural expression");
            return inner;
        }
        return Fail(fmt::format("unexpected '{}' in the plural expression", c));
    }

    std::string_view m_S;
    size_t m_At = 0;
    std::string m_Error;
};

std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

/// The value of "Name: value" among the header's lines.
std::optional<std::string> HeaderField(std::string_view header, std::string_view name) {
    size_t at = 0;
    while (at < header.size()) {
        size_t end = header.find('\n', at);
        if (end == std::string_view::npos) end = header.size();
        std::string_view line = header.substr(at, end - at);
        if (line.size() > name.size() && line.substr(0, name.size()) == name && line[name.size()] == ':')
            return std::string(Trim(line.substr(name.size() + 1)));
        at = end + 1;
    }
    return std::nullopt;
}

bool ValidUtf8(std::string_view s) {
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        if (extra < 0 || i + extra >= s.size() + (extra == 0)) return false;
        for (int k = 1; k <= extra; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        i += extra + 1;
    }
    return true;
}

std::string Key(const std::string& context, const std::string& id) {
    return context.empty() ? id : context + '\x04' + id;
}

} // namespace

PluralRule::PluralRule() {
    std::string error;
    m_Expr = ExprParser("n != 1").ParseAll(error);
}

std::optional<PluralRule> PluralRule::Parse(std::string_view header, std::string& error) {
    // "nplurals=3; plural=(n%10==1 ? 0 : 1);"
    std::string_view s = Trim(header);
    auto nAt = s.find("nplurals");
    auto pAt = s.find("plural", nAt == std::string_view::npos ? 0 : nAt + 8);
    if (nAt == std::string_view::npos || pAt == std::string_view::npos) {
        error = "Plural-Forms wants \"nplurals=N; plural=EXPR;\"";
        return std::nullopt;
    }
    std::string_view countPart = Trim(s.substr(nAt + 8, s.find(';', nAt) - nAt - 8));
    if (countPart.empty() || countPart[0] != '=') {
        error = "Plural-Forms wants \"nplurals=N; plural=EXPR;\"";
        return std::nullopt;
    }
    countPart = Trim(countPart.substr(1));
    int count = 0;
    for (char c : countPart) {
        if (!std::isdigit(static_cast<unsigned char>(c)) || count > 100) {
            error = fmt::format("nplurals '{}' is not a small whole number", countPart);
            return std::nullopt;
        }
        count = count * 10 + (c - '0');
    }
    if (count < 1 || count > 6) {
        error = fmt::format("nplurals={} is out of range (1 to 6)", count);
        return std::nullopt;
    }
    std::string_view expr = Trim(s.substr(pAt + 6));
    if (expr.empty() || expr[0] != '=') {
        error = "Plural-Forms wants \"plural=EXPR;\"";
        return std::nullopt;
    }
    expr = Trim(expr.substr(1));
    if (!expr.empty() && expr.back() == ';') expr = Trim(expr.substr(0, expr.size() - 1));
    PluralRule rule;
    rule.m_Count = count;
    rule.m_Expr = ExprParser(expr).ParseAll(error);
    if (!rule.m_Expr) return std::nullopt;
    return rule;
}

int PluralRule::FormFor(unsigned long n) const {
    unsigned long form = m_Expr ? m_Expr->Eval(n) : (n != 1);
    return form < static_cast<unsigned long>(m_Count) ? static_cast<int>(form) : m_Count - 1;
}

// ---------------------------------------------------------------------------
// The file: keywords, quoted strings and their continuation lines.
// ---------------------------------------------------------------------------

std::optional<PoFile> PoFile::Parse(std::string_view text, const std::string& name, std::string& error) {
    PoFile file;
    int lineNo = 0;
    auto fail = [&](int line, const std::string& what) {
        error = fmt::format("{}:{}: {}", name, line, what);
        return std::nullopt;
    };
    if (!ValidUtf8(text)) return fail(1, "the file is not UTF-8");
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);

    enum class Field { None, Context, Id, IdPlural, Str };
    Entry entry;
    Field field = Field::None;
    int strIndex = -1; // -1: plain msgstr
    bool pendingFuzzy = false, haveEntry = false;
    std::vector<Entry> entries;

    auto unquote = [&](std::string_view s, std::string& out) -> bool {
        s = Trim(s);
        if (s.size() < 2 || s.front() != '"' || s.back() != '"') return false;
        s = s.substr(1, s.size() - 2);
        for (size_t i = 0; i < s.size(); ++i) {
            char c = s[i];
            if (c == '"') return false; // an unescaped quote inside
            if (c != '\\') {
                out += c;
                continue;
            }
            if (++i >= s.size()) return false;
            switch (s[i]) {
            case 'n': out += '\n'; break;
            case 't': out += '\t'; break;
            case 'r': out += '\r'; break;
            case '"': out += '"'; break;
            case '\\': out += '\\'; break;
            default: return false;
            }
        }
        return true;
    };
    auto finish = [&]() -> bool {
        if (!haveEntry) return true;
        if (entry.strings.empty()) return false;
        entries.push_back(std::move(entry));
        entry = Entry{};
        haveEntry = false;
        field = Field::None;
        return true;
    };
    auto append = [&](std::string_view quoted) -> bool {
        std::string value;
        if (!unquote(quoted, value)) return false;
        switch (field) {
        case Field::Context: entry.context += value; break;
        case Field::Id: entry.id += value; break;
        case Field::IdPlural: entry.idPlural += value; break;
        case Field::Str: entry.strings[strIndex < 0 ? 0 : strIndex] += value; break;
        case Field::None: return false;
        }
        return true;
    };

    size_t at = 0;
    while (at <= text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = Trim(text.substr(at, end - at));
        ++lineNo;
        at = end + 1;
        if (line.empty()) {
            if (end == text.size()) break;
            continue;
        }
        if (line[0] == '#') {
            if (line.substr(0, 2) == "#~") continue; // obsolete entries are kept for translators only
            if (line.substr(0, 2) == "#," && line.find("fuzzy") != std::string_view::npos) pendingFuzzy = true;
            continue;
        }
        if (line[0] == '"') {
            if (field == Field::None) return fail(lineNo, "a quoted line that belongs to no keyword");
            if (!append(line)) return fail(lineNo, "a malformed string (quotes or an unknown escape)");
            continue;
        }
        size_t space = line.find_first_of(" \t");
        std::string_view keyword = line.substr(0, space);
        std::string_view rest = space == std::string_view::npos ? std::string_view{} : line.substr(space);
        if (keyword == "msgctxt" || (keyword == "msgid" && field != Field::Context)) {
            if (haveEntry && !finish()) return fail(entry.line, "an entry without msgstr");
            if (haveEntry || field == Field::Id) return fail(lineNo, "msgid follows msgid");
            haveEntry = true;
            entry.fuzzy = pendingFuzzy;
            pendingFuzzy = false;
        }
        if (keyword == "msgctxt") {
            field = Field::Context;
        } else if (keyword == "msgid") {
            if (!haveEntry) return fail(lineNo, "msgid out of place");
            field = Field::Id;
            entry.line = lineNo;
        } else if (keyword == "msgid_plural") {
            if (field != Field::Id) return fail(lineNo, "msgid_plural without a msgid before it");
            field = Field::IdPlural;
        } else if (keyword == "msgstr" || keyword.substr(0, 7) == "msgstr[") {
            if (field != Field::Id && field != Field::IdPlural && field != Field::Str)
                return fail(lineNo, "msgstr without a msgid before it");
            int index = -1;
            if (keyword != "msgstr") {
                std::string_view digits = keyword.substr(7);
                if (digits.size() < 2 || digits.back() != ']') return fail(lineNo, "a malformed msgstr[N]");
                digits.remove_suffix(1);
                index = 0;
                for (char c : digits) {
                    if (!std::isdigit(static_cast<unsigned char>(c)) || index > 10) return fail(lineNo, "a malformed msgstr[N]");
                    index = index * 10 + (c - '0');
                }
            }
            bool plural = !entry.idPlural.empty() || field == Field::IdPlural;
            if (plural && index < 0) return fail(lineNo, "a plural entry needs msgstr[0], msgstr[1]...");
            if (!plural && index >= 0) return fail(lineNo, "msgstr[N] in an entry without msgid_plural");
            if (index >= 0 && index != static_cast<int>(entry.strings.size()))
                return fail(lineNo, fmt::format("msgstr[{}] out of order", index));
            if (index < 0 && !entry.strings.empty()) return fail(lineNo, "a second msgstr");
            entry.strings.emplace_back();
            field = Field::Str;
            strIndex = index;
        } else {
            return fail(lineNo, fmt::format("unknown keyword '{}'", keyword));
        }
        if (!append(rest)) return fail(lineNo, "a malformed string (quotes or an unknown escape)");
        if (end == text.size()) break;
    }
    if (field == Field::Context || field == Field::Id || field == Field::IdPlural)
        return fail(entry.line ? entry.line : lineNo, "an entry without msgstr");
    if (haveEntry) finish();

    // The header (msgid "") tells the language and its plural rule.
    for (const Entry& e : entries) {
        if (!e.id.empty() || !e.context.empty()) continue;
        const std::string& header = e.strings.front();
        file.m_Language = HeaderField(header, "Language").value_or("");
        if (auto type = HeaderField(header, "Content-Type"); type) {
            std::string lower = *type;
            std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
            if (lower.find("charset=") != std::string::npos && lower.find("charset=utf-8") == std::string::npos)
                return fail(e.line, fmt::format("only UTF-8 is read (Content-Type: {})", *type));
        }
        if (auto forms = HeaderField(header, "Plural-Forms"); forms) {
            std::string why;
            auto rule = PluralRule::Parse(*forms, why);
            if (!rule) return fail(e.line, why);
            file.m_Plural = *rule;
        }
    }
    for (Entry& e : entries) {
        if (e.id.empty() && e.context.empty()) continue;
        if (!e.idPlural.empty() && static_cast<int>(e.strings.size()) != file.m_Plural.nplurals())
            return fail(e.line, fmt::format("{} plural forms where Plural-Forms says {}", e.strings.size(),
                                            file.m_Plural.nplurals()));
        std::string key = Key(e.context, e.id);
        if (file.m_Index.count(key)) return fail(e.line, fmt::format("msgid \"{}\" a second time", e.id));
        file.m_Index[key] = file.m_Entries.size();
        file.m_Entries.push_back(std::move(e));
    }
    return file;
}

const std::string* PoFile::Find(const std::string& id, const std::string& context) const {
    auto it = m_Index.find(Key(context, id));
    if (it == m_Index.end()) return nullptr;
    const Entry& e = m_Entries[it->second];
    if (e.fuzzy || e.strings.empty() || e.strings.front().empty()) return nullptr;
    return &e.strings.front();
}

const std::string* PoFile::FindPlural(const std::string& id, unsigned long n, const std::string& context) const {
    auto it = m_Index.find(Key(context, id));
    if (it == m_Index.end()) return nullptr;
    const Entry& e = m_Entries[it->second];
    if (e.fuzzy || e.idPlural.empty()) return nullptr;
    int form = m_Plural.FormFor(n);
    if (form >= static_cast<int>(e.strings.size()) || e.strings[form].empty()) return nullptr;
    return &e.strings[form];
}

std::vector<std::string> Placeholders(std::string_view text) {
    std::vector<std::string> out;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '{') {
            size_t close = text.find('}', i);
            if (close != std::string_view::npos) {
                out.emplace_back(text.substr(i, close - i + 1));
                i = close;
            }
        } else if (c == '<' && text.substr(i, 7) == "<sprite") {
            size_t close = text.find('>', i);
            if (close != std::string_view::npos) {
                out.emplace_back(text.substr(i, close - i + 1));
                i = close;
            }
        } else if (c == '%' && i + 1 < text.size()) {
            size_t j = i + 1;
            while (j < text.size() && std::string_view("-+ #0123456789.").find(text[j]) != std::string_view::npos) ++j;
            if (j < text.size() && std::string_view("sdiuf%").find(text[j]) != std::string_view::npos) {
                out.emplace_back(text.substr(i, j - i + 1));
                i = j;
            }
        }
    }
    return out;
}

} // namespace Kelvo
