#pragma once
// What the in-game screen asks of the combo widget. The widget registers
// itself in the object registry under this interface; without one the screen
// skips the combo.
namespace Kelvo {

class IComboCounter {
public:
    virtual ~IComboCounter() = default;
    virtual void IncreaseCombo() = 0;
    /// Shows the widget while the count is above 1.
    virtual void SetCount(int count) = 0;
    virtual void SetIsFreeze(bool isFreeze) = 0;
};

} // namespace Kelvo
