#include "engine/core/SpriteRenderer.h"

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace engine {

Vector2 SpriteRenderer::drawnSize() const {
    if (size.x > 0 && size.y > 0) return size;
    return sprite ? sprite->worldSize() : Vector2{0, 0};
}

Bounds SpriteRenderer::bounds() const {
    const Transform& t = transform();
    Vector2 sz = drawnSize();
    Vector3 scale = t.lossyScale();
    Vector2 pivot = sprite ? sprite->pivot : Vector2{0.5f, 0.5f};
    Vector3 w{sz.x * std::fabs(scale.x), sz.y * std::fabs(scale.y), 0};
    // Offset of the picture's centre from the pivot, turned with the object.
    Vector3 offset{(0.5f - pivot.x) * w.x, (0.5f - pivot.y) * w.y, 0};
    float r = t.rotation() * Mathf::PI / 180.f;
    if (r != 0) offset = {offset.x * std::cos(r) - offset.y * std::sin(r), offset.x * std::sin(r) + offset.y * std::cos(r), 0};
    return {t.position() + offset, w * 0.5f};
}

void ParticleEmitter::Play() {
    m_Playing = true;
    Vector3 origin = transform().position();
    for (int i = 0; i < burstCount; ++i) {
        Particle p;
        float a = Random::Range(0.f, 2 * Mathf::PI);
        float s = Random::Range(0.4f, 1.f) * speed;
        p.position = origin;
        p.velocity = {std::cos(a) * s, std::sin(a) * s + speed * 0.5f, 0};
        p.maxLife = lifetime * Random::Range(0.7f, 1.f);
        p.spin = Random::Range(-360.f, 360.f);
        p.size = particleSize * Random::Range(0.6f, 1.2f);
        p.color = colors.empty() ? Color::White() : colors[Random::Range(0, static_cast<int>(colors.size()))];
        m_Particles.push_back(p);
    }
}

void ParticleEmitter::Stop() { m_Playing = false; }

void ParticleEmitter::Update() {
    float dt = Time::deltaTime;
    for (auto& p : m_Particles) {
        p.life += dt;
        p.velocity.y += gravity * dt;
        p.position = p.position + p.velocity * dt;
        p.rotation += p.spin * dt;
    }
    std::erase_if(m_Particles, [](const Particle& p) { return p.life >= p.maxLife; });
    if (m_Particles.empty()) {
        if (m_Playing && loop) Play();
        else m_Playing = false;
    }
}

} // namespace engine
