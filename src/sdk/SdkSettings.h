#pragma once
// How the SDK stand-ins behave: readiness, delays, consent, ids. Read once from
// sdk_settings.json in the data folder when it exists (members left out keep
// these defaults, a member of the wrong type keeps its default with a warning
// naming it); tests set them directly.
#include <functional>
#include <optional>
#include <string>

namespace Kelvo::Sdk {

struct SdkSettings {
    static constexpr const char* FILE_NAME = "sdk_settings.json";

    struct Firebase {
        /// "Available", or a failure such as "UnavailableMissing".
        std::string dependencyStatus = "Available";
        int initDelayMs = 150;
        std::string appId = "1:000000000000:android:0a1b2c3d4e5f6a7b";
    } firebase;
    struct Facebook {
        bool initSucceeds = true;
        int initDelayMs = 150;
        std::string appId = "000000000000000";
        std::string sdkVersion = "16.0.0";
    } facebook;
    struct Adjust {
        std::string sdkVersion = "4.38.0";
    } adjust;
    struct Consent {
        /// Before any update: "Unknown"; the update answers this status.
        std::string status = "NotRequired"; ///< Unknown, Required, NotRequired, Obtained
        bool formAvailable = false;
        std::string updateError; ///< non-empty: the update fails with this text
        std::string loadError;
        std::string showError;
        /// What the player picks in the form.
        bool playerGrants = true;
        int delayMs = 50;
    } consent;
    struct Review {
        std::string requestError;
        std::string launchError;
        int delayMs = 50;
    } review;
    struct AdvertisingId {
        std::string id = "38400000-8cf0-11bd-b23e-10b96e40000d";
        std::string error; ///< non-empty: reading the id throws this text
    } advertisingId;
    /// The ad SDK's consent dialog: whether consent applies, and how soon it says so.
    struct ConsentDialog {
        std::string state = "DoesNotApply"; ///< Unknown, Applies, DoesNotApply
        int initDelayMs = 0;
        /// false: the SDK never reports back (no network at the first start).
        bool initializes = true;
    } consentDialog;
    /// The simulated ad network and its pre-bid partner.
    struct Ads {
        double fillRate = 0.9;           ///< share of loads that get an ad
        double loadLatencySeconds = 1.0; ///< of the game's real time
        bool offline = false;            ///< no internet: every load fails, nothing counts as ready
        double revenueBanner = 0.0004;   ///< US dollars per impression
        double revenueInterstitial = 0.012;
        double revenueRewarded = 0.025;
        std::string networkName = "Kelvo Test Network";
        std::string countryCode = "US";
        std::string consentDialogState = "DoesNotApply"; ///< Unknown, Applies, DoesNotApply
        double interstitialSeconds = 5;  ///< until the close button comes
        double rewardedSeconds = 10;     ///< to watch for the reward
        double displayFailRate = 0;      ///< share of shows that fail to display
        /// With no player (headless): "watch" to the end, "close" at once, or
        /// "stay" on screen until closed by code.
        std::string headlessOutcome = "watch";
        double bannerRefreshSeconds = 30;
        double prebidFillRate = 0.5;     ///< share of pre-bid requests that win a bid
        unsigned seed = 0;               ///< 0: a new draw every run
        float screenDensity = 0;         ///< 0: the screen's height over 640
    } ads;

    /// The file in dataFolder, over the defaults; the defaults (logged) when it is
    /// missing or malformed. A test override, when set, wins over both.
    static SdkSettings Load(const std::string& dataFolder);
    /// Parsed from JSON text over the defaults; nothing when it is not a JSON object.
    static std::optional<SdkSettings> FromJsonText(const std::string& text);
    static void SetOverride(std::optional<SdkSettings> settings);
    /// Command-line changes to the ad network, applied over the file (not over a test override).
    static void SetAdsCommandLine(std::function<void(Ads&)> change);
};

} // namespace Kelvo::Sdk
