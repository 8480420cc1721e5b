#pragma once
// The IP location service: one HTTP GET of an IP-lookup endpoint answering JSON
// ("ipAddress", "countryCode", "countryName", "region"), and the built-in table
// that maps a country to a world region. The table's order is its meaning: a
// code listed in several regions belongs to the first ("de" is "gdpr", not
// "europe"; "na" is "oceania", not "africa").
#include "services/IUserLocation.h"

#include "engine/http/HttpClient.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class Behaviour;
}

namespace Kelvo {

class IJsonService;

struct CountryInfoIP {
    std::string ipAddress;
    std::string countryCode;
    std::string countryName;
    std::string region;
};

class UserLocationIP final : public IUserLocation {
public:
    /// The default lookup endpoint; the services configuration may name another host.
    static constexpr const char* REQUEST_INFO_URL = "https://ipinfo.kelvo.invalid/json/";
    /// The game API's country endpoint; not asked.
    static constexpr const char* REQUEST_INFO_URL_2 = "https://api.kelvo.invalid/helper/get_country";
    static const char* const COUNTRY_REGION_DB;
    static constexpr std::size_t MAX_BODY_BYTES = 64 * 1024;

    /// One region: its name and its countries (code, name) as listed.
    using Region = std::pair<std::string, std::vector<std::pair<std::string, std::string>>>;

    explicit UserLocationIP(engine::Behaviour* host = nullptr, const IJsonService* json = nullptr,
                            std::string requestUrl = REQUEST_INFO_URL);
    ~UserLocationIP() override;

    void RequestInfo(std::function<void(bool)> callback) override;
    std::string GetAddressInfo() const override { return m_Info.ipAddress; }
    std::string GetCountryName() const override { return m_Info.countryName; }
    std::string GetCountryCode() const override { return m_Info.countryCode; }
    std::string GetRegion() const override;
    bool IsRegionGDPR() const override;
    bool IsHasInfo() const override { return m_IsHasInfo; }

    void SetRequestURL(std::string url) { m_RequestUrl = std::move(url); }
    const std::string& requestURL() const { return m_RequestUrl; }
    const std::vector<Region>& regionDB() const { return m_RegionDB; }
    /// The first region, in table order, listing the code (any case); empty when none does.
    std::string RegionOf(const std::string& countryCode) const;

    /// A location record from a lookup answer: a JSON object whose four fields,
    /// where present, are texts, with a non-empty "countryCode". Never throws.
    static std::optional<CountryInfoIP> ParseInfo(const std::string& body);

private:
    void OnAnswer(const engine::HttpResponse& response, const std::function<void(bool)>& cb);

    const IJsonService* m_Jsoner = nullptr; // kept for the services' shape; the table is read directly
    CountryInfoIP m_Info;
    bool m_IsHasInfo = false;
    std::vector<Region> m_RegionDB;
    std::string m_RequestUrl;
    std::unique_ptr<engine::HttpClient> m_Http;
    std::shared_ptr<bool> m_Alive = std::make_shared<bool>(true);
};

} // namespace Kelvo
