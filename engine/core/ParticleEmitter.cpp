#include "engine/core/ParticleEmitter.h"

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>

namespace engine {

float FloatRange::Pick() const { return min == max ? min : Random::Range(std::min(min, max), std::max(min, max)); }

std::vector<ParticleEmitter*> ParticleEmitter::Tree(bool withChildren) const {
    if (!withChildren) return {const_cast<ParticleEmitter*>(this)};
    std::vector<ParticleEmitter*> all;
    sceneObject().GetComponentsInChildren<ParticleEmitter>(all, true);
    return all;
}

void ParticleEmitter::Awake() {
    if (playOnAwake) Play(false);
}

void ParticleEmitter::Play(bool withChildren) {
    for (ParticleEmitter* e : Tree(withChildren)) {
        if (!e->m_Emitting) {
            // A finished cycle starts over; a paused one (Stop without clear) resumes.
            if (!e->loop && e->m_Time >= e->duration) e->m_Time = 0;
            e->m_Emitting = true;
        }
        e->m_Playing = true;
    }
}

void ParticleEmitter::Stop(bool withChildren, bool clear) {
    for (ParticleEmitter* e : Tree(withChildren)) {
        e->m_Emitting = false;
        e->m_RateDebt = 0;
        if (clear) e->m_Particles.clear();
        e->m_Playing = !e->m_Particles.empty();
    }
}

void ParticleEmitter::Rewind(bool withChildren) {
    for (ParticleEmitter* e : Tree(withChildren)) {
        e->m_Time = 0;
        e->m_RateDebt = 0;
        e->m_Particles.clear();
        e->m_Playing = e->m_Emitting;
    }
}

bool ParticleEmitter::IsPlaying(bool withChildren) const {
    for (ParticleEmitter* e : Tree(withChildren))
        if (e->m_Playing) return true;
    return false;
}

int ParticleEmitter::ParticleCount(bool withChildren) const {
    int n = 0;
    for (ParticleEmitter* e : Tree(withChildren)) n += static_cast<int>(e->m_Particles.size());
    return n;
}

void ParticleEmitter::Emit(int count) {
    for (int i = 0; i < count; ++i) Spawn();
    if (count > 0) m_Playing = true;
}

void ParticleEmitter::Spawn() {
    if (static_cast<int>(m_Particles.size()) >= maxParticles) return;
    Particle p;
    Vector3 origin = transform().position();
    float heading = Random::Range(0.f, 2 * Mathf::PI);
    Vector2 offset{0, 0};
    switch (shape) {
    case Shape::Point: break;
    case Shape::Circle: {
        float r = radius * std::sqrt(Random::value());
        offset = {std::cos(heading) * r, std::sin(heading) * r};
        break;
    }
    case Shape::Cone: {
        heading = (direction + Random::Range(-angle, angle)) * Mathf::PI / 180.f;
        float across = Random::Range(-radius, radius);
        float axis = direction * Mathf::PI / 180.f;
        offset = {-std::sin(axis) * across, std::cos(axis) * across};
        break;
    }
    case Shape::Box:
        offset = {Random::Range(-0.5f, 0.5f) * boxSize.x, Random::Range(-0.5f, 0.5f) * boxSize.y};
        break;
    }
    float speed = startSpeed.Pick();
    p.position = {origin.x + offset.x, origin.y + offset.y, origin.z};
    p.velocity = {std::cos(heading) * speed, std::sin(heading) * speed};
    p.maxLife = std::max(startLifetime.Pick(), 0.01f);
    p.rotation = startRotation.Pick();
    p.spin = angularVelocity.Pick();
    p.width = startSize.Pick();
    p.flutterPhase = Random::Range(0.f, 2 * Mathf::PI);
    p.flutterSpeed = flutterSpeed.Pick();
    p.baseColor = colors.empty() ? Color::White() : colors[Random::Range(0, static_cast<int>(colors.size()))];
    Refresh(p);
    m_Particles.push_back(p);
}

void ParticleEmitter::Refresh(Particle& p) const {
    float t = std::clamp(p.life / p.maxLife, 0.f, 1.f);
    float w = p.width * (1.f + (sizeOverLife - 1.f) * t);
    // The paper turns about its long axis: its width swings, its back is darker.
    float turn = p.flutterSpeed != 0 ? std::cos(p.flutterPhase + p.life * p.flutterSpeed * 2 * Mathf::PI) : 1.f;
    p.size = {w * std::max(std::fabs(turn), 0.08f), w * aspect};
    float shade = turn < 0 ? 0.72f : 1.f;
    float alpha = 1.f;
    if (fadeOutStart < 1.f && t > fadeOutStart) alpha = 1.f - (t - fadeOutStart) / (1.f - fadeOutStart);
    if (fadeInTime > 0 && p.life < fadeInTime) alpha *= p.life / fadeInTime;
    p.color = {p.baseColor.r * shade, p.baseColor.g * shade, p.baseColor.b * shade, p.baseColor.a * std::clamp(alpha, 0.f, 1.f)};
}

void ParticleEmitter::Update() {
    float dt = Time::deltaTime;
    if (dt <= 0) return;
    float keep = drag > 0 ? std::exp(-drag * dt) : 1.f;
    for (auto& p : m_Particles) {
        p.life += dt;
        p.velocity = {(p.velocity.x + gravity.x * dt) * keep, (p.velocity.y + gravity.y * dt) * keep};
        p.position = {p.position.x + p.velocity.x * dt, p.position.y + p.velocity.y * dt, p.position.z};
        p.rotation += p.spin * dt;
        Refresh(p);
    }
    std::erase_if(m_Particles, [](const Particle& p) { return p.life >= p.maxLife; });

    if (m_Emitting) {
        float from = m_Time, to = m_Time + dt;
        for (const Burst& b : bursts)
            if (b.time >= from && b.time < to) Emit(b.count);
        if (rateOverTime > 0) {
            m_RateDebt += rateOverTime * dt;
            int n = static_cast<int>(m_RateDebt);
            m_RateDebt -= n;
            Emit(n);
        }
        m_Time = to;
        if (m_Time >= duration) {
            if (loop && duration > 0) {
                m_Time = std::fmod(m_Time, duration);
                // Bursts early in the new cycle that this step already covered.
                for (const Burst& b : bursts)
                    if (b.time < m_Time) Emit(b.count);
            } else {
                m_Emitting = false;
            }
        }
    }
    m_Playing = m_Emitting || !m_Particles.empty();
}

} // namespace engine
