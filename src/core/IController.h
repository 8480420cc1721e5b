#pragma once
namespace Kelvo {

/// A controller placed beneath the event controller (or the static container).
class IController {
public:
    virtual ~IController() = default;
    /// Called once when the event controller registers controllers; the
    /// controller adds itself to Controllers under its own type.
    virtual void LocateController() = 0;
};

} // namespace Kelvo
