#pragma once
// One confetti emitter: the particle systems on its direct children, fired
// one at a time where something happened, or all of them in turn across an
// area for a celebration.
#include "core/IGroup.h"
#include "core/_BaseBehaviour.h"
#include "effects/FeedbackPorts.h"

#include "engine/core/ParticleEmitter.h"
#include "engine/core/Routine.h"

#include <vector>

namespace Kelvo {

class Confetti : public _BaseBehaviour, public IConfetti {
public:
    /// Horizontal range (x = min, y = max) of the celebration's bursts, local units.
    engine::Vector2 areaX{-3.f, 3.f};
    /// Vertical range (x = min, y = max), local units.
    engine::Vector2 areaY{-3.f, 3.f};
    /// Distance wanted between the bursts of one celebration.
    float radiusNoOverlap = 2.f;

    Confetti() = default;
    /// A copy has no celebration of its own running.
    Confetti(const Confetti& o)
        : _BaseBehaviour(o), areaX(o.areaX), areaY(o.areaY), radiusNoOverlap(o.radiusNoOverlap) {}

    static constexpr int MAX_SPOT_DRAWS = 10;
    static constexpr float SPOT_Z = 5.f;
    static constexpr float CELEBRATION_STEP = 0.5f;

    void ShowAtPosition(engine::Vector3 position) override;
    void ShowRandomInArea() override;
    void StopAll() override;
    /// Ends the running celebration, then stops and hides every emitter of the list.
    void Stop(const std::vector<engine::ParticleEmitter*>& list);
    void TestShowAtPosition();

    /// The particle systems on the direct children, in child order (looked up once).
    std::vector<engine::ParticleEmitter*> ListConfetti();
    bool IsCelebrating() const;

private:
    engine::Routine CelebrationRoutine();
    void Fire(engine::ParticleEmitter& emitter);
    bool WarnIfEmpty(const std::vector<engine::ParticleEmitter*>& list);
    engine::RoutineId m_Celebration = 0;
    bool m_SaidEmpty = false;
};

class ConfettiGroup : public _BaseBehaviour, public IGroup, public IConfettiGroup {
public:
    /// Fired where a tube or a screw hole is completed.
    engine::Ref<Kelvo::Confetti> conffettiDirection;
    /// Fired across the screen when a level is won.
    engine::Ref<Kelvo::Confetti> confettiExplostion;

    void LocateGroup() override;
    void ShowAtPosition(engine::Vector3 position) override;
    IConfetti* Direction() override { return conffettiDirection.Get(); }
    IConfetti* Explosion() override { return confettiExplostion.Get(); }
};

} // namespace Kelvo
