/*
 * Both calls wait the configured delay on the worker and answer on the main thread, with the
 * settings deciding between error and success. Neither call depends on the other: the token passed
 * to a launch is not looked at.
 */
#include "sdk/PlayReview.h"

#include "sdk/SdkWorker.h"

#include "engine/core/Log.h"

namespace Kelvo::Sdk {

PlayReview::PlayReview(const SdkSettings::Review& settings, SdkWorker& worker) : m_Settings(settings), m_Worker(worker) {}

void PlayReview::RequestReviewFlow(
    std::function<void(std::optional<std::string>, std::optional<ReviewInfo>)> onDone) {
    m_Worker.AfterOnMain(m_Settings.delayMs, [this, cb = std::move(onDone)] {
        if (!cb) return;
        if (!m_Settings.requestError.empty()) cb(m_Settings.requestError, std::nullopt);
        else cb(std::nullopt, ReviewInfo{"review-token"});
    });
}

void PlayReview::LaunchReviewFlow(const ReviewInfo&, std::function<void(std::optional<std::string>)> onDone) {
    m_Worker.AfterOnMain(m_Settings.delayMs, [this, cb = std::move(onDone)] {
        std::optional<std::string> error;
        if (!m_Settings.launchError.empty()) error = m_Settings.launchError;
        else {
            // Counted even when the callback is null, but not when the settings give a launch
            // error.
            ++m_Launches;
            engine::Log::Info("Review flow shown");
        }
        if (cb) cb(error);
    });
}

} // namespace Kelvo::Sdk
