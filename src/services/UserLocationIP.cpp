#include "services/UserLocationIP.h"

#include "engine/core/JsonReader.h"

#include "services/ServiceUrl.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>

namespace Kelvo {

// Lower-case codes to lower-case English names, region by region, in the order
// lookups try them. Keep it as written: the order decides shared codes.
const char* const UserLocationIP::COUNTRY_REGION_DB = R"JSON(
{
  "gdpr": {
    "ch": "switzerland", "ee": "estonia", "cz": "czech republic", "at": "austria", "ie": "ireland",
    "gr": "greece", "nl": "netherlands", "pt": "portugal", "lv": "latvia", "lt": "lithuania",
    "lu": "luxembourg", "es": "spain", "it": "italy", "ro": "romania", "pl": "poland", "be": "belgium",
    "fr": "france", "bg": "bulgaria", "dk": "denmark", "hr": "croatia", "de": "germany",
    "hu": "hungary", "fi": "finland", "cy": "cyprus", "sk": "slovakia", "mt": "malta", "si": "slovenia",
    "se": "sweden", "gb": "united kingdom"
  },
  "europe": {
    "va": "vatican city", "ch": "switzerland", "ad": "andorra", "ee": "estonia", "is": "iceland",
    "am": "armenia", "al": "albania", "cz": "czech republic", "ge": "georgia", "at": "austria",
    "ie": "ireland", "gi": "gibraltar", "gr": "greece", "nl": "netherlands", "pt": "portugal",
    "no": "norway", "lv": "latvia", "lt": "lithuania", "lu": "luxembourg", "es": "spain", "it": "italy",
    "ro": "romania", "pl": "poland", "be": "belgium", "fr": "france", "bg": "bulgaria", "dk": "denmark",
    "hr": "croatia", "de": "germany", "hu": "hungary", "ba": "bosnia and herzegovina", "fi": "finland",
    "by": "belarus", "fo": "faroe islands", "mc": "monaco", "cy": "cyprus", "mk": "north macedonia",
    "sk": "slovakia", "mt": "malta", "si": "slovenia", "sm": "san marino", "se": "sweden",
    "gb": "united kingdom"
  },
  "oceania": {
    "ck": "cook islands", "pw": "palau", "tv": "tuvalu", "na": "namibia", "ki": "kiribati",
    "mh": "marshall islands", "nu": "niue", "to": "tonga", "nz": "new zealand", "au": "australia",
    "vu": "vanuatu", "sb": "solomon islands", "ws": "samoa", "fj": "fiji", "fm": "micronesia"
  },
  "africa": {
    "gw": "guinea-bissau", "zm": "zambia", "ci": "ivory coast", "eh": "western sahara",
    "gq": "equatorial guinea", "eg": "egypt", "cg": "republic of the congo",
    "cf": "central african republic", "ao": "angola", "ga": "gabon", "et": "ethiopia", "gn": "guinea",
    "gm": "gambia", "zw": "zimbabwe", "cv": "cape verde", "gh": "ghana", "rw": "rwanda",
    "tz": "tanzania", "cm": "cameroon", "na": "namibia", "ne": "niger", "ng": "nigeria",
    "tn": "tunisia", "lr": "liberia", "ls": "lesotho", "tg": "togo", "td": "chad", "er": "eritrea",
    "ly": "libya", "bf": "burkina faso", "dj": "djibouti", "sl": "sierra leone", "bi": "burundi",
    "bj": "benin", "za": "south africa", "bw": "botswana", "dz": "algeria", "sz": "eswatini",
    "mg": "madagascar", "ma": "morocco", "ke": "kenya", "ml": "mali", "km": "comoros",
    "st": "sao tome and principe", "mu": "mauritius", "mw": "malawi", "so": "somalia", "sn": "senegal",
    "mr": "mauritania", "sc": "seychelles", "ug": "uganda", "sd": "sudan", "mz": "mozambique"
  },
  "asia": {
    "mn": "mongolia", "cn": "china", "af": "afghanistan", "am": "armenia", "vn": "vietnam",
    "ge": "georgia", "in": "india", "az": "azerbaijan", "id": "indonesia", "ru": "russia", "la": "laos",
    "tw": "taiwan", "tr": "turkey", "lk": "sri lanka", "tm": "turkmenistan", "tj": "tajikistan",
    "pg": "papua new guinea", "th": "thailand", "np": "nepal", "pk": "pakistan", "ph": "philippines",
    "bd": "bangladesh", "ua": "ukraine", "bn": "brunei", "jp": "japan", "bt": "bhutan",
    "hk": "hong kong", "kg": "kyrgyzstan", "uz": "uzbekistan", "mm": "myanmar", "sg": "singapore",
    "mo": "macau", "kh": "cambodia", "kr": "south korea", "mv": "maldives", "kz": "kazakhstan",
    "my": "malaysia"
  },
  "north america": {
    "gt": "guatemala", "ag": "antigua and barbuda", "vg": "british virgin islands", "ai": "anguilla",
    "vi": "united states virgin islands", "ca": "canada", "gd": "grenada", "aw": "aruba",
    "cr": "costa rica", "cu": "cuba", "pr": "puerto rico", "ni": "nicaragua",
    "tt": "trinidad and tobago", "gp": "guadeloupe", "pa": "panama", "do": "dominican republic",
    "dm": "dominica", "bb": "barbados", "ht": "haiti", "jm": "jamaica", "hn": "honduras",
    "bs": "bahamas", "bz": "belize", "sx": "sint maarten", "sv": "el salvador", "us": "united states",
    "mq": "martinique", "ms": "montserrat", "ky": "cayman islands", "mx": "mexico"
  },
  "south america": {
    "gd": "grenada", "py": "paraguay", "co": "colombia", "ve": "venezuela", "cl": "chile",
    "sr": "suriname", "bo": "bolivia", "ec": "ecuador", "gf": "french guiana", "ar": "argentina",
    "gy": "guyana", "br": "brazil", "pe": "peru", "uy": "uruguay", "fk": "falkland islands"
  },
  "middle east": {
    "om": "oman", "lb": "lebanon", "iq": "iraq", "ye": "yemen", "ir": "iran", "bh": "bahrain",
    "sy": "syria", "qa": "qatar", "jo": "jordan", "kw": "kuwait", "il": "israel",
    "ae": "united arab emirates", "sa": "saudi arabia"
  }
})JSON";

