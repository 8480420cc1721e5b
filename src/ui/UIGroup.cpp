#include "ui/UIGroup.h"

#include "core/Pool.h"
#include "game/GamePlayGroup.h"

#include "engine/core/SceneObject.h"

namespace Kelvo {

bool UIGroup::IsLocated = false;

namespace {
GameState StateOf(ScreenUI* s) {
    if (dynamic_cast<ScreenInGame*>(s)) return GameState::InGame;
    if (dynamic_cast<ScreenLevelWin*>(s)) return GameState::Win;
    if (dynamic_cast<ScreenLevelLose*>(s)) return GameState::Lose;
    return GameState::Other;
}
} // namespace

const std::vector<engine::Ref<ScreenUI>>& UIGroup::ListScreen() {
    if (!m_ListBuilt) {
        m_ListBuilt = true;
        for (ScreenUI* s : sceneObject().GetComponentsInChildren<ScreenUI>(true)) m_ListScreen.emplace_back(s);
        SetSingleCreateIfNotExist(std::make_shared<std::vector<engine::Ref<ScreenUI>>>(m_ListScreen), "ListScreen");
    }
    return m_ListScreen;
}

void UIGroup::LocateGroup() {
    Pool::Set<UIGroup>(this);
    for (auto& s : ListScreen())
        if (s) s->LocateScreen();
    IsLocated = true;
}

void UIGroup::Start() {
    if (m_Subscribed) return;
    m_Subscribed = true;
    engine::Ref<UIGroup> self(this);
    for (auto& s : ListScreen()) {
        if (!s) continue;
        engine::Ref<ScreenUI> screen = s;
        s->onShow.AddListener([self, screen] {
            if (self && screen) self->OnScreenShow(screen.Get());
        });
        s->onHideDone.AddListener([self] {
            if (self) self->OnScreenHideDone();
        });
    }
}

void UIGroup::OnDestroy() {
    if (Pool::Get<UIGroup>() == this) IsLocated = false;
}

void UIGroup::OnScreenShow(ScreenUI* screen) {
    // The screen already counts itself: the first gets 1, a popup over it 2...
    screen->SetShowOrder(CountScreenShowing());
    if (GamePlayGroup* gameplay = GamePlay()) gameplay->SetGameState(StateOf(screen));
    for (auto& s : ListScreen())
        if (s && s.Get() != screen && s->IsShow) s->LostFocus();
}

void UIGroup::OnScreenHideDone() {
    ScreenUI* front = nullptr;
    for (auto& s : ListScreen())
        if (s && s->IsShow && (!front || s->ShowOrder > front->ShowOrder)) front = s.Get();
    if (!front) return;
    if (GamePlayGroup* gameplay = GamePlay()) gameplay->SetGameState(StateOf(front));
    front->HaveFocus();
}

void UIGroup::ShowScreen(ScreenUI* screen) {
    if (!screen) return;
    if (screen->isHideAllOtherScreen) {
        HideAllScreens();
    } else {
        auto noEffect = screen->listHideNoEffect;
        auto withEffect = screen->listHideHaveEffect;
        for (auto& s : noEffect) HideScreen(s.Get(), false);
        for (auto& s : withEffect) HideScreen(s.Get(), true);
    }
    screen->Show();
}

void UIGroup::HideScreen(ScreenUI* screen, bool isUseEffect) {
    if (!screen || screen->IsHide()) return;
    if (isUseEffect) screen->Hide();
    else screen->SetActive(false);
    screen->SetShowOrder(0);
}

void UIGroup::HideAllScreens() {
    auto list = ListScreen();
    for (auto& s : list) HideScreen(s.Get(), false);
}

int UIGroup::CountScreenShowing() {
    int n = 0;
    for (auto& s : ListScreen())
        if (s && s->IsShow) ++n;
    return n;
}

bool UIGroup::IsPauseGame() {
    for (auto& s : ListScreen())
        if (s && s->IsShow && s->IS_PAUSE_GAME()) return true;
    return false;
}

} // namespace Kelvo
