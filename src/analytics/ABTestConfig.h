#pragma once
// One AB test as authored: named "AB_" + its start date (yyyymmdd), its variants
// ("AB_20240523_v1", ...) with a weight each, and how it is assigned.
#include <nlohmann/json_fwd.hpp>

#include <string>
#include <vector>

namespace Kelvo {

struct ABTestConfig;

/// A test with one of its variants: the date orders the tests, the version names
/// the variant.
struct ABTestDate {
    const ABTestConfig* config = nullptr;
    int date = 0;
    int version = 0;
    /// KeyName + "_v" + version.
    std::string FullVersion() const;
};

struct ABTestConfig {
    static constexpr const char* RESULT_PREFIX = "ResultAb";
    static constexpr const char* UPDATE_PREFIX = "UpdateAb";

    std::string KeyName;
    bool IsActive = false;
    bool IsOnlyNewInstall = false;
    bool IsOverride = false;
    std::vector<std::string> ListEventsAB;
    std::vector<int> ListRandomRatio;
    int DefaultValue = 0;
    bool IsForceValue = false;
    int ForceValue = 0;
    std::string platform;
    std::string customResultAction;
    std::string customUpdateAction;
    bool isSemiOverride = false;
    float percentOverride = 0;

    /// The number after the last "_" of KeyName; 0 when there is none.
    int Date() const;
    /// abValue when it names a variant; otherwise 0, with an error line (an empty
    /// list also answers 0).
    int ValidIndex(int abValue) const;
    /// The number after the last "v" of the variant's name (0 for no variant).
    int GetVersion(int abValue) const;
    ABTestDate GetAbTestDate(int abValue) const;
    std::string GetUpdateAbTestAction() const;
    std::string GetResultAbTestAction() const;
    std::string GetAbTestAction(const std::string& prefix) const;
    /// Blank on either side matches every platform; otherwise equal ignoring case.
    bool IsPlatform(const std::string& name) const;
    std::string GetLastAbName() const;
    /// Whether this player is drawn into the semi-override share.
    bool CheckSemiOverride() const;
    /// Authoring aid: weights 1 and variant names numbered on from the first.
    void SetDefaultRatioAndAB();
};

void from_json(const nlohmann::ordered_json& j, ABTestConfig& v);

} // namespace Kelvo
