#include "engine/ui/Theme.h"

#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <set>
#include <vector>

namespace engine {

using Json = nlohmann::ordered_json;

/// A member of an object, or null when it is absent (or j is no object).
const Json& Member(const Json& j, const char* name) {
    static const Json NONE;
    if (!j.is_object()) return NONE;
    auto it = j.find(name);
    return it != j.end() ? *it : NONE;
}

struct ThemeLoader {
    const UiTheme& theme;
    const Json& styles;
    const std::string& path;

    /// A plain value of a style's member through the strict reader; a value of the
    /// wrong kind keeps the default and says where it is.
    template <class V> V Value(const Json& v, V fallback, const std::string& where, bool report) const {
        if (v.is_null()) return fallback;
        V out = fallback;
        if (auto error = TryReadJson([&] { ReadJson(v, out); })) {
            if (report) Log::Errorf("UI theme {}: {}; the default is kept", path, error->Within(where).Message());
            return fallback;
        }
        return out;
    }

    Color ColorOf(const Json& v, Color fallback) const {
        if (!v.is_string()) return fallback;
        std::string s = v.get<std::string>();
        if (!s.empty() && s[0] == '@') {
            // "@name" or "@name/AA" (the palette colour with another opacity)
            std::string name = s.substr(1), alpha;
            if (auto slash = name.find('/'); slash != std::string::npos) {
                alpha = name.substr(slash + 1);
                name = name.substr(0, slash);
            }
            Color c = theme.Palette(name);
            if (!alpha.empty()) {
                char* end = nullptr;
                const long a = std::strtol(alpha.c_str(), &end, 16);
                if (end && *end == '\0' && a >= 0 && a <= 255) c.a = static_cast<float>(a) / 255.f;
            }
            return c;
        }
        return Color::FromHex(s.c_str());
    }
    /// A number, or the name of one in `names` (a radius or font size of the theme's own).
    float Number(const Json& v, float fallback, const std::string& where, bool report,
                 const std::map<std::string, float>* names = nullptr) const {
        if (v.is_string() && names) {
            if (auto it = names->find(v.get<std::string>()); it != names->end()) return it->second;
            if (report)
                Log::Errorf("UI theme {}: {} '{}' names no value of the theme; the default is kept", path, where,
                            v.get<std::string>());
            return fallback;
        }
        return Value(v, fallback, where, report);
    }
    UiLook Look(const Json& j, UiLook base) const {
        if (!j.is_object()) return base;
        base.fill = ColorOf(Member(j, "fill"), base.fill);
        base.lip = ColorOf(Member(j, "lip"), base.lip);
        base.outline = ColorOf(Member(j, "outline"), base.outline);
        base.text = ColorOf(Member(j, "text"), base.text);
        return base;
    }
    /// The style's own members over those of its "base" chain. A base already on
    /// the chain (a loop, reported by CheckStyles) ends it there.
    Json Flatten(const std::string& name, std::set<std::string> chain = {}) const {
        auto it = styles.find(name);
        if (it == styles.end() || !it->is_object() || !chain.insert(name).second) return Json::object();
        Json out = Json::object();
        if (auto base = it->find("base"); base != it->end() && base->is_string())
            out = Flatten(base->get<std::string>(), chain);
        for (auto& [k, v] : it->items()) {
            if (k == "base") continue;
            if (v.is_object() && out.contains(k) && out[k].is_object()) out[k].update(v);
            else out[k] = v;
        }
        return out;
    }
    /// Why the value of a colour member does not read as one, or empty when it does.
    std::string ColorProblem(const Json& v) const {
        if (!v.is_string()) return v.dump() + " is not a colour; ignored";
        const std::string s = v.get<std::string>();
        if (!s.empty() && s[0] == '@') {
            std::string name = s.substr(1);
            if (auto slash = name.find('/'); slash != std::string::npos) {
                const std::string alpha = name.substr(slash + 1);
                name = name.substr(0, slash);
                if (!IsHexDigits(alpha, 1, 2)) return "'" + s + "' has no opacity AA (00 to FF) after the '/'; the palette's is kept";
            }
            if (!theme.palette.count(name)) return "'" + s + "' names no palette colour; drawn magenta";
            return {};
        }
        if (!IsHexColor(s)) return "'" + s + "' is not a colour (#RRGGBB, #RRGGBBAA or @palette); drawn white";
        return {};
    }
    static bool IsHexDigits(const std::string& s, size_t least, size_t most) {
        if (s.size() < least || s.size() > most) return false;
        for (char c : s)
            if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
        return true;
    }
    static bool IsHexColor(const std::string& s) {
        const std::string digits = !s.empty() && s[0] == '#' ? s.substr(1) : s;
        return (digits.size() == 6 || digits.size() == 8) && IsHexDigits(digits, 6, 8);
    }

