#pragma once
// The pattern of a new plain record.
namespace Kelvo {

struct Empty {
    int emptyData = 0;
};

} // namespace Kelvo
