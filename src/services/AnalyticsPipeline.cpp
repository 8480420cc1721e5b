#include "services/AnalyticsPipeline.h"

#include "analytics/EventCountModule.h"
#include "analytics/IAnalyticEvent.h"
#include "analytics/RetentionModule.h"
#include "analytics/ServiceData.h"

#include "engine/core/Log.h"

#include <cassert>

namespace Kelvo {

AnalyticsPipeline::AnalyticsPipeline(std::function<void(const std::string&)> afterPush)
    : m_AfterPush(std::move(afterPush)) {}

AnalyticsPipeline::~AnalyticsPipeline() = default;

void AnalyticsPipeline::Bind(EventCountModule& counts, RetentionModule& retention, ServiceData& record) {
    m_Counts = &counts;
    m_Retention = &retention;
    m_Record = &record;
}

void AnalyticsPipeline::SetMilestones(std::map<RevAdType, std::vector<int>> milestones) {
    m_Milestones = std::move(milestones);
}

void AnalyticsPipeline::AddSink(std::unique_ptr<IAnalyticEvent> sink) { m_Sinks.push_back(std::move(sink)); }

void AnalyticsPipeline::Open() { m_IsOpen = true; }

void AnalyticsPipeline::ReplayEarlyPushes() {
    auto early = std::move(m_EarlyPushes);
    m_EarlyPushes.clear();
    for (auto& e : early) Push(e.eventName, e.position, e.value, std::move(e.param));
}

void AnalyticsPipeline::Push(const std::string& eventName, const std::string& position, float value,
                             std::optional<AnalyticParams> param) {
    if (!m_IsOpen) {
        m_EarlyPushes.push_back({eventName, position, value, std::move(param)});
        return;
    }
    assert(m_Counts && m_Retention && m_Record && "the pipeline opens only once bound");
    PushCachedEvents();
    AnalyticParams map = param ? std::move(*param) : AnalyticParams();
    map.Set("count", int32_t{m_Counts->IncreaseCount(eventName)});
    map.Set("Dx", int32_t{m_Retention->CountDate()});
    map.Set("Dy", int32_t{m_Retention->CountDay()});
    map.Set("cumulative_revenue", m_Record->revTotalAd);
    if (!position.empty()) map.Set("position", position);
    if (auto it = m_Record->dictCustomParams.find(eventName); it != m_Record->dictCustomParams.end())
        if (it->second) {
            const AnalyticParams custom = it->second();
            for (const auto& [k, v] : custom.entries()) map.Set(k, v);
        }

    const SharedParams shared = std::make_shared<const AnalyticParams>(std::move(map));
    for (auto& sink : m_Sinks) sink->PushEvent(eventName, value, shared);

    const int f = m_Counts->GetCount("show_full_ad");
    const int r = m_Counts->GetCount("show_reward_ad");
    if (eventName == "show_full_ad") {
        CheckMilestoneAd(RevAdType::INTER, f);
        CheckMilestoneAd(RevAdType::INTER_N_REWARD, f + r);
    } else if (eventName == "show_reward_ad") {
        CheckMilestoneAd(RevAdType::REWARD, r);
        CheckMilestoneAd(RevAdType::INTER_N_REWARD, f + r);
    }
    if (m_AfterPush) m_AfterPush(eventName);
}

void AnalyticsPipeline::CheckMilestoneAd(RevAdType kind, int count) {
    if (count <= 0) return;
    auto it = m_Milestones.find(kind);
    if (it == m_Milestones.end()) return;
    const std::string prefix = ServiceData::GetPrefixEvent(kind);
    // A copy: a milestone's own push may come back here.
    for (int m : std::vector<int>(it->second)) {
        if (m <= 0 || count % m != 0) continue;
        const float value = m_Record->GetValueToSumRevAd(kind, m);
        engine::Log::Infof("{}{} valueToSum:{}", prefix, m, value);
        engine::Log::Infof("{}{} lastRev:{}", prefix, m, m_Record->GetDictMilestoneAd(kind)[m]);
        Push(prefix + std::to_string(m), std::string(), value, std::nullopt);
        m_Record->SetValueToSumRevAd(kind, m);
    }
}

void AnalyticsPipeline::InitSinks() {
    for (auto& sink : m_Sinks) sink->Init();
}

void AnalyticsPipeline::PushCachedEvents() {
    for (auto& sink : m_Sinks) sink->PushCachedEvents();
}

void AnalyticsPipeline::SetUserProperty(const std::string& name, const std::string& property) {
    for (auto& sink : m_Sinks) sink->SetUserProperty(name, property);
}

} // namespace Kelvo
