#pragma once
// The payload of a bus event: who raised it and up to five untyped values.
// It is copied by value at every hop, so a listener may keep or change its
// copy without touching what the next listener sees.
#include "core/Boxed.h"

namespace Kelvo {

struct EventParam {
    Boxed sender;
    Boxed p0;
    Boxed p1;
    Boxed p2;
    Boxed p3;
    Boxed p4;

    /// All six slots null; what most raisers pass.
    EventParam() = default;
    /// Slots not given stay null.
    explicit EventParam(Boxed sender_, Boxed p0_ = {}, Boxed p1_ = {}, Boxed p2_ = {}, Boxed p3_ = {}, Boxed p4_ = {})
        : sender(std::move(sender_)), p0(std::move(p0_)), p1(std::move(p1_)), p2(std::move(p2_)), p3(std::move(p3_)),
          p4(std::move(p4_)) {}
};

} // namespace Kelvo
