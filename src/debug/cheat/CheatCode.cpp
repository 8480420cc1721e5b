/*
 * Runs an in-game cheat panel: a list of labelled entries with actions, a tap gesture that opens
 * it, and a code or a device list that unlocks it. Presses are queued by entry id and run in
 * LateUpdate after the view has built its frame, so an action may change the list. State changes
 * go through SetCheatCodeState, which tells the listeners and turns the game's event system off
 * and on. The built-in entries are registered in Awake and Start, and adding an entry under the
 * same label replaces the earlier one.
 */
#include "debug/cheat/CheatCode.h"

#include "engine/core/JsonReader.h"

#include "analytics/EventCountModule.h"
#include "analytics/ServiceData.h"
#include "core/ModuleController.h"
#include "core/Pool.h"
#include "data/BuildSettings.h"
#include "data/Game.h"
#include "data/PlayerSecret.h"
#include "debug/cheat/CheatCodeView.h"
#include "debug/cheat/CheatDailyCode.h"
#include "debug/cheat/CheatInput.h"
#include "services/ApplovinModule.h"
#include "services/ServicesController.h"

#include "engine/core/Application.h"
#include "engine/core/Camera.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/TapRouter.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/EventSystem.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

namespace Kelvo {
namespace {

constexpr const char* CMP_DEVICE_HASHED_ID = "CMP_DEVICE_HASHED_ID";
constexpr const char* ADJUST_SAND_BOX = "ADJUST_SAND_BOX";
const std::vector<std::string> CRASH_KINDS = {"AccessViolation", "FatalError", "Abort", "PureVirtualFunction"};
// The picked index is cast to CheatCodeExceptionType, so this order has to match that enum's
// values.
const std::vector<std::string> EXCEPTION_KINDS = {"Exception", "OutOfRange", "Null"};

const char* BoolText(bool b) { return b ? "True" : "False"; }

/// A missing object met where one was expected.
struct MissingObjectError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

bool StartsWith(const std::string& s, const std::string& prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

void Refuse(const CheatCodeParam& p, const std::string& text, const char* wants) {
    engine::Log::Warningf("Cheat \"{}\": \"{}\" is not {}; nothing changed", p.buttonText, text, wants);
}

std::string FirstInput(const CheatCodeParam& p) { return p.inputParams.empty() ? std::string() : p.inputParams[0].value; }

} // namespace

CheatCode::CheatCode() = default;
CheatCode::~CheatCode() = default;

// ====================================================================== entries

CheatCodeParam& CheatCode::Append(CheatCodeParam param) {
    // Adding a label that exists replaces the entry. The new one gets a new id, so a press still
    // queued for the old entry finds nothing in RunOne.
    RemoveCheatCodeButtonByName(param.buttonText);
    // Ids must stay clear of 0, which the queue uses for closing the panel.
    param.id = m_NextId++;
    m_CheatCodeParamList.push_back(std::move(param));
    return m_CheatCodeParamList.back();
}

void CheatCode::AddCheatCodeButton(const std::string& buttonText, std::function<void(CheatCodeParam&)> onClick) {
    CheatCodeParam p;
    p.type = CheatCodeType::Button;
    p.buttonText = buttonText;
    p.action = std::move(onClick);
    Append(std::move(p));
}

void CheatCode::AddCheatCodeButtonWithInput(const std::string& buttonText, std::function<void(CheatCodeParam&)> onClick,
                                            std::vector<InputParam> inputParams) {
    CheatCodeParam p;
    p.type = CheatCodeType::ButtonWithInputText;
    p.buttonText = buttonText;
    p.action = std::move(onClick);
    p.inputParams = std::move(inputParams);
    Append(std::move(p));
}

void CheatCode::AddCheatCodeWithInputs(const std::string& buttonText,
                                       std::vector<std::pair<std::string, std::string>> inputs,
                                       std::function<void(const std::vector<std::string>&)> onSubmit) {
    std::vector<InputParam> fields;
    for (auto& [label, value] : inputs) fields.push_back({std::move(label), std::move(value)});
    AddCheatCodeButtonWithInput(
        buttonText,
        [onSubmit = std::move(onSubmit)](CheatCodeParam& entry) {
            std::vector<std::string> typed;
            for (const InputParam& field : entry.inputParams) typed.push_back(field.value);
            if (onSubmit) onSubmit(typed);
        },
        std::move(fields));
}

void CheatCode::AddCheatCodeButtonWithDropdown(const std::string& buttonText, std::function<void(int)> onPick,
                                               std::vector<std::string> options, int defaultValue) {
    CheatCodeParam p;
    p.type = CheatCodeType::ButtonWithDropdown;
    p.buttonText = buttonText;
    // The inner max keeps the upper bound from falling to -1 for an empty list, which std::clamp
    // does not allow. With 3 options a default of 7 becomes 2. The size is read before the next
    // initializer moves options away, as braces evaluate left to right.
    p.dropdownParam = DropdownParam{std::clamp(defaultValue, 0, std::max(0, static_cast<int>(options.size()) - 1)),
                                    std::move(options)};
    // RunOne stores the picked option before calling this, so value is already the new pick.
    p.action = [pick = std::move(onPick)](CheatCodeParam& self) {
        if (pick && self.dropdownParam) pick(self.dropdownParam->value);
    };
    Append(std::move(p));
}

void CheatCode::AddCheatCodeFromObject(const std::string& className, std::vector<CheatField> fields,
                                       std::function<void()> onChange) {
    // The whole earlier set goes, whatever values its labels showed then.
    dictionaryCheatCodeFromObject.erase(className);
    const std::string toggle = "Toggle " + className + " Params";
    // Append matches whole labels, but these carry a value at the end: "Game/sound: True" would
    // not be replaced by a new "Game/sound: False". The prefixes catch both.
    std::erase_if(m_CheatCodeParamList, [&](const CheatCodeParam& p) {
        return StartsWith(p.buttonText, className + "/") || StartsWith(p.buttonText, toggle);
    });
    // The label shows no state until the first press, which hides the fields and makes it end in
    // False.
    AddCheatCodeButton(toggle, [this, className](CheatCodeParam& self) {
        const bool shown = ToggleClassParam(className);
        self.buttonText = fmt::format("Toggle {0} Params: {1}", className, BoolText(shown));
    });
    // Shared because each entry's action outlives this call and std::function copies its captures;
    // all fields then call one and the same callback.
    auto changed = std::make_shared<std::function<void()>>(std::move(onChange));
    for (CheatField& f : fields) {
        const std::string label = className + "/" + f.name;
        auto field = std::make_shared<CheatField>(std::move(f));
        if (field->kind == CheatField::Kind::Bool) {
            const std::string now = field->get ? field->get().value_or("?") : "?";
            AddCheatCodeButton(fmt::format("{0}/{1}: {2}", className, field->name, now),
                               [className, field, changed](CheatCodeParam& self) {
                                   // Read again at the press, since the value may have changed
                                   // after the label was written; the flip then starts from the
                                   // record and not from the label.
                                   std::optional<std::string> value = field->get();
                                   if (!value) {
                                       engine::Log::Warningf("Cheat \"{}\": the record is gone", self.buttonText);
                                       return;
                                   }
                                   const bool flipped = *value != "True";
                                   field->set(BoolText(flipped));
                                   self.buttonText = fmt::format("{0}/{1}: {2}", className, field->name, BoolText(flipped));
                                   if (*changed) (*changed)();
                               });
        } else {
            InputParam input;
            input.value = field->get ? field->get().value_or("") : "";
            AddCheatCodeButtonWithInput(label, [field, changed](CheatCodeParam& self) {
                const std::string text = FirstInput(self);
                if (!field->set(text)) {
                    Refuse(self, text, "a value of this field's kind");
                    return;
                }
                if (*changed) (*changed)();
            }, {input});
        }
    }
}

// Returns whether the fields are shown afterwards. A filled stash means hidden, so the first call
// moves entries out and the second brings them back with their ids, at the end of the list and not
// where they stood.
bool CheatCode::ToggleClassParam(const std::string& className) {
    const std::string prefix = className + "/";
    auto& stash = dictionaryCheatCodeFromObject[className];
    if (!stash.empty()) {
        for (CheatCodeParam& p : stash) m_CheatCodeParamList.push_back(std::move(p));
        // Moved-from entries still count as elements, so without this the stash would go on
        // looking filled.
        stash.clear();
        return true;
    }
    // The stable partition keeps both groups in their order and gathers the matching entries at
    // the tail, so they can be moved out and erased as one range.
    auto hidden = std::stable_partition(m_CheatCodeParamList.begin(), m_CheatCodeParamList.end(),
                                        [&](const CheatCodeParam& p) { return !StartsWith(p.buttonText, prefix); });
    std::move(hidden, m_CheatCodeParamList.end(), std::back_inserter(stash));
    m_CheatCodeParamList.erase(hidden, m_CheatCodeParamList.end());
    return false;
}

CheatCodeParam* CheatCode::GetCheatCodeParam(const std::string& buttonText) {
    for (CheatCodeParam& p : m_CheatCodeParamList)
        if (p.buttonText == buttonText) return &p;
    return nullptr;
}

// Entries hidden in a stash are not searched, so a press on one of them is dropped.
CheatCodeParam* CheatCode::GetCheatCodeParamById(std::uint64_t id) {
    for (CheatCodeParam& p : m_CheatCodeParamList)
        if (p.id == id) return &p;
    return nullptr;
}

void CheatCode::RemoveCheatCodeButtonByName(const std::string& buttonText) {
    std::erase_if(m_CheatCodeParamList, [&](const CheatCodeParam& p) { return p.buttonText == buttonText; });
}

// Matches the search text anywhere in the label, ignoring case; an empty search gives the whole
// list. The pointers refer into the list and go stale when it changes.
std::vector<const CheatCodeParam*> CheatCode::VisibleEntries() const {
    const std::string needle = CheatInput::ToLower(searchText);
    std::vector<const CheatCodeParam*> out;
    for (const CheatCodeParam& p : m_CheatCodeParamList)
        if (needle.empty() || CheatInput::ToLower(p.buttonText).find(needle) != std::string::npos) out.push_back(&p);
    return out;
}

// ====================================================================== actions

void CheatCode::QueuePress(std::uint64_t id) { m_Queue.push_back({id, std::nullopt}); }
void CheatCode::QueuePick(std::uint64_t id, int option) { m_Queue.push_back({id, option}); }
// Id 0 belongs to no entry; RunOne takes it as the order to hide the panel.
void CheatCode::QueueClose() { m_Queue.push_back({0, std::nullopt}); }

void CheatCode::RunQueuedActions() {
    // Taken out first: an action may queue more, which then wait for the next frame.
    std::deque<Queued> batch;
    batch.swap(m_Queue);
    for (const Queued& q : batch) RunOne(q.id, q.option);
}

void CheatCode::RunOne(std::uint64_t id, std::optional<int> option) {
    if (id == 0) {
        SetCheatCodeState(ShowCheatCodeState::Hide);
        return;
    }
    CheatCodeParam* p = GetCheatCodeParamById(id);
    if (!p) return; // replaced or hidden since it was pressed
    if (option) {
        if (!p->dropdownParam || *option < 0 || *option >= static_cast<int>(p->dropdownParam->options.size())) return;
        p->dropdownParam->value = *option;
        p->dropdownParam->isOpen = false;
    }
    // The action works on a copy: it may add, replace or remove entries (its own too),
    // which moves the list. What it shows of itself is written back by id afterwards.
    CheatCodeParam copy = *p;
    if (!copy.action) return;
    // Exceptions end here as a log line, so a failing cheat does not stop the rest of the queue.
    // The errors thrown by the "Create Exception!!!!!" entry land here too.
    try {
        copy.action(copy);
    } catch (const std::exception& e) {
        engine::Log::Errorf("Cheat \"{}\" failed: {}", copy.buttonText, e.what());
    } catch (...) {
        engine::Log::Errorf("Cheat \"{}\" failed with an unknown error", copy.buttonText);
    }
    // p may dangle after the action, hence the new lookup. Label and dropdown state are copied
    // back even after an exception; changes an action makes to its copy's inputParams or action
    // are lost.
    if (CheatCodeParam* after = GetCheatCodeParamById(id)) {
        after->buttonText = copy.buttonText;
        after->dropdownParam = copy.dropdownParam;
    }
}

// ====================================================================== state

void CheatCode::SetCheatCodeState(ShowCheatCodeState state) {
    const ShowCheatCodeState old = m_ShowCheatCodeState;
    m_ShowCheatCodeState = state;
    // A copy of the list is walked, so a listener may add or remove listeners without upsetting
    // the loop.
    for (auto& f : std::vector(onCheatCodeStateChange))
        if (f) f(state);
    if (state == ShowCheatCodeState::Hide) {
        ToggleEventSystem(true);
        for (auto& f : std::vector(onCheatCodeClose))
            if (f) f();
    } else if (old == ShowCheatCodeState::Hide) {
        // Going from the password prompt to the panel is not an opening: the event system is
        // already off and the open listeners have been told.
        haveOpenedCheatCode = true;
        ToggleEventSystem(false);
        for (auto& f : std::vector(onCheatCodeOpen))
            if (f) f();
    }
}

void CheatCode::ToggleEventSystem(bool enabled) {
    if (engine::EventSystem* events = engine::EventSystem::current()) events->SetEnabled(enabled);
}

// Needs a Game in Pool. Wipes all preferences, the debug log switch included, and saves before
// quitting so the emptied store is what reaches the disk. A failed save is logged and the
// application quits all the same.
void CheatCode::ResetPlayerData() {
    Pool::Get<Kelvo::Game>()->isDebugReset = true;
    engine::PlayerPrefs::DeleteAll();
    if (!engine::PlayerPrefs::Save()) engine::Log::Error("RESET Player Data: the emptied store could not be written");
    engine::Application::Quit();
}

// Rewrites just the "PlayerData" entry, so the other keys in both stores stay. The write goes
// through the services because the entry lives in the secured store; without them nothing is
// reset, yet the application still quits.
void CheatCode::ResetPlayerDataWithoutChangeAb() {
    Pool::Get<Kelvo::Game>()->isDebugReset = true;
    if (ServicesController* services = Services()) {
        services->DataSecure().SetString("PlayerData", "");
        services->DataSecure().Save();
        services->DataNormal().Save();
    } else {
        engine::Log::Error("RESET Player Data but same AB test: no services to reach the secured store");
    }
    engine::Application::Quit();
}

// ====================================================================== opening

bool CheatCode::IsInEnabledCorner(engine::Vector2 p, int width, int height) const {
    if (!m_Settings || width <= 0 || height <= 0) return false;
    // A fraction of the width serves both directions, which makes the corners square: 0.2 of a
    // 1000 pixel width gives 200 by 200.
    const float band = m_Settings->cornerBand * static_cast<float>(width);
    const float top = std::clamp(topOffset, 0.f, 1.f) * static_cast<float>(height);
    const bool left = p.x >= 0 && p.x < band;
    const bool right = p.x >= width - band && p.x <= width;
    const bool upper = p.y >= top && p.y < top + band;
    const bool lower = p.y >= height - band && p.y <= height;
    // positionActivate is a bit mask, so several corners can be on at once, and releases in
    // different ones add to the same run.
    return ((positionActivate & TopLeft) && left && upper) || ((positionActivate & TopRight) && right && upper) ||
           ((positionActivate & BotLeft) && left && lower) || ((positionActivate & BotRight) && right && lower);
}

void CheatCode::OnPointerReleased(engine::Vector2 screen, int width, int height) {
    if (!m_Settings) return;
    if (!IsInEnabledCorner(screen, width, height)) {
        // The run has to be unbroken: one release elsewhere starts the count again.
        m_TestIndex = 0;
        return;
    }
    ++m_TestIndex;
    const bool openDirect = m_HaveInputPassword || IS_EDITOR_BUILD;
    // With runs of 3 and 10, an unlocked panel opens at the third release. A locked one passes 3
    // without effect and brings up the password prompt at 10.
    if ((m_TestIndex == m_Settings->shortTapRun && openDirect) || m_TestIndex >= m_Settings->longTapRun) {
        m_TestIndex = 0;
        ServicesController* services = Services();
        if (services && !services->IsHaveIDFA()) services->RequestUserIdfa();
        if (openDirect) {
            SetCheatCodeState(ShowCheatCodeState::ShowCheatCode);
            return;
        }
        passwordText.clear();
        // The prompt goes up before the device list is checked, because a listed device switches
        // on to the panel at once; the other way round the prompt would replace it.
        SetCheatCodeState(ShowCheatCodeState::ShowPasswordInput);
        CheckPrebuildData(engine::Resources::LoadText(std::string("config/") + PREBUILD_DATA + ".json"),
                          services ? services->UserIDFA() : std::string());
        return;
    }
    // Until the code or the device list has unlocked the panel, a corner release that does not
    // complete a run closes what is showing. After that the panel stays open.
    if (!m_HaveInputPassword && m_ShowCheatCodeState != ShowCheatCodeState::Hide)
        SetCheatCodeState(ShowCheatCodeState::Hide);
}

void CheatCode::CheckPrebuildData(const std::optional<std::string>& prebuildData, const std::string& advertisingId) {
    if (IS_EDITOR_BUILD || !prebuildData) return;
    engine::JsonResult<std::vector<std::string>> read = engine::ParseJsonAs<std::vector<std::string>>(*prebuildData);
    if (!read) {
        engine::Log::Warningf("{} cannot be read ({}); taken as missing", PREBUILD_DATA, read.error.Message());
        return;
    }
    const std::vector<std::string>& ids = *read.value;
    // An empty or all-zero id is what a device without one reports: it would match them all.
    auto isRealId = [](const std::string& id) {
        return std::any_of(id.begin(), id.end(), [](char c) { return c != '0' && c != '-' && c != ' '; });
    };
    const bool listed = isRealId(advertisingId) && std::find(ids.begin(), ids.end(), advertisingId) != ids.end();
    if (m_HaveInputPassword || listed) {
        // The same flag the right code sets, so from now on the short run opens the panel
        // directly.
        m_HaveInputPassword = true;
        SetCheatCodeState(ShowCheatCodeState::ShowCheatCode);
    }
}

std::string CheatCode::CurrentCode() const {
    if (!m_Settings) return {};
    return CheatDailyCode::For(clock(), m_Settings->codeOffset);
}

void CheatCode::OnPasswordChanged() {
    const std::string code = CurrentCode();
    // Without settings the code is empty, and an empty input field would match it.
    if (code.empty()) return;
    // The typed side alone is trimmed and lowered, so the generated code has to be lower case
    // already.
    if (CheatInput::ToLower(CheatInput::Trim(passwordText)) != code) return;
    m_HaveInputPassword = true;
    passwordText.clear();
    SetCheatCodeState(ShowCheatCodeState::ShowCheatCode);
}

// ====================================================================== built-in cheats

void CheatCode::AddBuiltInEntries() {
    AddCheatCodeButton("Show Reporter", [this](CheatCodeParam&) {
        showReporter = true;
        SetCheatCodeState(ShowCheatCodeState::Hide);
    });
    AddCheatCodeButton("Show FPS", [this](CheatCodeParam& self) {
        showFps = !showFps;
        self.buttonText = showFps ? "Hide FPS" : "Show FPS";
    });
    AddCheatCodeButton("Toggle Debug Log", [](CheatCodeParam& self) {
        const bool enable = engine::Log::Filter() != engine::LogType::Log;
        engine::Log::SetFilter(enable ? engine::LogType::Log : engine::LogType::Warning);
        engine::Log::SetConsoleVerbose(enable);
        engine::PlayerPrefs::SetInt(ModuleController::LOG_ENABLED_KEY, enable ? 1 : 0);
        self.buttonText = std::string("Debug Log: ") + (enable ? "enabled" : "disabled");
    });
    AddCheatCodeButtonWithInput("Time Scale", [](CheatCodeParam& self) {
        const std::string text = FirstInput(self);
        std::optional<float> v = CheatInput::ParseFloat(text);
        if (!v || *v < 0 || *v > 100) return Refuse(self, text, "a time scale from 0 to 100");
        engine::Time::timeScale = *v;
    }, {InputParam{"", "2"}});
    AddCheatCodeButton(RESET_LABEL, [this](CheatCodeParam&) { ResetPlayerData(); });
    AddCheatCodeButtonWithDropdown("Force Crash!!!!!", [](int kind) {
        // Logged first because nothing here runs after the abort, which the catch in RunOne cannot
        // stop; each kind ends the same way and differs just in this line.
        engine::Log::Errorf("Force Crash: {}", CRASH_KINDS[std::clamp(kind, 0, static_cast<int>(CRASH_KINDS.size()) - 1)]);
        std::abort();
    }, CRASH_KINDS, 0);
    AddCheatCodeButtonWithDropdown("Create Exception!!!!!", [](int kind) {
        switch (static_cast<CheatCodeExceptionType>(kind)) {
        case CheatCodeExceptionType::OutOfRange: throw std::out_of_range("Cheat Code Exception: index out of range");
        case CheatCodeExceptionType::Null: throw MissingObjectError("Cheat Code Exception: object reference not set");
        default: throw std::runtime_error("Cheat Code Exception");
        }
    }, EXCEPTION_KINDS, 0);
    AddCheatCodeButton(RESET_SAME_AB_LABEL, [this](CheatCodeParam&) { ResetPlayerDataWithoutChangeAb(); });

    // Makes the action of a 0 or 1 preference: a stored 1 becomes 0, anything else, missing
    // included, becomes 1. The lambda keeps the two pointers, so key and format have to outlive
    // the entry, as literals and static constants do.
    auto flipPref = [](const char* key, const char* format) {
        return [key, format](CheatCodeParam& self) {
            const int v = engine::PlayerPrefs::GetInt(key, 0) == 1 ? 0 : 1;
            engine::PlayerPrefs::SetInt(key, v);
            engine::PlayerPrefs::Save();
            self.buttonText = fmt::format(fmt::runtime(format), v);
        };
    };
    AddCheatCodeButton(fmt::format("Applovin Verbose Log: {0}", engine::PlayerPrefs::GetInt(ApplovinModule::APPLOVIN_VERBOSE_LOGGING, 0)),
                       flipPref(ApplovinModule::APPLOVIN_VERBOSE_LOGGING, "Applovin Verbose Log: {0}"));

    // Keeps its own copy of the event name, since the action runs after this call has returned.
    // The services are looked up at the press, with PlayerPrefs as the fallback under the same
    // key.
    auto setCount = [](const std::string& eventName) {
        return [eventName](CheatCodeParam& self) {
            const std::string text = FirstInput(self);
            std::optional<int> n = CheatInput::ParseInt(text);
            if (!n || *n < 0) return Refuse(self, text, "a count of 0 or more");
            const std::string key = EventCountModule::GetSaveKey(eventName);
            if (ServicesController* s = Services()) s->DataNormal().SetInt(key, *n);
            else engine::PlayerPrefs::SetInt(key, *n);
        };
    };
    auto storedCount = [](const std::string& eventName) {
        return std::to_string(engine::PlayerPrefs::GetInt(EventCountModule::GetSaveKey(eventName), 0));
    };
    AddCheatCodeButtonWithInput("Set count inter ad", setCount("show_full_ad"), {InputParam{"", storedCount("show_full_ad")}});
    AddCheatCodeButtonWithInput("Set count reward ad", setCount("show_reward_ad"),
                                {InputParam{"", storedCount("show_reward_ad")}});
    AddCheatCodeButtonWithInput("Set CMP Hashed Id", [](CheatCodeParam& self) {
        engine::PlayerPrefs::SetString(CMP_DEVICE_HASHED_ID, std::string(CheatInput::Trim(FirstInput(self))));
        engine::PlayerPrefs::Save();
    }, {InputParam{"", "test_id"}});
    AddCheatCodeButton("Applovin MAX Mediation Debugger", [](CheatCodeParam&) {
        ServicesController* s = Services();
        // No services, no ad module or one of another type all end as null and share the warning
        // below.
        auto* max = s ? dynamic_cast<ApplovinModule*>(s->Ads()) : nullptr;
        if (!max || !max->isInit()) {
            engine::Log::Warning("Applovin MAX Mediation Debugger: the SDK is not initialized");
            return;
        }
        engine::Log::Info("Applovin MAX Mediation Debugger: the stand-in network has no debugger to show");
    });
    AddCheatCodeButton(fmt::format("Adjust Sandbox: {0}", engine::PlayerPrefs::GetInt(ADJUST_SAND_BOX, 0)),
                       flipPref(ADJUST_SAND_BOX, "Adjust Sandbox: {0}"));
}

void CheatCode::AddServicesEntries() {
    ServicesController* services = Services();
    const float rev = services ? services->GetRevAllAd() : 0.f;
    AddCheatCodeButtonWithInput("Set Rev all ad", [](CheatCodeParam& self) {
        const std::string text = FirstInput(self);
        std::optional<float> v = CheatInput::ParseFloat(text);
        if (!v || *v < 0) return Refuse(self, text, "a revenue of 0 or more");
        if (ServicesController* s = Services()) s->SetRevAllAd(*v);
    }, {InputParam{"", fmt::format("{}", rev)}});
}

// ====================================================================== lifecycle

void CheatCode::Awake() {
    // Without settings the entries and the view are still built, but OnPointerReleased returns at
    // once and CurrentCode is empty.
    m_Settings = CheatSettings::Load(BuildSettings::DefaultPath());
    if (!m_Settings) engine::Log::Error("Cheat panel: no build settings; the opening gesture is off");
    Pool::Set<ICheatCodePanel>(this);
    AddBuiltInEntries();
    m_View = std::make_unique<CheatCodeView>(*this);
    // The router keeps the callback, so it holds a Ref it can test rather than a bare pointer to a
    // panel that may be gone.
    engine::Ref<CheatCode> self(this);
    // Everything the game would hear of a press is kept from it while the panel is up.
    engine::TapRouter::SetOverlayLayer([self](engine::Vector2) {
        CheatCode* c = self.Get();
        return c && c->isActiveAndEnabled() && c->IsShowingAnything();
    });
}

void CheatCode::Start() { AddServicesEntries(); }

void CheatCode::Update() {
    if (engine::Input::GetPointerUp())
        OnPointerReleased(engine::Input::pointerPosition(), engine::Screen::width, engine::Screen::height);
}

void CheatCode::LateUpdate() {
    // The frame is built before the actions run, so they do not move entries while the view is at
    // work, and a press queued during it runs in the same frame.
    if (m_View) m_View->BuildFrame();
    RunQueuedActions();
}

void CheatCode::OnDestroy() {
    engine::TapRouter::SetOverlayLayer(nullptr);
    m_View.reset();
}

} // namespace Kelvo
