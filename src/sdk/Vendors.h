#pragma once
// Every outside SDK the services call, as one set of stand-ins sharing one
// worker thread and the settings they were made with. The analytics ones write
// to analytics/ in the data folder.
#include "sdk/AdjustSdk.h"
#include "sdk/AdvertisingIdClient.h"
#include "sdk/AmazonAds.h"
#include "sdk/FacebookSdk.h"
#include "sdk/FirebaseAnalytics.h"
#include "sdk/MailComposer.h"
#include "sdk/MaxSdk.h"
#include "sdk/PlayReview.h"
#include "sdk/SdkSettings.h"
#include "sdk/SdkWorker.h"
#include "sdk/UserMessaging.h"

#include <memory>
#include <string>

namespace Kelvo::Sdk {

class Vendors {
public:
    static constexpr const char* OUTPUT_FOLDER = "analytics";

    /// Output under dataFolder/analytics; none when dataFolder is empty.
    Vendors(const SdkSettings& settings, const std::string& dataFolder);
    /// Stops the worker first, so no answer reaches a stand-in that is gone.
    ~Vendors();

    const SdkSettings settings;

private:
    std::unique_ptr<SdkWorker> m_Worker;

public:
    FirebaseAnalytics firebase;
    FacebookSdk facebook;
    AdjustSdk adjust;
    UserMessaging consent;
    PlayReview review;
    AdvertisingIdClient advertisingId;
    MailComposer mail;
    MaxSdk max;
    AmazonAds amazon;
};

} // namespace Kelvo::Sdk