UserLocationIP::UserLocationIP(engine::Behaviour*, const IJsonService* json, std::string requestUrl)
    : m_Jsoner(json), m_RequestUrl(std::move(requestUrl)) {
    // Ordered: a plain map would sort "europe" before "gdpr" and change answers.
    engine::JsonResult<nlohmann::ordered_json> root = engine::ParseJson(COUNTRY_REGION_DB);
    if (!root || !root.value->is_object()) {
        engine::Log::Error("The region table is not a JSON object; no region is known");
        return;
    }
    for (const auto& [region, countries] : root.value->items()) {
        Region r{region, {}};
        if (countries.is_object())
            for (const auto& [code, name] : countries.items()) {
                std::string country;
                const auto& value = name; // clang 14 cannot capture a structured binding
                if (auto error = engine::TryReadJson([&] { engine::ReadJson(value, country); }))
                    engine::Log::Error("The region table: " + error->Within(code).Within(region).Message());
                r.second.emplace_back(code, std::move(country));
            }
        m_RegionDB.push_back(std::move(r));
    }
}

UserLocationIP::~UserLocationIP() { *m_Alive = false; }

std::string UserLocationIP::RegionOf(const std::string& countryCode) const {
    if (countryCode.empty()) return {};
    std::string code = countryCode;
    std::transform(code.begin(), code.end(), code.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const auto& [region, countries] : m_RegionDB)
        for (const auto& entry : countries)
            if (entry.first == code) return region;
    return {};
}

std::string UserLocationIP::GetRegion() const { return RegionOf(m_Info.countryCode); }

bool UserLocationIP::IsRegionGDPR() const { return engine::Application::isEditor || GetRegion() == "gdpr"; }

std::optional<CountryInfoIP> UserLocationIP::ParseInfo(const std::string& body) {
    engine::JsonResult<nlohmann::ordered_json> j = engine::ParseJson(body);
    if (!j || !j.value->is_object()) return std::nullopt;
    CountryInfoIP info;
    const std::pair<const char*, std::string*> fields[] = {{"ipAddress", &info.ipAddress},
                                                           {"countryCode", &info.countryCode},
                                                           {"countryName", &info.countryName},
                                                           {"region", &info.region}};
    // null stands for an answer the service does not know; any other kind refuses the answer.
    const engine::JsonObject answer(*j.value);
    for (const auto& [name, out] : fields) {
        const char* member = name;
        std::optional<std::string> value;
        if (engine::TryReadJson([&] { answer.Optional(member, value); })) return std::nullopt;
        if (value) *out = std::move(*value);
    }
    if (info.countryCode.empty()) return std::nullopt;
    return info;
}

void UserLocationIP::RequestInfo(std::function<void(bool)> callback) {
    if (!ServiceUrl::IsAllowed(m_RequestUrl)) {
        engine::Log::Warning("Error get location info: refused address (https, or http to this machine only): " +
                             ServiceUrl::ForLog(m_RequestUrl));
        if (callback) callback(false);
        return;
    }
    if (!m_Http) m_Http = std::make_unique<engine::HttpClient>();
    engine::HttpOptions options;
    options.connectTimeoutMs = 5000;
    options.totalTimeoutMs = 10000;
    options.maxBodyBytes = MAX_BODY_BYTES;
    std::weak_ptr<bool> alive = m_Alive;
    m_Http->Get(
        m_RequestUrl,
        [this, alive, cb = std::move(callback)](const engine::HttpResponse& response) {
            if (auto a = alive.lock(); a && *a) OnAnswer(response, cb);
        },
        options);
}

void UserLocationIP::OnAnswer(const engine::HttpResponse& response, const std::function<void(bool)>& cb) {
    if (!response.IsSuccess()) {
        engine::Log::Warning("Error get location info: " + ServiceUrl::ForLog(response.ErrorText()));
        if (cb) cb(false);
        return;
    }
    engine::Log::Info(ServiceUrl::ForLog(response.body));
    auto info = ParseInfo(response.body);
    if (!info) {
        // The record stays as it was.
        engine::Log::Warning("Location info is not a location: " + ServiceUrl::ForLog(response.body, 80));
        if (cb) cb(false);
        return;
    }
    m_Info = std::move(*info);
    m_IsHasInfo = true;
    if (cb) cb(true);
}

} // namespace Kelvo
