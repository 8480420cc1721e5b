#pragma once
// A routine wait that an event (or any code) ends by clearing isKeepWaiting;
// the routine goes on in the first frame after that.
//
//   auto wait = std::make_shared<EventYieldWait>();
//   m_Waits[name] = wait;                    // a listener clears it later
//   co_await engine::Wait::Custom(wait);
#include "engine/core/Routine.h"

namespace Kelvo {

class EventYieldWait : public engine::CustomWait {
public:
    bool isKeepWaiting = true;
    bool KeepWaiting() const override { return isKeepWaiting; }
};

} // namespace Kelvo
