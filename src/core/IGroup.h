#pragma once
namespace Kelvo {

/// A scene-wide group (gameplay, screens, effects, boards).
class IGroup {
public:
    virtual ~IGroup() = default;
    /// Called on every group registration pass; the group sets itself in Pool
    /// under its own type, replacing an earlier entry.
    virtual void LocateGroup() = 0;
};

} // namespace Kelvo
