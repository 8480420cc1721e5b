/*
 * Turns attribution calls into JSON records handed to one JsonlFile. Start records the
 * configuration and sets the flag that the three tracking methods test. Until then each of them
 * logs a warning and discards its data instead of queuing it for later.
 */
#include "sdk/AdjustSdk.h"

#include "core/Secrets.h"
#include "engine/core/Log.h"

namespace Kelvo::Sdk {
namespace {
// Indexed by the enum's value, so the names must stay in the order of AdjustLogLevel: Info is 2
// and gives "Info".
const char* LevelName(AdjustLogLevel l) {
    static constexpr const char* NAMES[] = {"Verbose", "Debug", "Info", "Warn", "Error", "Assert", "Suppress"};
    return NAMES[static_cast<int>(l)];
}
} // namespace

AdjustSdk::AdjustSdk(const SdkSettings::Adjust& settings, std::string path)
    : m_Settings(settings), m_File(std::move(path)) {}

void AdjustSdk::Start(const AdjustConfig& c) {
    // Opens the gate for the tracking methods. A further call is not blocked and writes another
    // start record.
    m_Started = true;
    // The app token is a credential: the file keeps only its tail.
    m_File.Write({{"start",
                   {{"appToken", Secrets::Mask(c.appToken)},
                    {"environment", c.environment == AdjustEnvironment::Sandbox ? "Sandbox" : "Production"},
                    {"allowSuppressLogLevel", c.allowSuppressLogLevel},
                    {"preinstallTracking", c.preinstallTracking},
                    {"logLevel", LevelName(c.logLevel)},
                    {"sendInBackground", c.sendInBackground},
                    {"eventBuffering", c.eventBuffering},
                    {"launchDeferredDeeplink", c.launchDeferredDeeplink}}}});
}

void AdjustSdk::TrackThirdPartySharing(bool enabled) {
    if (!m_Started) {
        engine::Log::Warning("Adjust: sharing setting before start is dropped");
        return;
    }
    m_File.Write({{"thirdPartySharing", enabled}});
}

void AdjustSdk::TrackEvent(const AdjustEvent& e) {
    if (!m_Started) {
        engine::Log::Warningf("Adjust: event {} before start is dropped", e.token);
        return;
    }
    nlohmann::ordered_json line{{"event", e.token}};
    // Without SetRevenue the record holds just the token; an amount of 0 that was set is still
    // written with its currency.
    if (e.revenue) {
        line["revenue"] = *e.revenue;
        line["currency"] = e.currency;
    }
    m_File.Write(line);
}

void AdjustSdk::TrackAdRevenue(const AdjustAdRevenue& r) {
    if (!m_Started) {
        engine::Log::Warning("Adjust: ad revenue before start is dropped");
        return;
    }
    m_File.Write({{"adRevenue",
                   {{"source", r.source},
                    {"revenue", r.revenue},
                    {"currency", r.currency},
                    {"network", r.adRevenueNetwork},
                    {"unit", r.adRevenueUnit},
                    {"placement", r.adRevenuePlacement}}}});
}

} // namespace Kelvo::Sdk
