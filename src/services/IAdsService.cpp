#include "services/IAdsService.h"

#include "engine/core/Dispatcher.h"

namespace Kelvo {

const AdsEventArgs AdsEventArgs::FAIL(false, "");
const AdsEventArgs AdsEventArgs::FAIL_NO_ID(false, "Empty ads ID");
const AdsEventArgs AdsEventArgs::FAIL_NOT_LOADED(false, "Empty ads ID");
const AdsEventArgs AdsEventArgs::DONE(true, "");
const AdsEventArgs AdsEventArgs::DONE_SKIP(true, "");
const AdsEventArgs AdsEventArgs::DONE_NO_SKIP(true, "", false);

namespace {
void Answer(AdsCallback cb, const AdsEventArgs& args) {
    if (!cb) return;
    engine::Dispatcher::Enqueue([cb = std::move(cb), args] { cb(args); });
}
} // namespace

void AdsMock::Load(AdsEnum, AdsCallback cb) { Answer(std::move(cb), m_IsTestLoaded ? AdsEventArgs::DONE : AdsEventArgs::FAIL); }

void AdsMock::Show(AdsEnum, AdsCallback cb) {
    Answer(std::move(cb), m_IsTestLoaded ? AdsEventArgs::DONE_NO_SKIP : AdsEventArgs::FAIL);
}

// A desktop has no screen density of its own: the reference 160 dpi.
float AdsMock::GetBannerHeight() const { return 160.f / 160.f * 50.f; }

} // namespace Kelvo
