#pragma once
// The statistics popup, opened from the settings: what the player record
// holds of the player's play, shown and nothing more (nothing is sent).
#include "ui/ScreenUI.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class Text;
}

namespace Kelvo {

class PlayerSecret;

class ScreenStats : public ScreenUI {
public:
    engine::Ref<engine::Button> btnClose;
    /// One value per row, in the order of Rows().
    std::vector<engine::Ref<engine::Text>> textValues;

    /// (caption, value) of every row, from the record; `today` is the confirmed day, if known.
    static std::vector<std::pair<std::string, std::string>> Rows(const PlayerSecret& player, std::optional<int> today);

    void Show() override;
    void Start() override;

private:
    bool m_Bound = false;
};

} // namespace Kelvo
