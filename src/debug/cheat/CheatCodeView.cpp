/*
 * Turns the panel's state into Dear ImGui draw data and, in SDL builds, renders that data over the
 * game's picture. BuildFrame feeds size, time and pointer into a private ImGui context, draws the
 * window that fits the panel's state and finishes the frame; the nested Backend later replays the
 * result when the SDL overlay asks it to draw. m_HasFrame tells the Backend whether there is
 * anything to replay, and fontDirty tells it that the font texture must be made again. Each entry
 * point makes m_Context current before it touches ImGui, because ImGui works on one global current
 * context. Presses and picks on entries leave the drawing code as queued ids, while password edits
 * and close requests are held in flags until the frame is finished.
 */
#include "debug/cheat/CheatCodeView.h"

#include "debug/cheat/CheatCode.h"
#include "services/SaveLog.h"

#include "engine/core/Camera.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <imgui.h>
#include <imgui_internal.h> // ClearActiveID: a press that turns into a drag
#include <imgui_stdlib.h>

#ifdef KELVO_WITH_SDL
#include "engine/sdl/SdlOverlay.h"
#include <backends/imgui_impl_sdlrenderer.h>
#endif

#include <algorithm>
#include <filesystem>

namespace Kelvo {
namespace {

const ImVec4 CYAN{0.f, 1.f, 1.f, 1.f};

// Returns the first DejaVuSans.ttf found in the listed folders, or an empty string, which makes
// EnsureFont use ImGui's built-in font. The error_code overload of exists is used so that an
// unreadable folder counts as "not there" instead of throwing.
std::string FindFontFile() {
    for (const char* d : {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/dejavu", "/usr/share/fonts/TTF"}) {
        std::filesystem::path p = std::filesystem::path(d) / "DejaVuSans.ttf";
        std::error_code ec;
        if (std::filesystem::exists(p, ec)) return p.string();
    }
    return {};
}

/// A button sized to its text plus 50 pixels unless a width is given, text centred.
bool SizedButton(const char* label, float height, float width = 0) {
    // The true argument leaves out whatever follows "##", so a label such as "Close##pick" is
    // measured as "Close" only.
    if (width <= 0) width = ImGui::CalcTextSize(label, nullptr, true).x + 50.f;
    return ImGui::Button(label, ImVec2(width, height));
}

} // namespace

// ---------------------------------------------------------------- the window's side

#ifdef KELVO_WITH_SDL
struct CheatCodeView::Backend : engine::SdlOverlay {
    // The Backend reads the view's private members directly and must not outlive it. It installs
    // itself as the current overlay on construction and withdraws on destruction, but only if it
    // is still the installed one, so that another overlay put in its place stays.
    CheatCodeView& view;
    SDL_Renderer* renderer = nullptr;
    bool fontDirty = true;

