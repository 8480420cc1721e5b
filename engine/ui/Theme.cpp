#include "engine/ui/Theme.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <set>
#include <vector>

namespace engine {

using Json = nlohmann::ordered_json;

struct ThemeLoader {
    const UiTheme& theme;
    const Json& styles;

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
    float Number(const Json& v, float fallback, const std::map<std::string, float>* names = nullptr) const {
        if (v.is_number()) return v.get<float>();
        if (v.is_string() && names)
            if (auto it = names->find(v.get<std::string>()); it != names->end()) return it->second;
        return fallback;
    }
    UiLook Look(const Json& j, UiLook base) const {
        if (!j.is_object()) return base;
        base.fill = ColorOf(j.value("fill", Json()), base.fill);
        base.lip = ColorOf(j.value("lip", Json()), base.lip);
        base.outline = ColorOf(j.value("outline", Json()), base.outline);
        base.text = ColorOf(j.value("text", Json()), base.text);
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
            checkColors(style.value("pressed", Json()), "pressed.", {"fill", "lip", "outline", "text"});
            checkColors(style.value("disabled", Json()), "disabled.", {"fill", "lip", "outline", "text"});
            checkColors(style.value("shadow", Json()), "shadow.", {"color"});
        }
    }

    UiStyle Build(const std::string& name) const {
        Json j = Flatten(name);
        UiStyle s;
        s.name = name;
        const Json shapeName = j.value("shape", Json());
        const std::string shape = shapeName.is_string() ? shapeName.get<std::string>() : "roundRect";
        s.shape = shape == "circle" ? ImageShape::Circle : shape == "rect" ? ImageShape::Rect : ImageShape::RoundRect;
        s.radius = Number(j.value("radius", Json()), 0, &theme.radii);
        s.lipHeight = Number(j.value("lipHeight", Json()), 0);
        s.outlineWidth = Number(j.value("outlineWidth", Json()), 0);
        s.gloss = Number(j.value("gloss", Json()), 0);
        s.fontSize = Number(j.value("fontSize", Json()), 48, &theme.fontSizes);
        const Json bold = j.value("bold", Json());
        s.bold = bold.is_boolean() ? bold.get<bool>() : true;
        s.textShadow = ColorOf(j.value("textShadow", Json()), Color::Clear());
        s.textOnOwnFace = j.contains("fill") && j.contains("text");
        if (const Json on = j.value("on", Json()); on.is_string()) s.textOn = on.get<std::string>();
        s.normal = Look(j, UiLook{});
        // Pressed and disabled start from normal, so a style names only what changes.
        s.pressed = Look(j.value("pressed", Json()), s.normal);
        s.disabled = Look(j.value("disabled", Json()), s.normal);
        if (const Json& sh = j.value("shadow", Json()); sh.is_object()) {
            s.shadow.color = ColorOf(sh.value("color", Json()), Color::Clear());
            s.shadow.blur = Number(sh.value("blur", Json()), 0);
            if (auto off = sh.value("offset", Json()); off.is_array() && off.size() == 2 && off[0].is_number() &&
                                                       off[1].is_number())
                s.shadow.offset = {off[0].get<float>(), off[1].get<float>()};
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
    if (auto p = j.value("palette", Json()); p.is_object())
        for (auto& [k, v] : p.items()) {
            if (!v.is_string() || !ThemeLoader::IsHexColor(v.get<std::string>())) {
                Log::Errorf("UI theme {}: palette {}: {} is not a colour (#RRGGBB or #RRGGBBAA); drawn {}", path, k,
                            v.dump(), v.is_string() ? "white" : "magenta");
                if (!v.is_string()) continue;
            }
            fresh.palette[k] = Color::FromHex(v.get<std::string>().c_str());
        }
    if (auto f = j.value("fontSizes", Json()); f.is_object())
        for (auto& [k, v] : f.items())
            if (v.is_number()) fresh.fontSizes[k] = v.get<float>();
    if (auto r = j.value("radii", Json()); r.is_object())
        for (auto& [k, v] : r.items())
            if (v.is_number()) fresh.radii[k] = v.get<float>();
    if (auto fit = j.value("textFit", Json()); fit.is_object())
        if (auto share = fit.value("shrinkBeforeWrap", Json()); share.is_number())
            fresh.textShrinkBeforeWrap = std::clamp(share.get<float>(), 0.3f, 1.f);
    Json styles = j.value("styles", Json::object());
    ThemeLoader loader{fresh, styles};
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
