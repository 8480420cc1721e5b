#pragma once
// The player's consent to data processing, as the consent gate asks for it.
// The record is the preferences integer "IS_ACCEPT_CONSENT": its presence
// means consent was given, for the life of the install.
#include <functional>

namespace Kelvo {

inline constexpr const char* IS_ACCEPT_CONSENT = "IS_ACCEPT_CONSENT";

class IConsentService {
public:
    virtual ~IConsentService() = default;
    /// Answers whether consent is on record or not needed. The answer may come
    /// on any thread, later or at once, and at most once; the caller records a
    /// true answer with SetAcceptConsent on the main thread.
    virtual void CheckConsent(std::function<void(bool)> onConsentState) = 0;
    virtual bool IsHaveConsent() = 0;
    /// Writes the record and saves the preferences at once. Main thread only.
    virtual void SetAcceptConsent() = 0;
};

namespace ConsentRecord {
bool Has();
void Write();
} // namespace ConsentRecord

/// Answers from the record alone; for editor runs, where no ad SDK starts.
class ConsentMock final : public IConsentService {
public:
    void CheckConsent(std::function<void(bool)> onConsentState) override;
    bool IsHaveConsent() override { return ConsentRecord::Has(); }
    void SetAcceptConsent() override { ConsentRecord::Write(); }
};

} // namespace Kelvo
