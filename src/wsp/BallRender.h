#pragma once
// The two looks a ball template may carry. Every look operation of Ball is
// applied to each look the ball has.
#include "core/_BaseBehaviour.h"
#include "engine/core/SpriteRenderer.h"
#include "wsp/ListBallColorConfig.h"

namespace Kelvo::WSP {

class BallRender2D : public _BaseBehaviour {
public:
    engine::Ref<engine::SpriteRenderer> spriteRenderer;
    std::shared_ptr<engine::Sprite> spriteBlindMode;
    bool isAnimSpin = false;
    std::vector<std::shared_ptr<engine::Sprite>> listAnimSprite;

    void SetColor(const ListBallColorConfig& palette, int colorID);
    void ShowNormal();
    void SetBlindMode();
    void Reveal();
    void SetSortingOrder(int order);
    int frameIndex() const { return m_IndexAnimSprite; }

    /// The spin: six frames a second, catching up after slow frames.
    void Update() override;
    void OnDestroy() override;
    std::string FadeId() const;

private:
    int m_IndexAnimSprite = 0;
    double m_LastUpdateAnimTime = 0;
};

class BallRender3D : public _BaseBehaviour {
public:
    engine::Ref<engine::SpriteRenderer> meshRenderer; ///< flat stand-in for the mesh
    BallMaterial materialBlind;
    BallMaterial materialNormal;
    bool isAnimSpin = false;

    void SetColor(const ListBallColorConfig& palette, int colorID);
    void ShowNormal();
    void SetBlindMode();
    void Reveal();
    void OnDestroy() override;
    std::string FadeId() const;

private:
    void Show(const BallMaterial& m);
};

} // namespace Kelvo::WSP