    /// One log line per broken entry of the styles: a base that is the style
    /// itself, no style or not a name, a loop of bases (once per loop), and a
    /// colour that does not read.
    void CheckStyles(const std::string& path) const {
        auto baseOf = [&](const std::string& name) -> const Json* {
            auto it = styles.find(name);
            if (it == styles.end() || !it->is_object()) return nullptr;
            auto base = it->find("base");
            return base != it->end() ? &*base : nullptr;
        };
        std::set<std::set<std::string>> loops;
        for (auto entry = styles.begin(); entry != styles.end(); ++entry) {
            const std::string& name = entry.key();
            const Json& style = entry.value();
            if (!style.is_object()) continue;
            if (const Json* base = baseOf(name)) {
                if (!base->is_string())
                    Log::Errorf("UI theme {}: style {}: base is a {}, not a style name; ignored", path, name,
                                base->type_name());
                else if (base->get<std::string>() == name)
                    Log::Errorf("UI theme {}: style {} names itself as its base; ignored", path, name);
                else if (!styles.contains(base->get<std::string>()))
                    Log::Errorf("UI theme {}: style {}: base {} is no style; ignored", path, name,
                                base->get<std::string>());
            }
            // Walk the chain; coming back to a style on it is a loop (a style that
            // is its own base was said above).
            std::vector<std::string> chain{name};
            for (const Json* base = baseOf(name); base && base->is_string() && styles.contains(base->get<std::string>());
                 base = baseOf(chain.back())) {
                const std::string next = base->get<std::string>();
                if (next == chain.back()) break;
                if (auto seen = std::find(chain.begin(), chain.end(), next); seen != chain.end()) {
                    std::set<std::string> members(seen, chain.end());
                    if (loops.insert(members).second) {
                        std::string around;
                        for (auto at = seen; at != chain.end(); ++at) around += *at + " -> ";
                        Log::Errorf("UI theme {}: styles {}{} name each other as bases in a loop; the loop is cut "
                                    "where it comes back",
                                    path, around, next);
                    }
                    break;
                }
                chain.push_back(next);
            }
            auto checkColors = [&](const Json& look, const std::string& prefix,
                                   std::initializer_list<const char*> members) {
                if (!look.is_object()) return;
                for (const char* member : members)
                    if (auto v = look.find(member); v != look.end())
                        if (std::string problem = ColorProblem(*v); !problem.empty())
                            Log::Errorf("UI theme {}: style {} {}{}: {}", path, name, prefix, member, problem);
            };
            checkColors(style, "", {"fill", "lip", "outline", "text", "textShadow"});
            checkColors(Member(style, "pressed"), "pressed.", {"fill", "lip", "outline", "text"});
            checkColors(Member(style, "disabled"), "disabled.", {"fill", "lip", "outline", "text"});
            checkColors(Member(style, "shadow"), "shadow.", {"color"});
            // The style's own values, once: a style that inherits them is silent about them.
            BuildFrom(style, name, true);
        }
    }

    UiStyle Build(const std::string& name) const { return BuildFrom(Flatten(name), name, false); }

