#pragma once
// The secured store: every value is kept as text through SecurityPrefs, so an
// edited, undecodable or foreign value reads as absent and gives the default.
#include "data/IDataService.h"
#include "data/JsonModule.h"

namespace Kelvo {

class SecurePrefsModule final : public IDataService {
public:
    explicit SecurePrefsModule(const IJsonService& json = JsonModule::Default()) : IDataService(json) {}

    void SetInt(const std::string& key, int value) override;
    void SetBool(const std::string& key, bool value) override;
    /// The shortest decimal text that reads back as the same float.
    void SetFloat(const std::string& key, float value) override;
    void SetString(const std::string& key, const std::string& value) override;
    /// The default when the value is absent or not wholly a decimal integer.
    int GetInt(const std::string& key, int defaultValue) override;
    bool GetBool(const std::string& key, bool defaultValue) override;
    float GetFloat(const std::string& key, float defaultValue) override;
    /// An empty stored text counts as absent.
    std::string GetString(const std::string& key, const std::string& defaultValue) override;
    /// Unreadable covers an entry that does not decrypt or fails its digest; raw is the
    /// cipher text as stored.
    StoredValue ReadStored(const std::string& key) override;
    void Save() override;
    void Load(std::function<void()> callback) override;
    /// True only when the value decrypts and passes its digest.
    bool HasKey(const std::string& key) override;
};

} // namespace Kelvo
