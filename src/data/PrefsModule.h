/*
 * Declares the unencrypted implementation of IDataService, so code that holds the interface can
 * use it without knowing which store is behind it.
 */
#pragma once
// The plain store: every operation maps onto the preferences store with the same key.
#include "data/IDataService.h"
#include "data/JsonModule.h"

namespace Kelvo {

class PrefsModule final : public IDataService {
public:
    // The default argument lets the class be built with no arguments, using the default JSON
    // service; the service is handed on to the base class, and this class adds no member for it.
    explicit PrefsModule(const IJsonService& json = JsonModule::Default()) : IDataService(json) {}

    void SetInt(const std::string& key, int value) override;
    void SetBool(const std::string& key, bool value) override;
    void SetFloat(const std::string& key, float value) override;
    void SetString(const std::string& key, const std::string& value) override;
    int GetInt(const std::string& key, int defaultValue) override;
    bool GetBool(const std::string& key, bool defaultValue) override;
    float GetFloat(const std::string& key, float defaultValue) override;
    std::string GetString(const std::string& key, const std::string& defaultValue) override;
    void Save() override;
    void Load(std::function<void()> callback) override;
    bool HasKey(const std::string& key) override;
};

} // namespace Kelvo
