#pragma once
// The kinds of advertisement: what the ad back-ends show and what the revenue
// counts are kept by.
namespace Kelvo {

enum class AdsEnum { BANNER_TOP = 0, BANNER_BOTTOM = 1, INTERSTITIAL = 2, REWARD = 3 };

} // namespace Kelvo
