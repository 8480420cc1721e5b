#pragma once
// The pattern of a new configuration asset.
#include "core/BaseConfig.h"

namespace Kelvo {

class _EmptyConfig : public BaseConfig {
public:
    int configData = 0;
};

} // namespace Kelvo
