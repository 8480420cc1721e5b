#pragma once
// The thread the SDK stand-ins answer from, as the real SDKs answer from theirs.
// Jobs run in order of their due time. Destroying the worker drops what has not
// run, and nothing it handed to the main thread runs after that.
#include <functional>
#include <memory>

namespace Kelvo::Sdk {

class SdkWorker {
public:
    SdkWorker();
    ~SdkWorker();
    SdkWorker(const SdkWorker&) = delete;
    SdkWorker& operator=(const SdkWorker&) = delete;

    /// Runs job on the worker thread after delayMs of real time.
    void After(int delayMs, std::function<void()> job);
    /// Waits on the worker thread, then runs job on the main thread at the next
    /// dispatcher drain (a "continue on the main thread").
    void AfterOnMain(int delayMs, std::function<void()> job);

private:
    struct Impl;
    std::shared_ptr<Impl> m_Impl;
};

} // namespace Kelvo::Sdk
