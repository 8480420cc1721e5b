#pragma once
// Stand-in for the platform's advertising-id client: answers at once, as the
// platform bridge does, or fails with the configured exception text.
#include "sdk/SdkSettings.h"

#include <stdexcept>
#include <string>

namespace Kelvo::Sdk {

class AdvertisingIdClient {
public:
    explicit AdvertisingIdClient(const SdkSettings::AdvertisingId& settings) : m_Settings(settings) {}
    /// Throws std::runtime_error with the configured text when the id cannot be read.
    std::string GetAdvertisingId() const {
        if (!m_Settings.error.empty()) throw std::runtime_error(m_Settings.error);
        return m_Settings.id;
    }

private:
    SdkSettings::AdvertisingId m_Settings;
};

} // namespace Kelvo::Sdk
