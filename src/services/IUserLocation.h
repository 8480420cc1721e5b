#pragma once
#include <functional>
#include <string>

namespace Kelvo {

/// The player's country and world region, looked up from the IP address.
class IUserLocation {
public:
    virtual ~IUserLocation() = default;
    virtual void RequestInfo(std::function<void(bool)> callback) = 0;
    virtual std::string GetAddressInfo() const = 0;
    virtual std::string GetCountryName() const = 0;
    virtual std::string GetCountryCode() const = 0;
    virtual std::string GetRegion() const = 0;
    virtual bool IsRegionGDPR() const = 0;
    virtual bool IsHasInfo() const = 0;
};

/// No lookup service is asked yet: every request fails and nothing is known.
class UserLocationIP final : public IUserLocation {
public:
    void RequestInfo(std::function<void(bool)> callback) override {
        if (callback) callback(false);
    }
    std::string GetAddressInfo() const override { return {}; }
    std::string GetCountryName() const override { return {}; }
    std::string GetCountryCode() const override { return {}; }
    std::string GetRegion() const override { return {}; }
    bool IsRegionGDPR() const override;
    bool IsHasInfo() const override { return false; }
};

} // namespace Kelvo
