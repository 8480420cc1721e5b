#include "analytics/ABTestConfig.h"

#include "data/JsonMembers.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace Kelvo {
namespace {

int NumberAfterLast(const std::string& text, char mark) {
    const size_t at = text.rfind(mark);
    if (at == std::string::npos) return 0;
    int v = 0;
    const char* begin = text.data() + at + 1;
    const char* end = text.data() + text.size();
    auto [stop, ec] = std::from_chars(begin, end, v);
    if (ec != std::errc() || stop != end || begin == end) return 0;
    return v;
}

bool IsBlank(const std::string& s) { return s.find_first_not_of(" \t\r\n") == std::string::npos; }

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

} // namespace

std::string ABTestDate::FullVersion() const {
    return (config ? config->KeyName : std::string()) + "_v" + std::to_string(version);
}

int ABTestConfig::Date() const { return NumberAfterLast(KeyName, '_'); }

int ABTestConfig::ValidIndex(int abValue) const {
    if (abValue >= 0 && abValue < static_cast<int>(ListEventsAB.size())) return abValue;
    if (!ListEventsAB.empty())
        engine::Log::Errorf("AB value {} is outside the {} variants of {}; using 0", abValue, ListEventsAB.size(),
                            KeyName);
    return 0;
}

int ABTestConfig::GetVersion(int abValue) const {
    if (ListEventsAB.empty()) return 0;
    return NumberAfterLast(ListEventsAB[ValidIndex(abValue)], 'v');
}

ABTestDate ABTestConfig::GetAbTestDate(int abValue) const { return {this, Date(), GetVersion(abValue)}; }

std::string ABTestConfig::GetUpdateAbTestAction() const {
    return IsBlank(customUpdateAction) ? UPDATE_PREFIX + std::to_string(Date()) : customUpdateAction;
}

std::string ABTestConfig::GetResultAbTestAction() const {
    return IsBlank(customResultAction) ? RESULT_PREFIX + std::to_string(Date()) : customResultAction;
}

std::string ABTestConfig::GetAbTestAction(const std::string& prefix) const {
    return prefix == UPDATE_PREFIX ? GetUpdateAbTestAction() : GetResultAbTestAction();
}

bool ABTestConfig::IsPlatform(const std::string& name) const {
    if (IsBlank(name) || IsBlank(platform)) return true;
    return Lower(name) == Lower(platform);
}

std::string ABTestConfig::GetLastAbName() const { return ListEventsAB.empty() ? std::string() : ListEventsAB.back(); }

bool ABTestConfig::CheckSemiOverride() const {
    if (percentOverride <= 0) return false;
    return engine::Random::Range(0.f, 100.f) <= percentOverride;
}

void ABTestConfig::SetDefaultRatioAndAB() {
    std::fill(ListRandomRatio.begin(), ListRandomRatio.end(), 1);
    ListRandomRatio.resize(ListEventsAB.size(), 1);
    if (ListEventsAB.empty()) return;
    int first = 0;
    if (size_t at = ListEventsAB.front().rfind("_v"); at != std::string::npos) {
        const std::string& name = ListEventsAB.front();
        std::from_chars(name.data() + at + 2, name.data() + name.size(), first);
    }
    for (size_t i = 1; i < ListEventsAB.size(); ++i)
        ListEventsAB[i] = KeyName + "_v" + std::to_string(first + static_cast<int>(i));
}

void from_json(const nlohmann::ordered_json& j, ABTestConfig& v) {
    ReadMember(j, "KeyName", v.KeyName);
    ReadMember(j, "IsActive", v.IsActive);
    ReadMember(j, "IsOnlyNewInstall", v.IsOnlyNewInstall);
    ReadMember(j, "IsOverride", v.IsOverride);
    ReadMember(j, "ListEventsAB", v.ListEventsAB);
    ReadMember(j, "ListRandomRatio", v.ListRandomRatio);
    ReadMember(j, "DefaultValue", v.DefaultValue);
    ReadMember(j, "IsForceValue", v.IsForceValue);
    ReadMember(j, "ForceValue", v.ForceValue);
    ReadMember(j, "platform", v.platform);
    ReadMember(j, "customResultAction", v.customResultAction);
    ReadMember(j, "customUpdateAction", v.customUpdateAction);
    ReadMember(j, "isSemiOverride", v.isSemiOverride);
    ReadMember(j, "percentOverride", v.percentOverride);
}

} // namespace Kelvo
