#pragma once
// The hidden debug panel: a searchable list of buttons, text inputs and drop-downs
// drawn over the game, through which any part of the game offers its cheats.
// Opened by taps in the screen's corners; outside an editor build it first asks
// for the daily access code, or opens at once on an allowlisted device.
//
// Entries are changed only between frames: what a press asks for is queued while
// the panel is drawn and run after the frame, each entry found again by its id.
#include "core/ICheatCodePanel.h"
#include "core/_BaseBehaviour.h"
#include "debug/cheat/CheatCodeTypes.h"
#include "debug/cheat/CheatSettings.h"

#include "engine/core/Math.h"

#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Kelvo {

class CheatCodeView;

/// One editable field of a record, read and written through a lookup made when
/// the entry is used, never through a pointer kept from when it was added.
struct CheatField {
    enum class Kind { Bool, Int, Int64, Float, Double, String };
    std::string name;
    Kind kind = Kind::Int;
    /// The field's value as text ("True"/"False" for a bool); nullopt when the record is gone.
    std::function<std::optional<std::string>()> get;
    /// Stores text parsed whole; false (and nothing changed) when it does not parse.
    std::function<bool(const std::string&)> set;
};

class CheatCode : public _BaseBehaviour, public ICheatCodePanel {
public:
    CheatCode();
    ~CheatCode() override;

    /// Editor builds open the panel without the code and offer the arrow keys.
#ifdef KELVO_CHEAT_EDITOR
    static constexpr bool IS_EDITOR_BUILD = true;
#else
    static constexpr bool IS_EDITOR_BUILD = false;
#endif
    static constexpr const char* PREBUILD_DATA = "PrebuildData";
    static constexpr const char* RESET_LABEL = "RESET Player Data!!!!!";
    static constexpr const char* RESET_SAME_AB_LABEL = "RESET Player Data but same AB test";

    int positionActivate = TopRight | BotLeft;
    float topOffset = 0; ///< fraction of the screen height reserved at the top
    bool haveOpenedCheatCode = false;
    std::vector<std::function<void()>> onCheatCodeOpen;
    std::vector<std::function<void()>> onCheatCodeClose;
    std::vector<std::function<void(ShowCheatCodeState)>> onCheatCodeStateChange;
    std::string searchText;
    std::string passwordText;

    // ---- entries ----
    void AddCheatCodeButton(const std::string& buttonText, std::function<void(CheatCodeParam&)> onClick);
    void AddCheatCodeButtonWithInput(const std::string& buttonText, std::function<void(CheatCodeParam&)> onClick,
                                     std::vector<InputParam> inputParams);
    void AddCheatCodeButtonWithDropdown(const std::string& buttonText, std::function<void(int)> onPick,
                                        std::vector<std::string> options, int defaultValue) override;
    /// The game's typed-input entries: one field per (label, default text).
    void AddCheatCodeWithInputs(const std::string& buttonText,
                                std::vector<std::pair<std::string, std::string>> inputs,
                                std::function<void(const std::vector<std::string>&)> onSubmit) override;
    /// A "Toggle {className} Params" button, then one entry per field: a bool flips,
    /// a number or text is typed in. onChange runs after every change.
    void AddCheatCodeFromObject(const std::string& className, std::vector<CheatField> fields,
                                std::function<void()> onChange);
    /// Hides the className + "/" entries (false), or brings stashed ones back at the end (true).
    bool ToggleClassParam(const std::string& className);
    CheatCodeParam* GetCheatCodeParam(const std::string& buttonText);
    CheatCodeParam* GetCheatCodeParamById(std::uint64_t id);
    void RemoveCheatCodeButtonByName(const std::string& buttonText);
    const std::vector<CheatCodeParam>& Entries() const { return m_CheatCodeParamList; }
    /// The entries whose label holds the search text, ignoring case; all for an empty search.
    std::vector<const CheatCodeParam*> VisibleEntries() const;

    // ---- actions, queued while drawing ----
    void QueuePress(std::uint64_t id);
    void QueuePick(std::uint64_t id, int option);
    void QueueClose();
    /// Runs what was queued, in order; an action that throws is logged and the rest still run.
    void RunQueuedActions();
    bool HasQueuedActions() const { return !m_Queue.empty(); }

    // ---- state ----
    void SetCheatCodeState(ShowCheatCodeState state);
    ShowCheatCodeState state() const { return m_ShowCheatCodeState; }
    bool isUnlocked() const { return m_HaveInputPassword; }
    void ToggleEventSystem(bool enabled);
    void ResetPlayerData();
    void ResetPlayerDataWithoutChangeAb();

    // ---- opening ----
    /// A release of the primary pointer at a screen pixel of a w x h screen.
    void OnPointerReleased(engine::Vector2 screen, int width, int height);
    bool IsInEnabledCorner(engine::Vector2 screen, int width, int height) const;
    int tapCount() const { return m_TestIndex; }
    /// The allowlist step with the text of the "PrebuildData" resource (nullopt: missing).
    void CheckPrebuildData(const std::optional<std::string>& prebuildData, const std::string& advertisingId);
    /// The code field's content changed: unlocks and shows the panel when it is today's code.
    void OnPasswordChanged();
    /// Today's code (UTC); empty without build settings.
    std::string CurrentCode() const;

    /// Settings used from now on (tests; normally read from the settings file at wake-up).
    void SetSettings(std::optional<CheatSettings> settings) { m_Settings = settings; }
    const std::optional<CheatSettings>& settings() const { return m_Settings; }
    /// The clock the daily code reads (tests).
    std::function<std::chrono::system_clock::time_point()> clock = [] { return std::chrono::system_clock::now(); };

    // ---- the panel's own widgets ----
    bool showFps = false;
    bool showReporter = false;
    /// Whether anything of the panel is on screen and takes the taps.
    bool IsShowingAnything() const {
        return m_ShowCheatCodeState != ShowCheatCodeState::Hide || showReporter;
    }

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    CheatCodeParam& Append(CheatCodeParam param);
    void AddBuiltInEntries();
    void AddServicesEntries();
    void RunOne(std::uint64_t id, std::optional<int> option);
    void ShowUnlockedOrPrompt();

    ShowCheatCodeState m_ShowCheatCodeState = ShowCheatCodeState::Hide;
    std::vector<CheatCodeParam> m_CheatCodeParamList;
    std::map<std::string, std::vector<CheatCodeParam>> dictionaryCheatCodeFromObject;
    int m_TestIndex = 0;
    bool m_HaveInputPassword = false;
    std::uint64_t m_NextId = 1;
    struct Queued {
        std::uint64_t id = 0; ///< 0: close the panel
        std::optional<int> option;
    };
    std::deque<Queued> m_Queue;
    std::optional<CheatSettings> m_Settings;
    std::unique_ptr<CheatCodeView> m_View;
};

} // namespace Kelvo
