#pragma once
// One cent milestone of the total ad revenue: it fires at the next multiple of its
// step above the total it last fired at. Everything is single precision, as the
// attribution partner's reports are.
#include <nlohmann/json_fwd.hpp>

#include <string>

namespace Kelvo {

class RevMilestone {
public:
    float step = 0;  ///< dollars
    float value = 0; ///< the next total at which the milestone fires
    std::string eventName;

    RevMilestone() = default;
    RevMilestone(std::string eventName, float step);

    /// Places the next value above savedRev, the total the milestone last fired at.
    void InitRev(float savedRev);
    /// True, moving the next value above revCheck, when revCheck has reached it.
    /// A step of 0 or less never fires.
    bool IsEnoughRev(float revCheck);
    /// Revenue since the last firing: rev - lastRev.
    float RaiseRev(float rev, float lastRev) const;

    /// The first multiple of step strictly above rev (rev itself never counts,
    /// whatever the rounding of the quotient).
    static float NextMultipleAbove(float step, float rev);
};

void to_json(nlohmann::ordered_json& j, const RevMilestone& v);
void from_json(const nlohmann::ordered_json& j, RevMilestone& v);

} // namespace Kelvo
