#include "sdk/AdOverlay.h"

#include "core/LocalizationWrapper.h"

#include "sdk/MaxSdkState.h"

#include "engine/app/App.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <cmath>

namespace Kelvo::Sdk {
namespace {

engine::Ref<AdOverlayHost> s_Host;

engine::SceneObject* Node(const std::string& name, engine::SceneObject* parent) {
    auto* o = engine::SceneObject::Create(name, parent ? &parent->transform() : nullptr);
    o->AddComponent<engine::RectTransform>()->Stretch();
    return o;
}
engine::RectTransform& Rect(engine::SceneObject* o) { return *o->GetComponent<engine::RectTransform>(); }

engine::Image* Fill(engine::SceneObject* o, const char* hex, engine::ImageShape shape = engine::ImageShape::Rect,
                    float radius = 0) {
    auto* img = o->AddComponent<engine::Image>();
    img->color = engine::Color::FromHex(hex);
    img->shape = shape;
    img->cornerRadius = radius;
    return img;
}

engine::Text* Label(engine::SceneObject* parent, const std::string& name, const std::string& text, float size,
                    const char* hex, bool bold = true) {
    auto* o = Node(name, parent);
    auto* t = o->AddComponent<engine::Text>();
    // The network's own screen and the advertiser's creative, in the words they come with.
    LocalizationWrapper::Verbatim(t, text);
    t->fontSize = size;
    t->bold = bold;
    t->color = engine::Color::FromHex(hex);
    t->bestFit = true;
    return t;
}

engine::SceneObject* CanvasRoot(const std::string& name, int order) {
    auto* root = engine::SceneObject::Create(name);
    root->AddComponent<engine::RectTransform>();
    root->AddComponent<engine::Canvas>()->sortingOrder = order;
    auto* scaler = root->AddComponent<engine::CanvasScaler>();
    scaler->referenceResolution = {1080, 1920};
    scaler->screenMatchMode = engine::CanvasScaler::Mode::Expand;
    engine::SceneObject::DontDestroyOnLoad(root);
    return root;
}

} // namespace

void AdOverlayHost::Ensure(const std::shared_ptr<MaxSdk::State>& state) {
    if (!s_Host) {
        auto* o = engine::SceneObject::Create("AdNetwork");
        engine::SceneObject::DontDestroyOnLoad(o);
        s_Host = o->AddComponent<AdOverlayHost>();
    }
    s_Host->m_State = state;
}

engine::Button* AdOverlayHost::CloseButton() {
    if (!s_Host || !s_Host->m_Overlay || !s_Host->m_Close) return nullptr;
    return s_Host->m_Close->sceneObject().activeSelf() ? s_Host->m_Close.Get() : nullptr;
}

engine::Text* AdOverlayHost::Countdown() { return s_Host && s_Host->m_Overlay ? s_Host->m_Countdown.Get() : nullptr; }

void AdOverlayHost::Update() {
    std::shared_ptr<MaxSdk::State> state = m_State.lock();
    if (!state) {
        PauseGame(false);
        if (m_Overlay) engine::SceneObject::Destroy(m_Overlay.Get());
        if (m_Banner) engine::SceneObject::Destroy(m_Banner.Get());
        return;
    }
    const double now = engine::Time::realtimeSinceStartup;
    state->Tick(now);
    SyncOverlay(now);
    SyncBanner();
}

void AdOverlayHost::OnDestroy() { PauseGame(false); }

void AdOverlayHost::SyncOverlay(double now) {
    auto state = m_State.lock();
    std::optional<MaxSdk::State::Showing> showing;
    {
        std::lock_guard lock(state->mutex);
        showing = state->showing;
    }
    if (!showing) {
        if (m_Overlay) engine::SceneObject::Destroy(m_Overlay.Get());
        m_Overlay = {};
        PauseGame(false);
        return;
    }
    if (!m_Overlay) BuildOverlay(showing->format, showing->networkName);
    PauseGame(true);
    const double left = showing->duration - (now - showing->started);
    const int seconds = static_cast<int>(std::ceil(std::max(0.0, left)));
    const bool rewarded = showing->format == "REWARDED";
    m_CloseEarnsReward = left <= 0;
    if (m_Countdown) {
        if (rewarded)
            LocalizationWrapper::Verbatim(m_Countdown.Get(),
                                          left > 0 ? "Reward in " + std::to_string(seconds) + " s" : "Reward earned");
        else LocalizationWrapper::Verbatim(m_Countdown.Get(), left > 0 ? "Close in " + std::to_string(seconds) : "");
    }
    if (m_Hint && rewarded)
        LocalizationWrapper::Verbatim(m_Hint.Get(), left > 0 ? "Watch to the end to earn your reward" : "Reward earned: close the ad");
    // An interstitial can be closed once its countdown is over; a rewarded ad at any
    // time, at the cost of its reward.
    if (m_Close) m_Close->sceneObject().SetActive(rewarded || left <= 0);
}

void AdOverlayHost::PauseGame(bool pause) {
    if (pause == m_GamePaused) return;
    m_GamePaused = pause;
    if (pause) {
        m_TimeScaleBefore = engine::Time::timeScale;
        engine::Time::timeScale = 0;
    } else if (engine::Time::timeScale == 0) {
        engine::Time::timeScale = m_TimeScaleBefore;
    }
    if (engine::App* app = engine::App::Current()) app->NotifyPause(pause);
}

void AdOverlayHost::BuildOverlay(const std::string& format, const std::string& network) {
    auto* root = CanvasRoot("AdOverlay", OVERLAY_SORTING_ORDER);
    m_Overlay = root;
    // Takes every press, so nothing of the game beneath hears one.
    Fill(Node("Backdrop", root), "#0E1320F4")->raycast = engine::Raycast::Stop;

    auto* creative = Node("Creative", root);
    Rect(creative).Place({0.5f, 0.5f}, {880, 1180}, {0, -20});
    Fill(creative, "#2F6FD6", engine::ImageShape::RoundRect, 48);
    auto* art = Node("Art", creative);
    Rect(art).Place({0.5f, 0.62f}, {520, 520});
    Fill(art, "#FFD25A", engine::ImageShape::Circle);
    auto* artMark = Label(art, "Mark", "\xE2\x98\x85", 300, "#2F6FD6"); // a star
    artMark->bestFit = false;
    auto* headline = Label(creative, "Headline", "Pebble Pop Garden", 86, "#FFFFFF");
    Rect(&headline->sceneObject()).Place({0.5f, 1}, {800, 130}, {0, -110});
    auto* body = Label(creative, "Body", "Match, pop and grow. Free to play!", 48, "#E6EEFF", false);
    Rect(&body->sceneObject()).Place({0.5f, 0.3f}, {800, 90});
    auto* cta = Node("Install", creative);
    Rect(cta).Place({0.5f, 0}, {520, 140}, {0, 150});
    Fill(cta, "#35C46A", engine::ImageShape::RoundRect, 70);
    Label(cta, "Caption", "INSTALL", 60, "#FFFFFF");

    auto* badge = Node("AdBadge", root);
    Rect(badge).Place({0, 1}, {130, 76}, {110, -100});
    Fill(badge, "#FFC83D", engine::ImageShape::RoundRect, 14);
    Label(badge, "Label", "Ad", 52, "#1B1B1B");
    // The ad's own controls keep clear of a notch, as the network's overlay does on a phone.
    badge->AddComponent<engine::SafeArea>();
    auto* networkLabel = Label(root, "Network", network, 36, "#B8C2D9", false);
    networkLabel->alignment = engine::TextAnchor::MiddleLeft;
    Rect(&networkLabel->sceneObject()).Place({0, 1}, {360, 60}, {380, -100});
    networkLabel->sceneObject().AddComponent<engine::SafeArea>();

    m_Countdown = Label(root, "Countdown", "", 44, "#FFFFFF");
    m_Countdown->alignment = engine::TextAnchor::MiddleRight;
    Rect(&m_Countdown->sceneObject()).Place({1, 1}, {300, 70}, {-330, -100});
    m_Countdown->sceneObject().AddComponent<engine::SafeArea>();

    auto* close = Node("BtnClose", root);
    Rect(close).Place({1, 1}, {120, 120}, {-100, -100});
    close->AddComponent<engine::SafeArea>();
    Fill(close, "#000000B0", engine::ImageShape::Circle)->raycast = engine::Raycast::Stop;
    Label(close, "Cross", "\xC3\x97", 90, "#FFFFFF")->bestFit = false;
    m_Close = close->AddComponent<engine::Button>();
    engine::Ref<AdOverlayHost> self(this);
    m_Close->onClick.AddListener([self] {
        if (!self) return;
        if (auto state = self->m_State.lock()) {
            std::lock_guard lock(state->mutex);
            state->Close(self->m_CloseEarnsReward);
        }
    });

    if (format == "REWARDED") {
        m_Hint = Label(root, "Hint", "", 44, "#FFFFFF", false);
        Rect(&m_Hint->sceneObject()).Place({0.5f, 0}, {960, 100}, {0, 230});
        m_Hint->sceneObject().AddComponent<engine::SafeArea>();
    } else {
        m_Hint = {};
    }
}

void AdOverlayHost::SyncBanner() {
    auto state = m_State.lock();
    bool show = false;
    BannerPosition position = BannerPosition::BottomCenter;
    {
        std::lock_guard lock(state->mutex);
        for (const auto& [id, u] : state->units)
            if (u.format == "BANNER" && u.created && u.visible && u.ready) {
                show = true;
                position = u.position;
                break;
            }
    }
    if (!show) {
        if (m_Banner) engine::SceneObject::Destroy(m_Banner.Get());
        m_Banner = {};
        return;
    }
    if (!m_Banner) BuildBanner();
    // The strip is as many pixels tall as the network says a banner is.
    auto* canvas = m_Banner->GetComponent<engine::Canvas>();
    float scale = canvas && canvas->laidOut() ? canvas->scaleFactor() : 0;
    if (scale <= 0) return;
    const float pixels = 50 * ScreenDensityFor(state->settings);
    auto& rt = Rect(m_Strip.Get());
    const bool top = position == BannerPosition::TopCenter;
    rt.anchorMin = {0, top ? 1.f : 0.f};
    rt.anchorMax = {1, top ? 1.f : 0.f};
    rt.pivot = {0.5f, top ? 1.f : 0.f};
    rt.anchoredPosition = {};
    rt.sizeDelta = {0, pixels / scale};
}

void AdOverlayHost::BuildBanner() {
    auto* root = CanvasRoot("AdBanner", BANNER_SORTING_ORDER);
    m_Banner = root;
    auto* strip = Node("Strip", root);
    m_Strip = strip;
    // No height until the canvas knows its scale: stretched, the strip would cover
    // the whole screen for a frame, a white flash that takes the taps meant for the game.
    Rect(strip).anchorMax = {1, 0};
    Rect(strip).pivot = {0.5f, 0};
    Rect(strip).sizeDelta = {0, 0};
    // Above a gesture bar (or under a notch, at the top), where the network puts banners on a phone.
    strip->AddComponent<engine::SafeArea>();
    Fill(strip, "#FFFFFF")->raycast = engine::Raycast::Stop;
    auto* badge = Node("AdBadge", strip);
    badge->GetComponent<engine::RectTransform>()->anchorMin = {0, 0.2f};
    badge->GetComponent<engine::RectTransform>()->anchorMax = {0, 0.8f};
    badge->GetComponent<engine::RectTransform>()->pivot = {0, 0.5f};
    badge->GetComponent<engine::RectTransform>()->sizeDelta = {90, 0};
    badge->GetComponent<engine::RectTransform>()->anchoredPosition = {24, 0};
    Fill(badge, "#FFC83D", engine::ImageShape::RoundRect, 10);
    Label(badge, "Label", "Ad", 40, "#1B1B1B");
    auto* text = Label(strip, "Text", "Pebble Pop Garden \xC2\xB7 Play free now", 44, "#24324F");
    Rect(&text->sceneObject()).Stretch(140, 8, 24, 8);
}

} // namespace Kelvo::Sdk
