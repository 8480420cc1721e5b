#pragma once
// The AB-test assignment store: draws a variant by weight once per test and
// keeps it in the plain store under the test's key name, for the life of the install.
#include "analytics/ABTestConfig.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Kelvo {

class IDataService;

class IAnalyticABTestService {
public:
    using ActionLog = std::function<void(const std::string& variantName)>;
    virtual ~IAnalyticABTestService() = default;
    /// Validates the test and, when it may be assigned, draws and stores a variant and
    /// hands its name to actionLog.
    virtual void SetUpTest(const ABTestConfig& config, bool isNewInstall, const ActionLog& actionLog) = 0;
    virtual bool IsActive(const std::string& keyNameAB) = 0;
    virtual bool HasValue(const std::string& keyNameAB) = 0;
    /// For a test, always a variant index of it (see AnalyticABTestModule).
    virtual int GetValue(const std::string& keyNameAB, int defaultValue) = 0;
    virtual void SetValue(const std::string& keyNameAB, int value) = 0;
    virtual const ABTestConfig* GetConfig(const std::string& keyNameAB) = 0;
};

class AnalyticABTestModule final : public IAnalyticABTestService {
public:
    static constexpr const char* VERSION_PREFIX = "Ver";

    /// configs stays owned by the caller; the module reads its flags as they are at
    /// each call (the services rewrite IsActive per platform version).
    AnalyticABTestModule(IDataService& data, std::vector<ABTestConfig>& configs);

    void SetUpTest(const ABTestConfig& config, bool isNewInstall, const ActionLog& actionLog) override;
    bool IsActive(const std::string& keyNameAB) override;
    bool HasValue(const std::string& keyNameAB) override;
    /// A test answers ForceValue when forced, otherwise the stored index (DefaultValue
    /// when none) modulo its variants; a negative or out-of-range forced index is
    /// answered as 0 with an error line. Any other key: the stored integer or defaultValue.
    int GetValue(const std::string& keyNameAB, int defaultValue) override;
    void SetValue(const std::string& keyNameAB, int value) override;
    const ABTestConfig* GetConfig(const std::string& keyNameAB) override;

    /// Every problem of the configuration, logged as errors starting "AB "; zero
    /// weights are warnings. True when there is no error.
    static bool Validate(const ABTestConfig& config);
    /// A variant index by weight: only positive weights can be drawn; r is in [0, sum].
    static int DrawIndex(const std::vector<int>& weights, float r);

private:
    IDataService& m_Data;
    std::map<std::string, const ABTestConfig*> m_Configs;
};

} // namespace Kelvo
