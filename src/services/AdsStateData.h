#pragma once
// The bookkeeping of one full-screen ad kind, and the one way an ad result
// reaches the game: through the main-thread dispatcher.
#include "services/IAdsService.h"

#include <functional>
#include <string>

namespace Kelvo {

class AdsStateData {
public:
    AdsCallback onLoad;
    AdsCallback onShow;
    std::function<void()> onClick;
    bool isLoading = false;
    bool isLoaded = false;
    bool isWaitToShow = false;

    void Reset() { isLoading = isLoaded = isWaitToShow = false; }

    /// Calls callback(args) on the main thread: at once when called there, else at the next drain.
    static void SafeInvoke(AdsCallback callback, const AdsEventArgs& args);
    static void SafeInvoke(std::function<void()> action);
    static void DebugLog(const std::string& text);
};

} // namespace Kelvo
