#pragma once
// What the game asks of the hidden cheat panel. The panel registers itself in
// Pool under this interface; until one does, CheatCodes::Panel() is null and
// cheats added through CheatCodes are simply not offered.
#include "core/Pool.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace Kelvo {

class ICheatCodePanel {
public:
    virtual ~ICheatCodePanel() = default;
    /// Adds a drop-down entry (replacing one of the same label); picking option k
    /// calls onPick(k).
    virtual void AddCheatCodeButtonWithDropdown(const std::string& buttonText, std::function<void(int)> onPick,
                                                std::vector<std::string> options, int defaultValue) = 0;
    /// Adds an entry with labelled inputs (label, default text) and a button that
    /// calls onSubmit with the typed texts, in input order. A panel without inputs
    /// ignores it.
    virtual void AddCheatCodeWithInputs(const std::string& /*buttonText*/,
                                        std::vector<std::pair<std::string, std::string>> /*inputs*/,
                                        std::function<void(const std::vector<std::string>&)> /*onSubmit*/) {}
};

struct CheatCodes {
    static ICheatCodePanel* Panel() { return Pool::Find<ICheatCodePanel>(); }
    static void AddDropdown(const std::string& buttonText, std::function<void(int)> onPick,
                            std::vector<std::string> options, int defaultValue) {
        if (ICheatCodePanel* panel = Panel())
            panel->AddCheatCodeButtonWithDropdown(buttonText, std::move(onPick), std::move(options), defaultValue);
    }
    static void AddInputs(const std::string& buttonText, std::vector<std::pair<std::string, std::string>> inputs,
                          std::function<void(const std::vector<std::string>&)> onSubmit) {
        if (ICheatCodePanel* panel = Panel())
            panel->AddCheatCodeWithInputs(buttonText, std::move(inputs), std::move(onSubmit));
    }
};

} // namespace Kelvo
