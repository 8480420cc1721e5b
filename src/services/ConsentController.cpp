#include "services/ConsentController.h"

#include "core/LocalizationWrapper.h"
#include "core/_BaseBehaviour.h"
#include "services/ApplovinConsentModule.h"
#include "services/ConsentSpinner.h"
#include "services/ServicesConfig.h"
#include "services/ServicesController.h"

#include "engine/core/Application.h"
#include "engine/core/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Theme.h"

#include <atomic>
#include <cmath>

namespace Kelvo {

/// Set once, from any thread; the first answer wins.
struct ConsentController::Answer {
    enum : int { NONE = 0, YES = 1, NO = 2 };
    std::atomic<int> value{NONE};
    void Set(bool ok) {
        int expected = NONE;
        value.compare_exchange_strong(expected, ok ? YES : NO);
    }
};

void ConsentController::ObtainConsent(std::function<void()> onComplete) {
    ServicesController* services = _BaseBehaviour::Services();
    if (services && !services->config) services->Init();
    std::shared_ptr<ServicesConfig> config = services ? services->config : ServicesConfig::Load();
    if (!config) config = std::make_shared<ServicesConfig>();
    StartGetConsent(*config, std::move(onComplete));
}

void ConsentController::StartGetConsent(const ServicesConfig& config, std::function<void()> onGetDone) {
    if (m_Waiting || m_Done) {
        engine::Log::Warning("The consent gate runs once");
        return;
    }
    m_OnGetDone = std::move(onGetDone);
    m_PrivacyUrl = config.privacyPolicy;
    // 1.
    if (auto* c = canvasConsent.Get()) c->SetActive(true);
    if (auto* p = panelConsent.Get()) p->SetActive(false);
    if (auto* l = loadingObj.Get()) l->SetActive(true);
    // 2.
    if (engine::Application::isEditor) {
        m_ConsentService = std::make_unique<ConsentMock>();
    } else {
        Sdk::IConsentDialogSdk* sdk = consentSdk;
        if (!sdk)
            if (ServicesController* services = _BaseBehaviour::Services()) sdk = &services->ConsentDialogSdk();
        if (sdk) {
            m_ConsentService = std::make_unique<ApplovinConsentModule>(config.ApplovinConfig, *sdk);
        } else {
            engine::Log::Error("No ad SDK to ask for consent; asking the player");
            m_ConsentService = std::make_unique<ConsentMock>();
        }
    }
    // A refusal on record is an answer: the player is not asked again, and the
    // ad SDK is not started for a question that is settled.
    if (ConsentRecord::PlayerChoice() == false) {
        if (auto* c = canvasConsent.Get()) c->SetActive(false);
        Finish();
        return;
    }
    // 3.
    m_Answer = std::make_shared<Answer>();
    m_WaitStarted = engine::Time::realtimeSinceStartup;
    m_Waiting = true;
    m_ConsentService->CheckConsent([answer = m_Answer](bool ok) { answer->Set(ok); });
    Poll(); // an answer given at once passes the gate at once
}

void ConsentController::Update() {
    // 4. Real time: the game's time scale must not stop the spinner.
    if (auto* l = loadingObj.Get(); l && l->activeInHierarchy())
        l->transform().localRotation = std::fmod(
            l->transform().localRotation + SPIN_DEGREES_PER_SECOND * engine::Time::unscaledDeltaTime, 360.f);
    if (!m_Waiting) return;
    if (engine::Time::realtimeSinceStartup - m_WaitStarted >= ANSWER_TIME_LIMIT) {
        if (m_Answer->value.load() == Answer::NONE)
            engine::Log::Warning("No consent answer from the ad SDK in time; asking the player");
        m_Answer->Set(false); // never "does not apply" on a guess
    }
    Poll();
}

void ConsentController::Poll() {
    if (!m_Waiting) return;
    const int v = m_Answer->value.load();
    if (v == Answer::NONE) return;
    m_Waiting = false;
    if (v == Answer::YES) {
        m_ConsentService->SetAcceptConsent();
        if (auto* c = canvasConsent.Get()) c->SetActive(false);
        Finish();
    } else {
        ShowPanel();
    }
}

void ConsentController::ShowPanel() {
    engine::Log::Info("Consent gate: asking the player");
    if (auto* p = panelConsent.Get()) p->SetActive(true);
    if (auto* l = loadingObj.Get()) l->SetActive(false);
    engine::Ref<ConsentController> self(this);
    if (auto* b = btnConsentURL.Get()) {
        b->onClick.RemoveAllListeners();
        b->onClick.AddListener([self] {
            if (ConsentController* s = self.Get(); s && !s->m_PrivacyUrl.empty())
                engine::Application::OpenURL(s->m_PrivacyUrl);
        });
    }
    if (auto* b = btnAccept.Get()) {
        b->onClick.RemoveAllListeners();
        b->onClick.AddListener([self] {
            if (ConsentController* s = self.Get()) s->Accept();
        });
    }
    if (auto* b = btnDecline.Get()) {
        b->onClick.RemoveAllListeners();
        b->onClick.AddListener([self] {
            if (ConsentController* s = self.Get()) s->Decline();
        });
    }
}

void ConsentController::Accept() { Choose(true); }

void ConsentController::Decline() { Choose(false); }

void ConsentController::Choose(bool accepted) {
    // The first tap ends the gate; a second one, on either button, finds no listener.
    if (auto* b = btnAccept.Get()) b->onClick.RemoveAllListeners();
    if (auto* b = btnDecline.Get()) b->onClick.RemoveAllListeners();
    if (m_Done) return;
    engine::Log::Info(accepted ? "Consent gate: the player accepts" : "Consent gate: the player declines");
    ConsentRecord::SetPlayerChoice(accepted);
    if (auto* c = canvasConsent.Get()) c->SetActive(false);
    Finish();
}

void ConsentController::Finish() {
    if (m_Done) return;
    m_Done = true;
    auto done = std::move(m_OnGetDone);
    m_OnGetDone = nullptr;
    if (done) done();
}

// ---- the authored layer ----

namespace {

engine::SceneObject* Node(const std::string& name, engine::SceneObject* parent, bool active = true) {
    auto* o = engine::SceneObject::Create(name, parent ? &parent->transform() : nullptr, active);
    o->AddComponent<engine::RectTransform>()->Stretch();
    return o;
}

engine::RectTransform& Rect(engine::SceneObject* o) { return *o->GetComponent<engine::RectTransform>(); }

engine::Image* Panel(engine::SceneObject* o, const std::string& style) {
    auto* img = o->AddComponent<engine::Image>();
    img->ApplyStyle(engine::UiTheme::Current().Style(style));
    return img;
}

engine::Text* Label(engine::SceneObject* parent, const std::string& name, const std::string& text,
                    const std::string& style) {
    auto* t = Node(name, parent)->AddComponent<engine::Text>();
    const engine::UiStyle& s = engine::UiTheme::Current().Style(style);
    t->ApplyStyle(s, s.normal);
    LocalizationWrapper::Caption(t, text);
    return t;
}

engine::Button* MakeButton(engine::SceneObject* parent, const std::string& name, const std::string& style,
                           const std::string& caption) {
    auto* o = Node(name, parent);
    o->AddComponent<engine::Image>();
    auto* b = o->AddComponent<engine::Button>();
    auto* t = Label(o, "Caption", caption, style);
    Rect(&t->sceneObject()).Stretch(24, engine::UiTheme::Current().Style(style).lipHeight, 24, 0);
    t->bestFit = true;
    b->label = t;
    b->SetStyle(style);
    return b;
}

} // namespace

ConsentController* ConsentController::Build() {
    auto* root = engine::SceneObject::Create("ConsentController");
    auto* gate = root->AddComponent<ConsentController>();

    // Hidden until the gate runs; over every other canvas while it shows.
    auto* layer = engine::SceneObject::Create("CanvasConsent", &root->transform(), false);
    layer->AddComponent<engine::RectTransform>();
    layer->AddComponent<engine::Canvas>()->sortingOrder = 1000;
    auto* scaler = layer->AddComponent<engine::CanvasScaler>();
    scaler->referenceResolution = {1080, 1920};
    scaler->screenMatchMode = engine::CanvasScaler::Mode::Expand;
    // Nothing else is on screen while the gate holds the scene: it brings the
    // camera the frame is drawn with, never the main one.
    auto* cam = engine::SceneObject::Create("ConsentCamera", &layer->transform())->AddComponent<engine::Camera>();
    cam->isMain = false;
    cam->backgroundColor = engine::Color::FromHex("#1B2B4A");
    // The game's own event system comes with the game scene, after the gate.
    engine::SceneObject::Create("EventSystem", &layer->transform())->AddComponent<engine::EventSystem>();
    Panel(Node("Backdrop", layer), "Panel.Screen")->raycast = engine::Raycast::Stop;

    auto* loading = Node("Loading", layer);
    Rect(loading).Place({0.5f, 0.5f}, {180, 180});
    loading->AddComponent<ConsentSpinner>()->color = engine::UiTheme::Current().Palette("white");

    auto* panel = Node("PanelConsent", layer, false);
    Rect(panel).Place({0.5f, 0.5f}, {920, 1180});
    Panel(panel, "Panel.Popup")->raycast = engine::Raycast::Stop;

    auto* header = Node("Header", panel);
    Rect(header).Place({0.5f, 1}, {720, 150}, {0, 0});
    Panel(header, "Panel.Header");
    auto* title = Label(header, "Title", "Your Privacy", "Text.Header");
    Rect(&title->sceneObject()).Stretch(40, engine::UiTheme::Current().Style("Panel.Header").lipHeight, 40, 0);
    title->bestFit = true;

    auto* body = Label(panel, "TxtBody",
                       "We and our ad partners use data from this device to show ads that suit you, measure them "
                       "and improve the game.\n\nAccept to allow this. Decline to play with ads that are not "
                       "personalised and nothing shared. You can change your answer in Settings, under Privacy "
                       "choices.",
                       "Text.Body");
    Rect(&body->sceneObject()).Stretch(70, 380, 70, 130);
    body->bestFit = true;
    body->minFontSize = 28;

    // A quiet link: it leaves the game for the browser and answers nothing.
    auto* privacyObject = Node("BtnConsentURL", panel);
    Rect(privacyObject).Place({0.5f, 0}, {600, 100}, {0, 305});
    auto* hit = privacyObject->AddComponent<engine::Image>();
    hit->color = engine::Color::Clear();
    hit->raycast = engine::Raycast::Stop;
    auto* privacy = privacyObject->AddComponent<engine::Button>();
    auto* link = Label(privacyObject, "Caption", "Read our Privacy Policy", "Text.Body");
    link->color = engine::Color::FromHex("#2F5C9E");
    link->bestFit = true;

    // The two answers side by side, of one size and weight: neither is the easier tap.
    auto* decline = MakeButton(panel, "BtnDecline", "Button.Secondary", "Decline");
    Rect(&decline->sceneObject()).Place({0.5f, 0}, {380, 160}, {-205, 135});
    auto* accept = MakeButton(panel, "BtnAccept", "Button.Primary", "Accept");
    Rect(&accept->sceneObject()).Place({0.5f, 0}, {380, 160}, {205, 135});

    gate->canvasConsent = layer;
    gate->loadingObj = loading;
    gate->panelConsent = panel;
    gate->btnConsentURL = privacy;
    gate->btnAccept = accept;
    gate->btnDecline = decline;
    return gate;
}

} // namespace Kelvo
