#pragma once
// Stand-in for the in-app review SDK: a review flow is requested (giving a token)
// and launched with it. Answers come on the main thread.
#include "sdk/SdkSettings.h"

#include <functional>
#include <optional>
#include <string>

namespace Kelvo::Sdk {

class SdkWorker;

struct ReviewInfo {
    std::string token;
};

class PlayReview {
public:
    PlayReview(const SdkSettings::Review& settings, SdkWorker& worker);
    /// error (a name such as "PlayStoreNotFound") or the token.
    void RequestReviewFlow(std::function<void(std::optional<std::string> error, std::optional<ReviewInfo>)> onDone);
    void LaunchReviewFlow(const ReviewInfo& info, std::function<void(std::optional<std::string> error)> onDone);
    int launches() const { return m_Launches; }

private:
    SdkSettings::Review m_Settings;
    SdkWorker& m_Worker;
    int m_Launches = 0;
};

} // namespace Kelvo::Sdk
