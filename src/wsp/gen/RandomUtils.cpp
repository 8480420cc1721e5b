#include "wsp/gen/RandomUtils.h"

namespace Kelvo {

RandomPro& RandomUtils::Rng() {
    static RandomPro rng;
    return rng;
}

} // namespace Kelvo
