#pragma once
// How the SDK stand-ins behave: readiness, delays, consent, ids. Read from
// sdk_settings.json in the data folder when it exists (members left out keep
// these defaults); tests set them directly.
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

    /// The file in dataFolder, over the defaults; the defaults (logged) when it is
    /// missing or malformed. A test override, when set, wins over both.
    static SdkSettings Load(const std::string& dataFolder);
    /// Parsed from JSON text over the defaults; nothing when it is not a JSON object.
    static std::optional<SdkSettings> FromJsonText(const std::string& text);
    static void SetOverride(std::optional<SdkSettings> settings);
};

} // namespace Kelvo::Sdk
