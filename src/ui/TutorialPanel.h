#pragma once
// The words over the board that tell a new player what to do next: one short
// line a step, faded in when it changes. It takes no presses, so the board
// under it answers as before.
#include "core/ScreenBehaviour.h"

#include <string>
#include <string_view>

namespace engine {
class Text;
}

namespace Kelvo {

class TutorialPanel : public ScreenBehaviour {
public:
    static constexpr float FADE_TIME = 0.25f;
    /// Letters that still read as one line on the panel.
    static constexpr size_t ONE_LINE = 24;

    // ---- authored
    engine::Ref<engine::Text> text;

    /// On with these words; the same words again change nothing.
    void Show(std::string_view words);
    /// Off at once.
    void Hide();
    bool IsShown() const;
    /// The words shown last (kept while hidden).
    const std::string& words() const { return m_Words; }
    /// The words as the panel lays them out: a long line broken at the space nearest its middle.
    static std::string Balanced(std::string_view words);

    void OnDestroy() override;

private:
    std::string m_Words;
};

} // namespace Kelvo