    explicit Backend(CheatCodeView& v) : view(v) { engine::SdlOverlay::Install(this); }
    ~Backend() override {
        if (engine::SdlOverlay::Current() == this) engine::SdlOverlay::Install(nullptr);
        Detach();
    }
    // Releases the ImGui renderer backend if one is attached; calling it again does nothing. The
    // context must be made current first, because the shutdown finds its data through the current
    // context. That context is left current on return.
    void Detach() {
        if (!renderer) return;
        ImGui::SetCurrentContext(view.m_Context);
        ImGui_ImplSDLRenderer_Shutdown();
        renderer = nullptr;
    }
    // The font texture belongs to the renderer, so it has to be released before that renderer goes
    // away. Another renderer closing is of no concern here.
    void RendererClosing(SDL_Renderer* closing) override {
        if (closing == renderer) Detach();
    }
    // Returns true when the event was taken by the panel. While the panel shows nothing, events
    // pass on to the game. Mouse buttons and motion are not taken here, since BuildFrame reads the
    // pointer from engine::Input.
    bool HandleEvent(const SDL_Event& e) override {
        if (!view.m_Panel.IsShowingAnything()) return false;
        ImGui::SetCurrentContext(view.m_Context);
        ImGuiIO& io = ImGui::GetIO();
        switch (e.type) {
        case SDL_TEXTINPUT: io.AddInputCharactersUTF8(e.text.text); return true;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const int key = e.key.keysym.scancode;
            // KeysDown is indexed by SDL scancode, which is why the constructor fills KeyMap with
            // scancodes. The range check keeps an unexpected code from writing past the array.
            if (key >= 0 && key < IM_ARRAYSIZE(io.KeysDown)) io.KeysDown[key] = e.type == SDL_KEYDOWN;
            const SDL_Keymod mod = SDL_GetModState();
            io.KeyShift = (mod & KMOD_SHIFT) != 0;
            io.KeyCtrl = (mod & KMOD_CTRL) != 0;
            io.KeyAlt = (mod & KMOD_ALT) != 0;
            return true; // typing into the panel must not reach the game's keys
        }
        // Adds up, so several wheel events between two frames all count towards the next one.
        case SDL_MOUSEWHEEL: io.MouseWheel += static_cast<float>(e.wheel.y); return true;
        default: return false;
        }
    }
    // Renders the frame last made by BuildFrame. It attaches to the given renderer on first use or
    // after a change of renderer, so no separate setup call is needed.
    void Draw(SDL_Renderer* target, int, int) override {
        if (!view.m_HasFrame) return;
        ImGui::SetCurrentContext(view.m_Context);
        if (renderer != target) {
            Detach();
            ImGui_ImplSDLRenderer_Init(target);
            renderer = target;
            fontDirty = false; // a fresh backend makes the font texture itself
        }
        if (fontDirty) {
            // Only the old texture is dropped here; the NewFrame call below makes a new one from
            // the rebuilt atlas when it finds none.
            ImGui_ImplSDLRenderer_DestroyFontsTexture();
            fontDirty = false;
        }
        ImGui_ImplSDLRenderer_NewFrame();
        ImDrawData* data = ImGui::GetDrawData();
        if (!data) return;
        // The backend draws in target pixels from the target's corner; the panel
        // was laid out in the play area, which may sit inside bars.
        SDL_Rect area;
        SDL_RenderGetViewport(target, &area);
        int outW = 0, outH = 0;
        SDL_GetRendererOutputSize(target, &outW, &outH);
        const ImVec2 off(static_cast<float>(area.x), static_cast<float>(area.y));
        // The vertices are moved in place, so drawing the same frame twice would shift it twice
        // without m_Translated; BuildFrame clears the flag for fresh data. With a play area
        // starting at (0, 120), a vertex at y = 10 moves to y = 130, and the clip rectangles move
        // by the same amount, or the content would be cut off at its old place.
        if ((off.x != 0 || off.y != 0) && !view.m_Translated) {
            view.m_Translated = true;
            for (int i = 0; i < data->CmdListsCount; ++i) {
                ImDrawList* list = data->CmdLists[i];
                for (ImDrawVert& v : list->VtxBuffer) v.pos = ImVec2(v.pos.x + off.x, v.pos.y + off.y);
                for (ImDrawCmd& c : list->CmdBuffer)
                    c.ClipRect = ImVec4(c.ClipRect.x + off.x, c.ClipRect.y + off.y, c.ClipRect.z + off.x, c.ClipRect.w + off.y);
            }
            // The display size has to cover the whole target now, because the backend limits
            // clipping to it and the shifted content may reach beyond the play area's own size.
            data->DisplaySize = ImVec2(static_cast<float>(outW), static_cast<float>(outH));
        }
        ImGui_ImplSDLRenderer_RenderDrawData(data);
    }
};
#else
// Without SDL nothing is rendered; the struct keeps fontDirty so that EnsureFont works the same in
// both builds.
struct CheatCodeView::Backend {
    bool fontDirty = true;
    explicit Backend(CheatCodeView&) {}
};
#endif

// ---------------------------------------------------------------- frame

CheatCodeView::CheatCodeView(CheatCode& panel) : m_Panel(panel) {
    // The context that was current before is put back at the end, so creating the view does not
    // disturb other users of ImGui. If there was none, the new context stays current.
    ImGuiContext* previous = ImGui::GetCurrentContext();
    m_Context = ImGui::CreateContext();
    ImGui::SetCurrentContext(m_Context);
    ImGuiIO& io = ImGui::GetIO();
    // Null file names stop ImGui from writing its settings and log files to the working directory.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
#ifdef KELVO_WITH_SDL
    const int keys[][2] = {{ImGuiKey_Tab, SDL_SCANCODE_TAB},         {ImGuiKey_LeftArrow, SDL_SCANCODE_LEFT},
                           {ImGuiKey_RightArrow, SDL_SCANCODE_RIGHT}, {ImGuiKey_UpArrow, SDL_SCANCODE_UP},
                           {ImGuiKey_DownArrow, SDL_SCANCODE_DOWN},   {ImGuiKey_Home, SDL_SCANCODE_HOME},
                           {ImGuiKey_End, SDL_SCANCODE_END},          {ImGuiKey_Delete, SDL_SCANCODE_DELETE},
                           {ImGuiKey_Backspace, SDL_SCANCODE_BACKSPACE}, {ImGuiKey_Enter, SDL_SCANCODE_RETURN},
                           {ImGuiKey_Escape, SDL_SCANCODE_ESCAPE},    {ImGuiKey_KeyPadEnter, SDL_SCANCODE_KP_ENTER},
                           {ImGuiKey_A, SDL_SCANCODE_A},              {ImGuiKey_C, SDL_SCANCODE_C},
                           {ImGuiKey_V, SDL_SCANCODE_V},              {ImGuiKey_X, SDL_SCANCODE_X}};
    // The first column is ImGui's own key, the second the scancode under which HandleEvent stores
    // it. Keys not listed here still reach KeysDown but have no editing function in the text
    // fields.
    for (const auto& k : keys) io.KeyMap[k[0]] = k[1];
#endif
    ImGui::StyleColorsDark();
    m_Backend = std::make_unique<Backend>(*this);
    ImGui::SetCurrentContext(previous ? previous : m_Context);
}

CheatCodeView::~CheatCodeView() {
    // The Backend goes first: its shutdown still needs the context that the next line destroys.
    m_Backend.reset();
    ImGui::DestroyContext(m_Context);
}

// Rebuilds the font atlas and the style when the size changes, otherwise returns at once. It needs
// m_Context to be current and has to run before ImGui::NewFrame, because the atlas may not change
// during a frame. m_FontSize starts at 0 and BuildFrame asks for at least 6, so the first call
// always builds.
void CheatCodeView::EnsureFont(int fontSize) {
    if (fontSize == m_FontSize) return;
    m_FontSize = fontSize;
    ImGuiIO& io = ImGui::GetIO();
    io.Fonts->Clear();
    const std::string file = FindFontFile();
    ImFont* font = file.empty() ? nullptr : io.Fonts->AddFontFromFileTTF(file.c_str(), static_cast<float>(fontSize));
    if (!font) {
        ImFontConfig config;
        config.SizePixels = static_cast<float>(fontSize);
        io.Fonts->AddFontDefault(&config);
    }
    io.Fonts->Build();
    m_Backend->fontDirty = true;

    ImGuiStyle& style = ImGui::GetStyle();
    // Starts again from the default style, because ScaleAllSizes multiplies the present values and
    // repeated size changes would otherwise pile up. A font size of 40 gives a scale of 40 / 13,
    // about 3.08, and sizes of 13 or less keep a scale of 1.
    style = ImGuiStyle();
    ImGui::StyleColorsDark(&style);
    const float scale = std::max(1.f, fontSize / 13.f);
    style.ScaleAllSizes(scale);
    // Set after the scaling, so these values replace the scaled ones: a font size of 40 gives a
    // scroll bar 24 pixels wide.
    style.ScrollbarSize = fontSize * 0.6f;
    style.WindowBorderSize = 0;
    // Opaque controls: the game behind the overlay must not show through the labels.
    style.Colors[ImGuiCol_Button] = ImVec4(0.16f, 0.33f, 0.62f, 1.f);
    style.Colors[ImGuiCol_ButtonHovered] = ImVec4(0.22f, 0.44f, 0.80f, 1.f);
    style.Colors[ImGuiCol_ButtonActive] = ImVec4(0.10f, 0.56f, 0.95f, 1.f);
    style.Colors[ImGuiCol_FrameBg] = ImVec4(0.10f, 0.13f, 0.22f, 1.f);
    style.Colors[ImGuiCol_FrameBgHovered] = ImVec4(0.14f, 0.19f, 0.32f, 1.f);
    style.Colors[ImGuiCol_FrameBgActive] = ImVec4(0.18f, 0.25f, 0.40f, 1.f);
    style.Colors[ImGuiCol_ChildBg] = ImVec4(0.06f, 0.08f, 0.14f, 1.f);
    style.Colors[ImGuiCol_PopupBg] = ImVec4(0.06f, 0.08f, 0.14f, 1.f);
}

void CheatCodeView::BuildFrame() {
    // The frame-rate line alone is enough to need a frame, but it does not count as interactive,
    // so turning it on does not swallow a press.
    const bool showing = m_Panel.IsShowingAnything() || m_Panel.showFps;
    // The tap that opened the panel is not also a press on what it opened over.
    const bool interactive = m_Panel.IsShowingAnything();
    if (interactive && !m_WasInteractive) m_IgnorePress = true;
    m_WasInteractive = interactive;
    if (!showing) {
        // Makes Draw skip the stale draw data of the last frame. A release still owed to ImGui is
        // dropped too, so it cannot eat the first press when the panel shows again.
        m_HasFrame = false;
        m_ReleaseNext = false;
        return;
    }
    // The lower bound of 1 keeps a window without area from giving an empty display.
    const int width = std::max(1, engine::Screen::width), height = std::max(1, engine::Screen::height);
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(m_Context);
    // The size follows the width: 1080 / 27 gives 40, and widths below 162 are held at 6.
    EnsureFont(std::max(6, FontSizeFor(width)));

    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(static_cast<float>(width), static_cast<float>(height));
    // ImGui requires a time step above zero, while the engine's may be 0, for example on a first
    // frame.
    io.DeltaTime = std::max(engine::Time::unscaledDeltaTime, 1e-4f);
    const engine::Vector2 pointer = engine::Input::pointerPosition();
    io.MousePos = ImVec2(pointer.x, pointer.y);
    // A press and release inside one frame is held down for that frame, so ImGui sees the click.
    bool down = engine::Input::GetPointer();
    // Second half of a quick tap. In the first frame the press is reported as held although the
    // pointer is already up; in the next one it is forced up, and that release is what makes an
    // ImGui button fire.
    if (m_ReleaseNext) {
        down = false;
        m_ReleaseNext = false;
    } else if (engine::Input::GetPointerDown() && !down) {
        down = true;
        m_ReleaseNext = true;
    }
    // While the press from before the panel is still held, ImGui sees the button as up. The frame
    // in which the pointer is found released still reports up, so only a later press can click.
    if (m_IgnorePress) {
        down = false;
        m_ReleaseNext = false;
        if (!engine::Input::GetPointer()) m_IgnorePress = false; // the next press is a fresh one
    }
    io.MouseDown[0] = down;

    ImGui::NewFrame();
    m_PasswordEdited = false;
    m_CloseRequested = false;
    switch (m_Panel.state()) {
    case ShowCheatCodeState::ShowCheatCode: DrawPanel(width, height); break;
    case ShowCheatCodeState::ShowPasswordInput: DrawPasswordPrompt(width, height); break;
    case ShowCheatCodeState::Hide: break;
    }
    // Submitted after the state's window, so the log viewer covers the entry list or the prompt
    // when both are shown.
    if (m_Panel.showReporter) DrawReporter(width, height);
    if (m_Panel.showFps) DrawFps();
    ImGui::Render();
    m_Translated = false;
    io.MouseWheel = 0;
    m_HasFrame = true;
    ImGui::SetCurrentContext(previous ? previous : m_Context);

    // After the frame: these may change the state the frame was drawn from.
    if (m_PasswordEdited) m_Panel.OnPasswordChanged();
    if (m_CloseRequested) m_Panel.QueueClose();
}

// ---------------------------------------------------------------- the panel

void CheatCodeView::DrawPanel(int width, int height) {
    // All measures derive from the font size. At a width of 1080 the font is 40, a button 400 by
    // 80, and the search field min(480, 410.4) = 410.4 wide.
    const float fs = static_cast<float>(m_FontSize);
    const float buttonW = 10 * fs, buttonH = 2 * fs;
    const ImGuiWindowFlags bare = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                  ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus;
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(ImVec2(static_cast<float>(width), static_cast<float>(height)));
    ImGui::PushStyleColor(ImGuiCol_WindowBg, ImVec4(0, 0, 0, 0.5f));
    ImGui::Begin("##CheatCodeOverlay", nullptr, bare);
    // Begin has already painted the background, so the colour can be taken back here without
    // leaking into the child windows and controls.
    ImGui::PopStyleColor();

    if (SizedButton("Close", buttonH, buttonW)) m_CloseRequested = true;
    // The search sits at the top right: its label, then the field up to the edge.
    const float labelW = ImGui::CalcTextSize("Search").x;
    const float fieldW = std::min(buttonW * 1.2f, width * 0.38f);
    ImGui::SameLine(width - fieldW - labelW - ImGui::GetStyle().ItemSpacing.x - ImGui::GetStyle().WindowPadding.x);
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted("Search");
    ImGui::SameLine();
    ImGui::SetNextItemWidth(fieldW);
    // Makes the field as tall as a button: with a font of 40 and buttons of 80, the padding is 20
    // above and 20 below the text.
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(fs * 0.3f, (buttonH - fs) / 2));
    // Edits the panel's own string in place, so the VisibleEntries call further down already sees
    // the new text in the same frame.
    ImGui::InputText("##Search", &m_Panel.searchText);
    ImGui::PopStyleVar();

    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(fs * 0.4f, buttonH * 0.2f));
    ImGui::BeginChild("##CheatCodeList", ImVec2(0, height * 0.9f), false, ImGuiWindowFlags_NoBackground);
    // A finger drags the list, even when it went down on an entry: past a short way the
    // press becomes a drag and no longer clicks. A mouse wheel scrolls it as well.
    const ImGuiIO& io = ImGui::GetIO();
    // The held entry is ImGui's active item and would normally make the window count as not
    // hovered, hence AllowWhenBlockedByActiveItem. With a font of 40 the drag starts after 20
    // pixels. While a text field is being edited the drag is left to it, for selecting text.
    if (ImGui::IsWindowHovered(ImGuiHoveredFlags_ChildWindows | ImGuiHoveredFlags_AllowWhenBlockedByActiveItem) &&
        ImGui::IsMouseDragging(0, fs * 0.5f) && !io.WantTextInput) {
        ImGui::SetScrollY(ImGui::GetScrollY() - io.MouseDelta.y);
        // An entry that is no longer active does not report a click when the finger lifts, so
        // scrolling cannot set off a cheat.
        if (ImGui::IsAnyItemActive()) ImGui::ClearActiveID();
    }

    for (const CheatCodeParam* entry : m_Panel.VisibleEntries()) {
        const std::uint64_t id = entry->id;
        // The entry is looked up again by id to get a record that can be edited; an id that no
        // longer resolves is skipped.
        CheatCodeParam* p = m_Panel.GetCheatCodeParamById(id);
        if (!p) continue;
        // ImGui derives a control's identity from its label, so the entry's id is pushed to keep
        // entries with equal labels, and the repeated "##value" and "##pick" controls, apart.
        ImGui::PushID(static_cast<int>(id));
        ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(fs * 0.3f, (buttonH - fs) / 2));
        switch (p->type) {
        case CheatCodeType::Button:
            if (SizedButton(p->buttonText.c_str(), buttonH)) m_Panel.QueuePress(id);
            break;
        case CheatCodeType::ButtonWithInputText: {
            // The button stands before its fields, but the press is queued only after they are
            // drawn, so that text typed in this same frame is already in inputParams.
            const bool pressed = SizedButton(p->buttonText.c_str(), buttonH);
            for (size_t i = 0; i < p->inputParams.size(); ++i) {
                InputParam& input = p->inputParams[i];
                ImGui::SameLine();
                if (!input.label.empty()) {
                    ImGui::AlignTextToFramePadding();
                    ImGui::TextUnformatted(input.label.c_str());
                    ImGui::SameLine();
                }
                ImGui::PushID(static_cast<int>(i));
                ImGui::SetNextItemWidth(buttonW * 0.8f);
                ImGui::InputText("##value", &input.value);
                ImGui::PopID();
            }
            if (pressed) m_Panel.QueuePress(id);
            break;
        }
        case CheatCodeType::ButtonWithDropdown: {
            // An entry of this type must carry a dropdownParam; it is used here without a check.
            DropdownParam& d = *p->dropdownParam;
            ImGui::AlignTextToFramePadding();
            ImGui::TextUnformatted(p->buttonText.c_str());
            ImGui::SameLine();
            const std::string caption = d.isOpen ? std::string("Close") : d.selected();
            // The "##pick" suffix is not shown. It gives the button a non-empty name even when
            // selected() returns an empty text for an index out of range.
            if (SizedButton((caption + "##pick").c_str(), buttonH, buttonW)) d.isOpen = !d.isOpen;
            if (d.isOpen) {
                // Shows at most five rows; a longer list scrolls inside its box. With a font of 40
                // a row is 56 + 16 = 72 pixels, so twelve options get 5 * 72 = 360 plus the
                // padding.
                const float rows = std::min<float>(static_cast<float>(d.options.size()), 5.f);
                const ImGuiStyle& style = ImGui::GetStyle();
                const float rowH = buttonH * 0.7f + style.ItemSpacing.y;
                ImGui::BeginChild("##options", ImVec2(buttonW * 1.6f, rows * rowH + 2 * style.WindowPadding.y), true);
                for (int k = 0; k < static_cast<int>(d.options.size()); ++k) {
                    // Kept in a constant so that the push and the pop of the colour below always
                    // match.
                    const bool isSelected = k == d.value;
                    if (isSelected) ImGui::PushStyleColor(ImGuiCol_Text, CYAN);
                    ImGui::PushID(k);
                    if (ImGui::Selectable(d.options[k].c_str(), isSelected, 0, ImVec2(0, buttonH * 0.7f)))
                        m_Panel.QueuePick(id, k);
                    ImGui::PopID();
                    if (isSelected) ImGui::PopStyleColor();
                }
                ImGui::EndChild();
            }
            break;
        }
        }
        ImGui::PopStyleVar();
        ImGui::PopID();
    }
    ImGui::EndChild();
    ImGui::PopStyleVar();
    ImGui::End();
}

