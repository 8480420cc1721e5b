#pragma once
// A small 2D particle system: bursts and a steady rate from a point, circle,
// cone or box, particles falling under gravity with drag, spinning,
// fluttering like paper and fading out. Particles live in world space, so a
// burst stays where it was fired when the emitter moves on.
//
// Emitters on child objects are child systems: Play, Stop, Rewind and the
// "is playing" question take them along unless told otherwise.
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Sprite.h"

#include <memory>
#include <vector>

namespace engine {

struct FloatRange {
    float min = 0, max = 0;
    /// Uniform in [min, max] from the engine's random source.
    float Pick() const;
};

class ParticleEmitter : public Behaviour {
public:
    enum class Shape { Point, Circle, Cone, Box };
    struct Burst {
        float time = 0; ///< seconds into the cycle
        int count = 30;
    };
    struct Particle {
        Vector3 position;
        Vector2 velocity;
        float life = 0, maxLife = 1;
        float rotation = 0, spin = 0;
        float width = 0.2f;
        float flutterPhase = 0, flutterSpeed = 0;
        Color baseColor = Color::White();
        // What is drawn this frame.
        Vector2 size;
        Color color = Color::White();
    };

    // ---- main ----
    float duration = 1.f;    ///< length of one emission cycle, seconds
    bool loop = false;
    bool playOnAwake = false;
    FloatRange startLifetime{1.2f, 1.8f};
    FloatRange startSpeed{4.f, 8.f};
    FloatRange startSize{0.2f, 0.3f}; ///< width, world units
    float aspect = 0.6f;               ///< height / width of a particle
    FloatRange startRotation{0.f, 360.f};
    FloatRange angularVelocity{-360.f, 360.f};
    /// Turns per second of a paper-like flip (the width swings through zero); 0 = flat.
    FloatRange flutterSpeed{0.f, 0.f};
    Vector2 gravity{0.f, -9.8f};
    float drag = 0.f;                  ///< share of velocity lost per second
    int maxParticles = 1000;
    std::vector<Color> colors{Color::White()};

    // ---- emission ----
    float rateOverTime = 0.f;
    std::vector<Burst> bursts{{0.f, 30}};

    // ---- shape ----
    Shape shape = Shape::Circle;
    float radius = 0.1f;               ///< circle and cone start radius
    float direction = 90.f;            ///< cone axis, degrees counter-clockwise from +x
    float angle = 25.f;                ///< cone half-angle, degrees
    Vector2 boxSize{1.f, 1.f};

    // ---- over lifetime ----
    float fadeOutStart = 0.7f;         ///< share of a life after which alpha falls to zero
    float fadeInTime = 0.f;            ///< seconds over which a new particle appears
    float sizeOverLife = 1.f;          ///< size factor at the end of a life

    // ---- drawing ----
    std::shared_ptr<Sprite> sprite;    ///< null draws plain coloured quads
    int sortingOrder = 50;

    void Play(bool withChildren = true);
    /// Stops emitting; with `clear` the living particles vanish too.
    void Stop(bool withChildren = true, bool clear = true);
    /// Back to time 0 with no particles; a playing system starts its cycle over.
    void Rewind(bool withChildren = true);
    /// Emitting, or a finished cycle whose particles still live (of this system or a child).
    bool IsPlaying(bool withChildren = true) const;
    /// Emits `count` particles at once, outside the bursts.
    void Emit(int count);

    float time() const { return m_Time; }
    const std::vector<Particle>& particles() const { return m_Particles; }
    /// Living particles of this system and, with children, of its child systems.
    int ParticleCount(bool withChildren = true) const;

    void Awake() override;
    void Update() override;

private:
    std::vector<ParticleEmitter*> Tree(bool withChildren) const;
    void Spawn();
    void Refresh(Particle& p) const;
    std::vector<Particle> m_Particles;
    float m_Time = 0;
    float m_RateDebt = 0;
    bool m_Emitting = false;
    bool m_Playing = false;
};

} // namespace engine
