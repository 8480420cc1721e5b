/*
 * Turns calls on handles into changes of the nodes that the tween manager owns. A handle holds
 * just a slot and a generation, so the methods resolve it afresh on every call and quietly do
 * nothing when the node is gone. Simple settings are written straight into the node, while killing
 * and sequence building are passed on to the manager. Settings that affect length are refused once
 * the node is locked.
 */
#include "engine/tween/Tween.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/tween/TweenManager.h"

#include <cmath>

namespace engine {

TweenId::TweenId(const Object* object) {
    if (!object) return;
    m_Kind = Kind::Object;
    // Slot in the high half, generation in the low half: slot 3, generation 2 becomes
    // 0x0000000300000002. Null returns earlier and leaves Kind::None, which matches no tween.
    m_Number = (uint64_t(object->HandleSlot()) << 32) | object->HandleGeneration();
}

namespace detail {
namespace {
TweenNode* Node(uint32_t index, uint32_t generation) {
    return TweenManager::Get().Resolve(index, generation);
}

// A sequence records a child's span when the child is added, so a later change of loops or delay
// would no longer fit the timeline built around it.
bool CanRetime(TweenNode& n, const char* what) {
    if (!n.locked) return true;
    Log::Warningf("Tween: {} after it started or joined a sequence is ignored", what);
    return false;
}
} // namespace

bool TweenHandle::IsActive() const {
    // The generation has to be checked first: the manager's IsActive takes only the slot, which
    // may by now belong to another tween.
    return Node(m_Index, m_Generation) && TweenManager::Get().IsActive(m_Index);
}

float TweenHandle::Duration(bool includeLoopsAndDelay) const {
    TweenNode* n = Node(m_Index, m_Generation);
    if (!n) return 0;
    if (!includeLoopsAndDelay) return static_cast<float>(n->duration);
    double span = n->Span();
    return span == INF ? -1.f : static_cast<float>(span);
}

float TweenHandle::Elapsed() const {
    TweenNode* n = Node(m_Index, m_Generation);
    return n ? static_cast<float>(n->time) : 0;
}

void TweenHandle::Kill(bool complete) const {
    TweenNode* n = Node(m_Index, m_Generation);
    if (!n) return;
    // KillRoot would refuse a child too, but silently; the check here is what gives the caller a
    // warning.
    if (n->parent != NO_NODE) {
        Log::Warning("Tween: a tween inside a sequence is killed through its sequence; ignored");
        return;
    }
    TweenManager::Get().KillRoot(m_Index, complete);
}

void TweenHandle::DoSetEase(Ease ease) const {
    // Allowed during play, since the ease is looked up again at every step; the value may jump at
    // the change.
    if (TweenNode* n = Node(m_Index, m_Generation)) n->ease = ease;
}

void TweenHandle::DoSetLoops(int loops, LoopType type) const {
    TweenNode* n = Node(m_Index, m_Generation);
    if (!n || !CanRetime(*n, "SetLoops")) return;
    // Zero becomes one pass, and every negative count becomes -1.
    n->loops = loops == 0 ? 1 : (loops < 0 ? -1 : loops);
    n->loopType = type;
}

void TweenHandle::DoSetDelay(float seconds) const {
    TweenNode* n = Node(m_Index, m_Generation);
    if (!n || !CanRetime(*n, "SetDelay")) return;
    // Negative, NaN and infinite delays all become no delay.
    n->delay = seconds > 0 && std::isfinite(seconds) ? seconds : 0;
}

void TweenHandle::DoSetUpdate(bool unscaled) const {
    if (TweenNode* n = Node(m_Index, m_Generation)) n->unscaled = unscaled;
}

void TweenHandle::DoSetId(const TweenId& id) const {
    TweenNode* n = Node(m_Index, m_Generation);
    if (!n) return;
    n->idKind = id.kind();
    // Copied, because a TweenId only views its text and may not outlive the call.
    n->idText.assign(id.text());
    n->idNumber = id.number();
}

void TweenHandle::DoSetTarget(const Object* target) const {
    if (TweenNode* n = Node(m_Index, m_Generation)) n->target.Set(target);
}

void TweenHandle::DoSetCallback(int which, std::function<void()> callback) const {
    TweenNode* n = Node(m_Index, m_Generation);
    if (!n) return;
    // The numbers are the ones TweenOps passes: 0 start, 1 update, 2 complete, 3 kill.
    switch (which) {
    case 0: n->onStart = std::move(callback); break;
    case 1: n->onUpdate = std::move(callback); break;
    case 2: n->onComplete = std::move(callback); break;
    default: n->onKill = std::move(callback); break;
    }
}

} // namespace detail

Tween& Tween::SetRelative(bool relative) {
    detail::TweenNode* n = detail::TweenManager::Get().Resolve(m_Index, m_Generation);
    if (!n || n->kind() != detail::NodeKind::Tweener) return *this;
    // The flag is read once, when the start value is taken. The test is on started and not on
    // locked, so a tween already placed in a sequence can still be made relative until it plays.
    if (n->started) {
        Log::Warning("Tween: SetRelative after the start is ignored");
        return *this;
    }
    n->tweener().relative = relative;
    return *this;
}

using detail::Placement;

Sequence& Sequence::Append(const Tween& tween) {
    // The last argument is a time that only Placement::Insert uses; the other placements work out
    // their own.
    detail::TweenManager::Get().AddChild(m_Index, m_Generation, tween, Placement::Append, 0);
    return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
    detail::TweenManager::Get().AddChild(m_Index, m_Generation, tween, Placement::Join, 0);
    return *this;
}

Sequence& Sequence::Insert(float seconds, const Tween& tween) {
    detail::TweenManager::Get().AddChild(m_Index, m_Generation, tween, Placement::Insert, seconds);
    return *this;
}

Sequence& Sequence::Prepend(const Tween& tween) {
    detail::TweenManager::Get().AddChild(m_Index, m_Generation, tween, Placement::Prepend, 0);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    // The flag chooses the end: false lengthens the tail, true pushes the existing children later.
    detail::TweenManager::Get().AddInterval(m_Index, m_Generation, seconds, false);
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    detail::TweenManager::Get().AddInterval(m_Index, m_Generation, seconds, true);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    detail::TweenManager::Get().AddCallback(m_Index, m_Generation, std::move(callback), Placement::Append, 0);
    return *this;
}

Sequence& Sequence::PrependCallback(std::function<void()> callback) {
    detail::TweenManager::Get().AddCallback(m_Index, m_Generation, std::move(callback), Placement::Prepend, 0);
    return *this;
}

Sequence& Sequence::InsertCallback(float seconds, std::function<void()> callback) {
    detail::TweenManager::Get().AddCallback(m_Index, m_Generation, std::move(callback), Placement::Insert,
                                            seconds);
    return *this;
}

} // namespace engine
