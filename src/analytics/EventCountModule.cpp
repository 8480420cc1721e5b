#include "analytics/EventCountModule.h"

#include "data/IDataService.h"

namespace Kelvo {

int EventCountModule::GetCount(const std::string& eventID) const { return m_Data.GetInt(GetSaveKey(eventID), 0); }

int EventCountModule::IncreaseCount(const std::string& eventID) {
    int n = GetCount(eventID) + 1;
    m_Data.SetInt(GetSaveKey(eventID), n);
    return n;
}

} // namespace Kelvo
