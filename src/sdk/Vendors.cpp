#include "sdk/Vendors.h"

#include <filesystem>

namespace Kelvo::Sdk {
namespace {
std::string Output(const std::string& folder, const char* file) {
    if (folder.empty()) return {};
    return (std::filesystem::path(folder) / Vendors::OUTPUT_FOLDER / file).string();
}
} // namespace

Vendors::Vendors(const SdkSettings& s, const std::string& folder)
    : settings(s), m_Worker(std::make_unique<SdkWorker>()),
      firebase(s.firebase, *m_Worker, Output(folder, FirebaseAnalytics::FILE_NAME)),
      facebook(s.facebook, *m_Worker, Output(folder, FacebookSdk::FILE_NAME)),
      adjust(s.adjust, Output(folder, AdjustSdk::FILE_NAME)), consent(s.consent, *m_Worker),
      review(s.review, *m_Worker), advertisingId(s.advertisingId), max(s.ads, *m_Worker),
      amazon(s.ads, *m_Worker) {}

Vendors::~Vendors() { m_Worker.reset(); }

} // namespace Kelvo::Sdk
