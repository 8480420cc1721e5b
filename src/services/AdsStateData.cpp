/*
 * Wraps the dispatcher for ad results and drops an empty AdsCallback before it is queued.
 */
#include "services/AdsStateData.h"

#include "engine/core/Dispatcher.h"
#include "engine/core/Log.h"

namespace Kelvo {

void AdsStateData::SafeInvoke(AdsCallback callback, const AdsEventArgs& args) {
    if (!callback) return;
    // The capture copies args, because the caller's reference may be gone when the queue drains.
    engine::Dispatcher::Enqueue([callback = std::move(callback), args] { callback(args); });
}

void AdsStateData::SafeInvoke(std::function<void()> action) { engine::Dispatcher::Enqueue(std::move(action)); }

void AdsStateData::DebugLog(const std::string& text) { engine::Log::Info(text); }

} // namespace Kelvo
