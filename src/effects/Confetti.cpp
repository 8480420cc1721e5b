#include "effects/Confetti.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"

#include <memory>

namespace Kelvo {
namespace {
using engine::ParticleEmitter;
using EmitterRefs = std::vector<engine::Ref<ParticleEmitter>>;
} // namespace

std::vector<ParticleEmitter*> Confetti::ListConfetti() {
    auto refs = SingleCreateIfNotExist<EmitterRefs>("ListConfetti", [this] {
        EmitterRefs found;
        for (auto& child : sceneObject().children())
            if (auto* e = child->GetComponent<ParticleEmitter>()) found.emplace_back(e);
        return found;
    });
    std::vector<ParticleEmitter*> list;
    for (auto& r : *refs)
        if (r) list.push_back(r.Get());
    return list;
}

bool Confetti::WarnIfEmpty(const std::vector<ParticleEmitter*>& list) {
    if (!list.empty()) return false;
    if (!m_SaidEmpty) engine::Log::Warningf("Confetti: '{}' has no particle systems", name());
    m_SaidEmpty = true;
    return true;
}

void Confetti::Fire(ParticleEmitter& emitter) {
    emitter.Rewind();
    emitter.sceneObject().SetActive(true);
    emitter.Play();
}

void Confetti::ShowAtPosition(engine::Vector3 position) {
    auto list = ListConfetti();
    if (WarnIfEmpty(list)) return;
    std::vector<ParticleEmitter*> idle;
    for (ParticleEmitter* e : list)
        if (!e->IsPlaying()) {
            e->sceneObject().SetActive(false);
            idle.push_back(e);
        }
    const auto& pickFrom = idle.empty() ? list : idle;
    ParticleEmitter* chosen = pickFrom[engine::Random::Range(0, static_cast<int>(pickFrom.size()))];
    chosen->transform().SetPosition(position);
    Fire(*chosen);
}

void Confetti::ShowRandomInArea() {
    if (WarnIfEmpty(ListConfetti())) return;
    // One celebration at a time: a new one starts from the beginning.
    if (m_Celebration) StopRoutine(m_Celebration);
    m_Celebration = StartRoutine(CelebrationRoutine());
}

bool Confetti::IsCelebrating() const { return m_Celebration && engine::Routines::IsRunning(m_Celebration); }

engine::Routine Confetti::CelebrationRoutine() {
    std::vector<engine::Vector3> used;
    // Held weakly: an emitter destroyed while the routine waits is skipped.
    auto current = ListConfetti();
    EmitterRefs list(current.begin(), current.end());
    for (auto& e : list) {
        engine::Vector3 spot;
        for (int draw = 0; draw < MAX_SPOT_DRAWS; ++draw) {
            spot = {engine::Random::Range(areaX.x, areaX.y), engine::Random::Range(areaY.x, areaY.y), SPOT_Z};
            bool clear = true;
            for (const auto& u : used)
                if (engine::Vector3::Distance(spot, u) < radiusNoOverlap) clear = false;
            if (clear) break;
        }
        if (e) {
            e->transform().localPosition = spot;
            Fire(*e.Get());
        }
        used.push_back(spot);
        co_await engine::Wait::Seconds(CELEBRATION_STEP);
    }
}

void Confetti::StopAll() { Stop(ListConfetti()); }

void Confetti::Stop(const std::vector<ParticleEmitter*>& list) {
    if (m_Celebration) StopRoutine(m_Celebration);
    m_Celebration = 0;
    for (ParticleEmitter* e : list) {
        if (!e) continue;
        e->Stop(true, true);
        e->sceneObject().SetActive(false);
    }
}

void Confetti::TestShowAtPosition() { ShowAtPosition({0, 0, 0}); }

// ---------------------------------------------------------------- group

void ConfettiGroup::LocateGroup() {
    Pool::Set<ConfettiGroup>(this);
    Pool::Set<IConfettiGroup>(this);
}

void ConfettiGroup::ShowAtPosition(engine::Vector3 position) {
    if (conffettiDirection) conffettiDirection->ShowAtPosition(position);
}

} // namespace Kelvo
