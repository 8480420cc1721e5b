#include "wsp/BallRender.h"

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"

#include <cmath>
#include <fmt/format.h>

namespace Kelvo::WSP {
namespace {
constexpr float SPIN_FPS = 6.f;
constexpr float REVEAL_SECONDS = 0.6f;

/// A copy of the hidden look over the ball that dissolves and then goes away,
/// so the colour shows through as it fades.
void PlayRevealVeil(engine::Transform& look, std::shared_ptr<engine::Sprite> sprite, engine::Color color, int order,
                    engine::Vector2 size, const std::string& fadeId) {
    engine::SceneObject* veil = engine::SceneObject::Create("BallFade", &look);
    veil->transform().SetRotation(0);
    auto* r = veil->AddComponent<engine::SpriteRenderer>();
    r->sprite = std::move(sprite);
    r->color = color;
    r->sortingOrder = order;
    r->size = size;
    engine::Ref<engine::SceneObject> veilRef(veil);
    engine::Tweens::Kill(fadeId, false);
    engine::Tweens::Fade(*r, 0.f, REVEAL_SECONDS)
        .SetEase(engine::Ease::InQuad)
        .SetId(fadeId)
        .SetTarget(veil)
        .OnComplete([veilRef] {
            if (!veilRef) return;
            veilRef->SetActive(false);
            engine::SceneObject::Destroy(veilRef.Get());
        });
}
} // namespace

// ---------------------------------------------------------------- 2D

void BallRender2D::SetColor(const ListBallColorConfig& palette, int colorID) {
    listAnimSprite = palette.GetSprites(colorID);
    spriteBlindMode = palette.blind;
    ShowNormal();
}

void BallRender2D::ShowNormal() {
    isAnimSpin = false;
    m_IndexAnimSprite = 0;
    m_LastUpdateAnimTime = engine::Time::timeSinceLevelLoad;
    if (spriteRenderer && !listAnimSprite.empty()) spriteRenderer->sprite = listAnimSprite[0];
}

void BallRender2D::SetBlindMode() {
    if (spriteRenderer) spriteRenderer->sprite = spriteBlindMode;
}

void BallRender2D::SetSortingOrder(int order) {
    if (spriteRenderer) spriteRenderer->sortingOrder = order;
}

void BallRender2D::Update() {
    if (!isAnimSpin || listAnimSprite.empty()) return;
    double t = engine::Time::timeSinceLevelLoad;
    int steps = static_cast<int>(std::floor((t - m_LastUpdateAnimTime) * SPIN_FPS));
    if (steps <= 0) return;
    m_LastUpdateAnimTime = t;
    m_IndexAnimSprite = (m_IndexAnimSprite + steps) % static_cast<int>(listAnimSprite.size());
    if (spriteRenderer) spriteRenderer->sprite = listAnimSprite[m_IndexAnimSprite];
}

std::string BallRender2D::FadeId() const { return fmt::format("BallFade_{}", GetInstanceID()); }

void BallRender2D::Reveal() {
    SetSortingOrder(0);
    ShowNormal();
    if (!spriteRenderer) return;
    PlayRevealVeil(transform(), spriteBlindMode, engine::Color::White(), 1, spriteRenderer->size, FadeId());
}

void BallRender2D::OnDestroy() { engine::Tweens::Kill(FadeId(), false); }

// ---------------------------------------------------------------- 3D

void BallRender3D::Show(const BallMaterial& m) {
    if (!meshRenderer) return;
    meshRenderer->color = {m.color.r, m.color.g, m.color.b, meshRenderer->color.a};
    if (m.sprite) meshRenderer->sprite = m.sprite;
}

void BallRender3D::SetColor(const ListBallColorConfig& palette, int colorID) {
    if (const BallMaterial* m = palette.GetMaterial(colorID)) materialNormal = *m;
    materialBlind = palette.materialBlind;
    ShowNormal();
}

void BallRender3D::ShowNormal() {
    isAnimSpin = false;
    Show(materialNormal);
}

void BallRender3D::SetBlindMode() { Show(materialBlind); }

std::string BallRender3D::FadeId() const { return fmt::format("BallFade_{}", GetInstanceID()); }

void BallRender3D::Reveal() {
    ShowNormal();
    if (!meshRenderer) return;
    PlayRevealVeil(transform(), materialBlind.sprite ? materialBlind.sprite : meshRenderer->sprite, materialBlind.color,
                   meshRenderer->sortingOrder + 1, meshRenderer->size, FadeId());
}

void BallRender3D::OnDestroy() { engine::Tweens::Kill(FadeId(), false); }

} // namespace Kelvo::WSP
