#pragma once
// Where every reported event goes. Each event reaches the sinks in the order
// they were added, carrying what every event carries (its count, the retention
// days, the cumulative ad revenue, the position, the record's custom
// parameters). Events pushed before the pipeline opens are kept and replayed
// once, in order; every shown ad counts toward the revenue milestones, which
// report themselves as events of their own.
#include "analytics/AdjustAnalyticEventConfig.h"
#include "analytics/AnalyticParams.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Kelvo {

class EventCountModule;
class IAnalyticEvent;
class RetentionModule;
class ServiceData;

class AnalyticsPipeline {
public:
    /// afterPush hears the name of every event delivered to the sinks, after them.
    explicit AnalyticsPipeline(std::function<void(const std::string&)> afterPush);
    ~AnalyticsPipeline();

    /// What the parameters are read from; they outlive the pipeline's use of them.
    void Bind(EventCountModule& counts, RetentionModule& retention, ServiceData& record);
    /// Ad-show counts at which a milestone event fires, per kind.
    void SetMilestones(std::map<RevAdType, std::vector<int>> milestones);
    void AddSink(std::unique_ptr<IAnalyticEvent> sink);
    /// From now on pushes reach the sinks (those added later too).
    void Open();
    bool IsOpen() const { return m_IsOpen; }
    /// What was pushed before Open, pushed again in its order, once.
    void ReplayEarlyPushes();

    void Push(const std::string& eventName, const std::string& position, float value,
              std::optional<AnalyticParams> param);
    void InitSinks();
    void PushCachedEvents();
    void SetUserProperty(const std::string& name, const std::string& property);

private:
    void CheckMilestoneAd(RevAdType kind, int count);

    struct EarlyPush {
        std::string eventName, position;
        float value;
        std::optional<AnalyticParams> param;
    };
    std::function<void(const std::string&)> m_AfterPush;
    bool m_IsOpen = false;
    std::vector<EarlyPush> m_EarlyPushes;
    std::vector<std::unique_ptr<IAnalyticEvent>> m_Sinks;
    std::map<RevAdType, std::vector<int>> m_Milestones;
    EventCountModule* m_Counts = nullptr;
    RetentionModule* m_Retention = nullptr;
    ServiceData* m_Record = nullptr;
};

} // namespace Kelvo