// Centres the prompt at half the width and 40% of the height, with the height fitted to its
// content. At a width of 1080 it is min(972, 880) = 880 wide.
void CheatCodeView::DrawPasswordPrompt(int width, int height) {
    const float fs = static_cast<float>(m_FontSize);
    const float buttonW = 10 * fs, buttonH = 2 * fs;
    ImGui::SetNextWindowPos(ImVec2(width * 0.5f, height * 0.4f), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
    ImGui::SetNextWindowSize(ImVec2(std::min(width * 0.9f, buttonW * 2.2f), 0));
    ImGui::Begin("##CheatCodePrompt", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                     ImGuiWindowFlags_AlwaysAutoResize);
    ImGui::TextUnformatted("Code");
    ImGui::SetNextItemWidth(-1);
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(fs * 0.3f, (buttonH - fs) / 2));
    // Gives the field the focus only in the frame the prompt appears, so typing works without a
    // tap; doing so in every frame would keep pulling the focus back from the button.
    if (ImGui::IsWindowAppearing()) ImGui::SetKeyboardFocusHere();
    if (ImGui::InputText("##code", &m_Panel.passwordText)) m_PasswordEdited = true;
    ImGui::PopStyleVar();
    // Only asks for the prompt to close: edits of the code are reported separately through
    // m_PasswordEdited.
    if (SizedButton("Send", buttonH, ImGui::GetContentRegionAvail().x)) m_CloseRequested = true;
    // Has to be read before End, while the prompt is still the current window. The result then
    // tells a press outside the prompt, which closes it, from one inside. The tap that opened the
    // prompt does not count, because BuildFrame hides it behind m_IgnorePress.
    const bool hovered = ImGui::IsWindowHovered(ImGuiHoveredFlags_ChildWindows | ImGuiHoveredFlags_AllowWhenBlockedByActiveItem);
    ImGui::End();
    if (ImGui::IsMouseClicked(0) && !hovered) m_CloseRequested = true;
}

