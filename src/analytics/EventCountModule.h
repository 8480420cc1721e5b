#pragma once
// How often each event name was pushed since install, in the plain store.
#include <string>

namespace Kelvo {

class IDataService;

class EventCountModule {
public:
    static constexpr const char* COUNT_PREFIX = "EventCount.";
    explicit EventCountModule(IDataService& data) : m_Data(data) {}
    static std::string GetSaveKey(const std::string& eventID) { return COUNT_PREFIX + eventID; }
    int GetCount(const std::string& eventID) const;
    /// Written back at once; saved with the next store save.
    int IncreaseCount(const std::string& eventID);

private:
    IDataService& m_Data;
};

} // namespace Kelvo
