#include "analytics/AnalyticABTestModule.h"

#include "data/IDataService.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"

#include <set>

namespace Kelvo {
namespace {
bool IsBlank(const std::string& s) { return s.find_first_not_of(" \t\r\n") == std::string::npos; }
} // namespace

AnalyticABTestModule::AnalyticABTestModule(IDataService& data, std::vector<ABTestConfig>& configs) : m_Data(data) {
    for (const ABTestConfig& config : configs) {
        auto [it, added] = m_Configs.try_emplace(config.KeyName, &config);
        if (!added) engine::Log::Error("AB Duplicate test key name:" + config.KeyName + "; the first one is used");
    }
}

bool AnalyticABTestModule::Validate(const ABTestConfig& config) {
    bool ok = true;
    auto error = [&](const std::string& text) {
        engine::Log::Error("AB " + text);
        ok = false;
    };
    if (IsBlank(config.KeyName)) error("Key name is empty");
    std::set<std::string> seen;
    for (const std::string& name : config.ListEventsAB) {
        if (IsBlank(name)) error("event name is empty:" + config.KeyName);
        else if (!seen.insert(name).second) error("Duplicate event name:" + config.KeyName);
    }
    if (config.ListEventsAB.size() != config.ListRandomRatio.size())
        error("Event array and ratio array are not same size:" + config.KeyName);
    long long sum = 0;
    for (size_t i = 0; i < config.ListRandomRatio.size(); ++i) {
        const int w = config.ListRandomRatio[i];
        const std::string name = i < config.ListEventsAB.size() ? config.ListEventsAB[i] : std::string();
        // A negative weight would make a later variant undrawable.
        if (w < 0) error("ratio < 0:" + config.KeyName + "," + name);
        else if (w == 0) engine::Log::Warning("AB ratio = 0: " + config.KeyName + "," + name + " (warning)");
        else sum += w;
    }
    if (sum == 0) error("Sum ratio = 0:" + config.KeyName);
    return ok;
}

int AnalyticABTestModule::DrawIndex(const std::vector<int>& weights, float r) {
    float running = 0;
    int lastPositive = -1;
    for (size_t i = 0; i < weights.size(); ++i) {
        if (weights[i] <= 0) continue;
        running += static_cast<float>(weights[i]);
        lastPositive = static_cast<int>(i);
        if (r <= running) return lastPositive;
    }
    return lastPositive < 0 ? 0 : lastPositive; // r rounded just past the sum
}

void AnalyticABTestModule::SetUpTest(const ABTestConfig& config, bool isNewInstall, const ActionLog& actionLog) {
    if (!Validate(config)) return;
    if (!config.IsActive || config.ListEventsAB.empty()) return;
    if (config.IsOnlyNewInstall && !isNewInstall) return;
    if (HasValue(config.KeyName)) return;

    const int n = static_cast<int>(config.ListEventsAB.size());
    int drawn = 0;
    if (config.ListRandomRatio.empty()) {
        drawn = engine::Random::Range(0, n);
    } else {
        float total = 0;
        for (int w : config.ListRandomRatio)
            if (w > 0) total += static_cast<float>(w);
        drawn = DrawIndex(config.ListRandomRatio, engine::Random::Range(0.f, total));
    }
    const int value = config.IsForceValue ? config.ValidIndex(config.ForceValue) : drawn % n;
    m_Data.SetInt(config.KeyName, value);
    m_Data.SetInt(VERSION_PREFIX + config.KeyName, 1);
    if (actionLog) actionLog(config.ListEventsAB[value]);
    engine::Log::Info("AB Test: " + config.KeyName);
    engine::Log::Infof("AB Value: {}", value);
}

bool AnalyticABTestModule::IsActive(const std::string& key) {
    const ABTestConfig* config = GetConfig(key);
    return config && config->IsActive;
}

bool AnalyticABTestModule::HasValue(const std::string& key) { return m_Data.HasKey(key); }

int AnalyticABTestModule::GetValue(const std::string& key, int defaultValue) {
    const ABTestConfig* config = GetConfig(key);
    if (!config) return m_Data.GetInt(key, defaultValue);
    if (config->IsForceValue) return config->ValidIndex(config->ForceValue);
    const int stored = m_Data.GetInt(key, config->DefaultValue);
    const int n = static_cast<int>(config->ListEventsAB.size());
    if (stored < 0 || n == 0) return config->ValidIndex(stored);
    return stored % n;
}

void AnalyticABTestModule::SetValue(const std::string& key, int value) { m_Data.SetInt(key, value); }

const ABTestConfig* AnalyticABTestModule::GetConfig(const std::string& key) {
    auto it = m_Configs.find(key);
    return it == m_Configs.end() ? nullptr : it->second;
}

} // namespace Kelvo