    /// The style from its members; with report, a value of the wrong kind is said.
    UiStyle BuildFrom(const Json& j, const std::string& name, bool report) const {
        UiStyle s;
        s.name = name;
        const std::string at = "styles." + name + ".";
        const std::string shape = Value<std::string>(Member(j, "shape"), "roundRect", at + "shape", report);
        s.shape = shape == "circle" ? ImageShape::Circle : shape == "rect" ? ImageShape::Rect : ImageShape::RoundRect;
        s.radius = Number(Member(j, "radius"), 0, at + "radius", report, &theme.radii);
        s.lipHeight = Number(Member(j, "lipHeight"), 0, at + "lipHeight", report);
        s.outlineWidth = Number(Member(j, "outlineWidth"), 0, at + "outlineWidth", report);
        s.gloss = Number(Member(j, "gloss"), 0, at + "gloss", report);
        s.fontSize = Number(Member(j, "fontSize"), 48, at + "fontSize", report, &theme.fontSizes);
        s.bold = Value(Member(j, "bold"), true, at + "bold", report);
        s.textShadow = ColorOf(Member(j, "textShadow"), Color::Clear());
        s.textOnOwnFace = j.contains("fill") && j.contains("text");
        s.textOn = Value(Member(j, "on"), s.textOn, at + "on", report);
        s.normal = Look(j, UiLook{});
        // Pressed and disabled start from normal, so a style names only what changes.
        s.pressed = Look(Member(j, "pressed"), s.normal);
        s.disabled = Look(Member(j, "disabled"), s.normal);
        if (const Json& sh = Member(j, "shadow"); sh.is_object()) {
            s.shadow.color = ColorOf(Member(sh, "color"), Color::Clear());
            s.shadow.blur = Number(Member(sh, "blur"), 0, at + "shadow.blur", report);
            const std::vector<float> offset =
                Value(Member(sh, "offset"), std::vector<float>{}, at + "shadow.offset", report);
            if (offset.size() == 2) s.shadow.offset = {offset[0], offset[1]};
            else if (!offset.empty() && report)
                Log::Errorf("UI theme {}: {}shadow.offset should hold two numbers; ignored", path, at);
        }
        return s;
    }
};

namespace {
UiTheme& Mutable() {
    static UiTheme theme;
    return theme;
}
bool g_Loaded = false;
uint64_t g_Version = 0;
std::string g_Skin;
} // namespace

void UiTheme::SetSkin(const std::string& skin) {
    if (skin == g_Skin) return;
    g_Skin = skin;
    ++g_Version;
}

const std::string& UiTheme::skin() { return g_Skin; }

const UiTheme& UiTheme::Current() {
    if (!g_Loaded) Load();
    return Mutable();
}

uint64_t UiTheme::version() { return g_Version; }

void UiTheme::Load(const std::string& path) {
    g_Loaded = true;
    ++g_Version;
    UiTheme fresh;
    std::string error;
    auto json = Resources::LoadJson(path, error);
    if (json && !json->is_object()) error = std::string("is ") + json->type_name() + ", not an object";
    if (!json || !json->is_object()) {
        Log::Errorf("UI theme {} {}; widgets keep plain colours", path, error);
        Mutable() = std::move(fresh);
        return;
    }
    try {
        std::string ignored;
        for (const char* member : {"palette", "fontSizes", "radii", "styles"})
            if (auto it = json->find(member); it != json->end() && !it->is_object())
                ignored += std::string(ignored.empty() ? "" : ", ") + member;
        if (!ignored.empty())
            Log::Errorf("UI theme {}: {} not an object; ignored, those looks stay plain", path, ignored);
        Read(*json, fresh, path);
    } catch (const std::exception& e) {
        // A member of a shape no reader above expects: the whole file is set aside.
        Log::Errorf("UI theme {} could not be read ({}); widgets keep plain colours", path, e.what());
        fresh = UiTheme();
    }
    Mutable() = std::move(fresh);
}

void UiTheme::Read(const nlohmann::ordered_json& j, UiTheme& fresh, const std::string& path) {
    if (const Json& p = Member(j, "palette"); p.is_object())
        for (auto& [k, v] : p.items()) {
            if (!v.is_string() || !ThemeLoader::IsHexColor(v.get<std::string>())) {
                Log::Errorf("UI theme {}: palette {}: {} is not a colour (#RRGGBB or #RRGGBBAA); drawn {}", path, k,
                            v.dump(), v.is_string() ? "white" : "magenta");
                if (!v.is_string()) continue;
            }
            fresh.palette[k] = Color::FromHex(v.get<std::string>().c_str());
        }
    const Json& styles = Member(j, "styles");
    ThemeLoader loader{fresh, styles, path};
    // A size of the wrong kind is left out, so a style naming it keeps its default.
    auto readSizes = [&](const char* member, std::map<std::string, float>& out) {
        if (const Json& sizes = Member(j, member); sizes.is_object())
            for (auto& [k, v] : sizes.items())
                if (float size = loader.Value(v, std::numeric_limits<float>::quiet_NaN(), std::string(member) + "." + k, true);
                    !std::isnan(size))
                    out[k] = size;
    };
    readSizes("fontSizes", fresh.fontSizes);
    readSizes("radii", fresh.radii);
    if (const Json& share = Member(Member(j, "textFit"), "shrinkBeforeWrap"); !share.is_null())
        fresh.textShrinkBeforeWrap =
            std::clamp(loader.Value(share, fresh.textShrinkBeforeWrap, "textFit.shrinkBeforeWrap", true), 0.3f, 1.f);
    if (styles.is_object()) {
        loader.CheckStyles(path);
        for (auto& [k, v] : styles.items()) fresh.m_Styles[k] = loader.Build(k);
    }
    fresh.KeepTextReadable();
}

Color UiTheme::Palette(const std::string& name) const {
    auto it = palette.find(name);
    return it != palette.end() ? it->second : Color{1, 0, 1, 1};
}

float UiTheme::FontSize(const std::string& name) const {
    auto it = fontSizes.find(name);
    return it != fontSizes.end() ? it->second : 48.f;
}

float UiTheme::Radius(const std::string& name) const {
    auto it = radii.find(name);
    return it != radii.end() ? it->second : 0.f;
}

const UiStyle& UiTheme::Style(const std::string& name) const {
    if (!g_Skin.empty())
        if (auto it = m_Styles.find(g_Skin + "/" + name); it != m_Styles.end()) return it->second;
    if (auto it = m_Styles.find(name); it != m_Styles.end()) return it->second;
    auto [it, added] = m_Missing.try_emplace(name);
    if (added) {
        it->second.name = name;
        Log::Warningf("UI theme has no style {}", name);
    }
    return it->second;
}

} // namespace engine
