#pragma once
// Draws a sprite at its object's transform. Lower sorting orders draw first;
// equal orders draw in hierarchy order.
#include "engine/core/Behaviour.h"
#include "engine/core/Sprite.h"

namespace engine {

class SpriteRenderer : public Behaviour {
public:
    std::shared_ptr<Sprite> sprite;
    Color color = Color::White();
    int sortingOrder = 0;
    bool flipX = false;
    bool flipY = false;
    /// When set, the sprite is stretched to this size (world units, before scale).
    Vector2 size{0, 0};

    /// World-space box of what is drawn; zero size without a sprite.
    Bounds bounds() const;
    Vector2 drawnSize() const;
};

/// A circle of confetti-like particles. Simple on purpose: emit, fall, fade.
class ParticleEmitter : public Behaviour {
public:
    struct Particle {
        Vector3 position, velocity;
        float life = 0, maxLife = 1, rotation = 0, spin = 0, size = 0.2f;
        Color color;
    };
    std::vector<Color> colors{Color::White()};
    std::shared_ptr<Sprite> sprite;
    int burstCount = 60;
    float speed = 8, gravity = -12, lifetime = 1.6f, particleSize = 0.25f;
    int sortingOrder = 50;
    bool loop = false;

    void Play();
    void Stop();
    void Rewind() { m_Particles.clear(); m_Playing = false; }
    bool isPlaying() const { return m_Playing; }
    const std::vector<Particle>& particles() const { return m_Particles; }
    void Update() override;

private:
    std::vector<Particle> m_Particles;
    bool m_Playing = false;
};

} // namespace engine