void CheatCodeView::DrawReporter(int width, int height) {
    const float fs = static_cast<float>(m_FontSize);
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(ImVec2(static_cast<float>(width), static_cast<float>(height)));
    ImGui::PushStyleColor(ImGuiCol_WindowBg, ImVec4(0, 0, 0, 0.85f));
    ImGui::Begin("##CheatCodeReporter", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove);
    ImGui::PopStyleColor();
    // Takes effect from the next frame; the rest of this one is still drawn, so each Begin keeps
    // its End.
    if (SizedButton("Close", 2 * fs, 10 * fs)) m_Panel.showReporter = false;
    ImGui::BeginChild("##log", ImVec2(0, 0), false, ImGuiWindowFlags_HorizontalScrollbar);
    if (ImGui::IsWindowHovered() && ImGui::IsMouseDragging(0)) ImGui::SetScrollY(ImGui::GetScrollY() - ImGui::GetIO().MouseDelta.y);
    // The local vector keeps its size while the rows are drawn, so the indices handed out by the
    // clipper stay valid.
    const std::vector<Logs> logs = SaveLog::GetLog();
    ImGuiListClipper clipper;
    // The clipper submits only the rows in view, which keeps a long log cheap to draw.
    clipper.Begin(static_cast<int>(logs.size()));
    while (clipper.Step())
        for (int i = clipper.DisplayStart; i < clipper.DisplayEnd; ++i) {
            const Logs& l = logs[i];
            const bool bad = l.type == "error" || l.type == "exception" || l.type == "assert";
            const ImVec4 color = bad ? ImVec4(1, 0.45f, 0.45f, 1) : l.type == "warning" ? ImVec4(1, 0.85f, 0.3f, 1) : ImVec4(1, 1, 1, 1);
            // The log text goes in as an argument, never as the format, so a percent sign in a
            // message is printed as it is.
            ImGui::TextColored(color, "%s %s", l.dateTime.c_str(), l.condition.c_str());
        }
    // Follows the newest line unless the tester has scrolled back.
    if (ImGui::GetScrollY() >= ImGui::GetScrollMaxY()) ImGui::SetScrollHereY(1.0f);
    ImGui::EndChild();
    ImGui::End();
}

void CheatCodeView::DrawFps() {
    // Bottom right: clear of the panel's own buttons and of the game's gold and level.
    ImGui::SetNextWindowPos(ImGui::GetIO().DisplaySize, ImGuiCond_Always, ImVec2(1, 1));
    // NoInputs below lets presses pass through to whatever lies under the line.
    ImGui::SetNextWindowBgAlpha(0.4f);
    ImGui::Begin("##CheatCodeFps", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoInputs | ImGuiWindowFlags_AlwaysAutoResize |
                     ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing);
    // Framerate is ImGui's running average over recent frames, worked out from the DeltaTime set
    // in BuildFrame, so it follows a sudden change with some delay.
    ImGui::Text("FPS: %.0f", ImGui::GetIO().Framerate);
    ImGui::End();
}

} // namespace Kelvo
