#pragma once
// Draws the cheat panel with Dear ImGui over the game's frame: the code prompt,
// the entry list, the frame-rate line and the log viewer. Pointer input comes
// from the engine's Input (play-area pixels), typed text from the window's events.
// What a press asks for is handed to the panel's queue, never run while drawing.
#include <memory>

struct ImGuiContext;

namespace Kelvo {

class CheatCode;

class CheatCodeView {
public:
    explicit CheatCodeView(CheatCode& panel);
    ~CheatCodeView();
    CheatCodeView(const CheatCodeView&) = delete;

    /// One ImGui frame of whatever the panel shows; nothing when it shows nothing.
    void BuildFrame();
    /// Whether the last BuildFrame made something to draw.
    bool hasFrame() const { return m_HasFrame; }
    /// The font size and button size the layout uses for a screen width.
    static int FontSizeFor(int screenWidth) { return screenWidth / 27; }

    struct Backend;

private:
    void Layout();
    void DrawPanel(int width, int height);
    void DrawPasswordPrompt(int width, int height);
    void DrawReporter(int width, int height);
    void DrawFps();
    void EnsureFont(int fontSize);

    CheatCode& m_Panel;
    ImGuiContext* m_Context = nullptr;
    std::unique_ptr<Backend> m_Backend;
    int m_FontSize = 0;
    bool m_HasFrame = false;
    bool m_Translated = false; ///< the draw data was moved into the play area already
    bool m_ReleaseNext = false;
    bool m_WasInteractive = false;
    bool m_IgnorePress = false; ///< a press held from before the panel showed
    bool m_PasswordEdited = false;
    bool m_CloseRequested = false;
};

} // namespace Kelvo
