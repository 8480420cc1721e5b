#pragma once
// What the player record needs of the services: the secured store, and one
// commit of every store. The services controller binds it, so the data room
// stands below the services and never links them.
#include "data/IDataService.h"

namespace Kelvo {

class IDataStores {
public:
    virtual ~IDataStores() = default;
    /// The secured store; bound on first use.
    virtual IDataService& DataSecure() = 0;
    /// Writes the services' own records and commits every store.
    virtual void SaveData() = 0;
};

} // namespace Kelvo
