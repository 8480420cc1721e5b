#pragma once
// Base of every receiver of the event controller's calls.
namespace Kelvo {

class IEventBehaviour {
public:
    virtual ~IEventBehaviour() = default;
    /// Asked when the receiver lists are built and again before every call; false
    /// skips the receiver for that call. Controllers answer whether their own
    /// object is active.
    virtual bool IsActive() const = 0;
};

} // namespace Kelvo
