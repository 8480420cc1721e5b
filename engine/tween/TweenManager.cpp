/*
 * Owns the tween nodes, steps them once a frame and frees them. Update walks the top-level nodes
 * and Advance plays each through delay, start and passes; a sequence in turn advances its children
 * from one start or end to the next. Callbacks may create, kill or complete tweens at any point,
 * so nodes are only marked dead while m_Busy is above zero, and Collect frees them once the
 * outermost call is done. References to nodes are held across callbacks, so growing the node
 * storage must not move its elements. Yoyo returns and restarts move children without running
 * their callbacks.
 */
#include "engine/tween/TweenManager.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

#include <algorithm>
#include <cmath>

// [SECTION] bindings and nodes
// [SECTION] pool and the frame
// [SECTION] kill and lookup
// [SECTION] building sequences
// [SECTION] stepping
// [SECTION] silent moves (yoyo returns, loop restarts)
// [SECTION] values

namespace engine::detail {
namespace {
// Endless or enormous loop counts of very short passes must not hang a frame.
constexpr int MAX_PASSES_PER_STEP = 10000;

/// Runs a stored callback. It is moved out while it runs, so the callback may
/// replace itself (or its tween's other callbacks) without pulling the code
/// it is running out from under itself.
void Invoke(std::function<void()>& slot) {
    if (!slot) return;
    std::function<void()> f = std::move(slot);
    // A moved-from std::function is not guaranteed to be empty, and the test after the call
    // depends on an empty slot.
    slot = nullptr;
    f();
    // Put back for the next step unless the callback stored a replacement. The node cannot be
    // recycled in between, because callbacks run under a BusyScope.
    if (!slot) slot = std::move(f);
}

// A sine with `vibrato` full swings that fades linearly and is 0 at both ends, so a punch returns
// to where it began. Elasticity scales the negative swings only: with vibrato 1 and elasticity
// 0.5, t = 0.25 gives 0.75 and t = 0.75 gives -0.125.
double PunchCurve(double t, int vibrato, float elasticity) {
    if (t <= 0 || t >= 1) return 0;
    double s = std::sin(2 * 3.14159265358979 * vibrato * t);
    if (s < 0) s *= elasticity;
    return s * (1 - t);
}

// A count rather than a flag, since a callback inside Update may kill a tween whose own callback
// kills another. Collect does nothing until the count is back to zero.
struct BusyScope {
    explicit BusyScope(int& b) : busy(b) { ++busy; }
    ~BusyScope() { --busy; }
    int& busy;
};
} // namespace

// ---------------------------------------------------------------- [SECTION] bindings and nodes

void Binding::Set(const Object* object) {
    if (!object) {
        *this = Binding{};
        return;
    }
    slot = object->HandleSlot();
    generation = object->HandleGeneration();
    // The type is settled here, while the object is known to exist, so that Alive can use plain
    // static casts on each step.
    if (dynamic_cast<const SceneObject*>(object))
        kind = Kind::SceneObject;
    else if (dynamic_cast<const Component*>(object))
        kind = Kind::Component;
    else
        kind = Kind::Object;
}

// Resolves the object again by slot and generation rather than keeping a pointer, so a freed
// object reads as gone. Scene objects and components already count as gone while they are being
// destroyed.
bool Binding::Alive() const {
    if (kind == Kind::None) return true;
    Object* o = Object::Resolve(slot, generation);
    if (!o) return false;
    switch (kind) {
    case Kind::SceneObject: return !static_cast<SceneObject*>(o)->IsBeingDestroyed();
    case Kind::Component: return !static_cast<Component*>(o)->IsBeingDestroyed();
    default: return true;
    }
}

void TweenNode::Recycle() {
    // The generation has to outlive the reset: starting again from the default could make an old
    // handle match a new tween.
    const uint32_t kept = generation;
    *this = TweenNode{};
    generation = kept;
}

// ---------------------------------------------------------------- [SECTION] pool and the frame

TweenManager& TweenManager::Get() {
    static TweenManager m;
    return m;
}

// Returns a slot that is already listed as top-level. AddCallback relies on the new index being
// the last entry of m_Roots.
uint32_t TweenManager::Create(NodeKind kind) {
    uint32_t index;
    // While collecting, freed slots are still listed in m_Roots; take fresh ones.
    if (!m_Free.empty() && !m_Collecting) {
        index = m_Free.back();
        m_Free.pop_back();
    } else {
        index = static_cast<uint32_t>(m_Nodes.size());
        m_Nodes.emplace_back();
    }
    TweenNode& n = m_Nodes[index];
    n.inUse = true;
    switch (kind) {
    case NodeKind::Tweener: n.payload.emplace<TweenerData>(); break;
    case NodeKind::Sequence: n.payload.emplace<SequenceData>(); break;
    case NodeKind::Callback:
        n.payload.emplace<CallbackData>();
        n.ease = Ease::Linear;
        break;
    }
    m_Roots.push_back(index);
    return index;
}

TweenNode* TweenManager::Resolve(uint32_t index, uint32_t generation) {
    // Generation 0 marks an empty handle, so it is turned away before the slot is looked at.
    if (generation == 0 || index >= m_Nodes.size()) return nullptr;
    TweenNode& n = m_Nodes[index];
    return n.inUse && n.generation == generation ? &n : nullptr;
}

// Climbs through the parents, since a node whose sequence has died must stop as well, even if its
// own flag is clear.
bool TweenManager::IsAlive(uint32_t index) const {
    for (uint32_t i = index; i != NO_NODE; i = m_Nodes[i].parent)
        if (m_Nodes[i].dead) return false;
    return true;
}

void TweenManager::Update(double scaled, double unscaled) {
    // A nested update would step nodes that are still in the middle of their own Advance.
    if (m_Busy > 0) {
        Log::Warning("Tweens::Update was called from a tween callback; ignored");
        return;
    }
    // A bad step counts as zero rather than ending the call: bindings are still checked, new
    // tweens still start and dead nodes are still collected. The negated test also catches NaN.
    if (!(scaled > 0) || !std::isfinite(scaled)) scaled = 0;
    if (!(unscaled > 0) || !std::isfinite(unscaled)) unscaled = 0;
    {
        BusyScope busy(m_Busy);
        // Tweens made by callbacks during the pass wait for the next frame.
        const size_t count = m_Roots.size();
        for (size_t i = 0; i < count; ++i) {
            uint32_t index = m_Roots[i];
            TweenNode& n = m_Nodes[index];
            // A tween that joined a sequence stays listed here until Collect, and must not be
            // stepped a second time on its own.
            if (n.dead || n.done || n.parent != NO_NODE) continue;
            double dt = n.unscaled ? unscaled : scaled;
            Advance(index, dt);
            if (!n.dead && n.done) {
                // Marked before onKill runs, so a Kill from inside that callback finds nothing
                // left to do. If onComplete already killed the tween, the test above keeps onKill
                // from running twice.
                MarkDead(n);
                Invoke(n.onKill);
            }
        }
    }
    Collect();
}

void TweenManager::Collect() {
    if (m_Busy > 0 || !m_Dirty) return;
    // Cleared before the loop: a destructor that adds a tween to a sequence sets it again, and
    // that request has to survive for the next collection.
    m_Dirty = false;
    // Kills made by destructors only mark their nodes, as the nested Collect returns at once.
    BusyScope busy(m_Busy);
    m_Collecting = true;
    // Freeing runs destructors of captured state, which may make tweens: keep
    // whatever is appended meanwhile.
    const size_t count = m_Roots.size();
    size_t kept = 0;
    for (size_t r = 0; r < count; ++r) {
        uint32_t index = m_Roots[r];
        TweenNode& n = m_Nodes[index];
        // A child whose sequence was freed earlier in this loop is already out of use; other
        // children are merely dropped from the list.
        if (!n.inUse || n.parent != NO_NODE) continue; // now part of a sequence
        if (n.dead) {
            FreeTree(index);
            continue;
        }
        // kept never passes r, so compacting in place overwrites only entries already read.
        m_Roots[kept++] = index;
    }
    // Closes the gap before the tweens added meanwhile. With A, B, C listed, B dead and D added,
    // the list ends as A, C, D.
    for (size_t r = count; r < m_Roots.size(); ++r) m_Roots[kept++] = m_Roots[r];
    m_Roots.resize(kept);
    m_Collecting = false;
}

void TweenManager::FreeTree(uint32_t index) {
    TweenNode& n = m_Nodes[index];
    // Children go first, because recycling the sequence destroys the list that names them.
    if (n.kind() == NodeKind::Sequence)
        for (size_t i = 0; i < n.sequence().children.size(); ++i) FreeTree(n.sequence().children[i].node);
    n.Recycle();
    // The step that makes old handles stale. On wrap-around 0 is skipped, as it stands for an
    // empty handle.
    if (++n.generation == 0) n.generation = 1;
    m_Free.push_back(index);
}

// ---------------------------------------------------------------- [SECTION] kill and lookup

bool TweenManager::Matches(const TweenNode& n, const TweenId& id) const {
    switch (id.kind()) {
    case TweenId::Kind::None: return false;
    case TweenId::Kind::Text: return n.idKind == TweenId::Kind::Text && n.idText == id.text();
    case TweenId::Kind::Number: return n.idKind == TweenId::Kind::Number && n.idNumber == id.number();
    case TweenId::Kind::Object:
        // An object key finds a tween by its id, by the object it animates or by its extra target;
        // the number is slot and generation packed as in TweenId.
        return (n.idKind == TweenId::Kind::Object && n.idNumber == id.number()) || n.owner.Is(id.number()) ||
               n.target.Is(id.number());
    }
    return false;
}

// Kills one top-level tween. With `complete` the tween first plays to the end of its current pass,
// including a delay or start still to come, and runs its callbacks on the way; later passes are
// dropped. A yoyo tween on its way back therefore settles on its start value.
void TweenManager::KillRoot(uint32_t index, bool complete) {
    TweenNode& n = m_Nodes[index];
    if (n.dead || n.parent != NO_NODE) return;
    {
        BusyScope busy(m_Busy);
        if (complete) {
            if (n.completing) return; // a callback of this completion asked again
            n.completing = true;
            n.finishPass = true;
            // Already done when the kill comes from its own onComplete; only the marking and
            // onKill are left.
            if (!n.done) {
                // An endless amount of time; finishPass is what stops Advance, even for endless
                // loops.
                double rest = INF;
                Advance(index, rest);
            }
        }
        // Dead already: it died with its binding, or a callback killed it.
        if (!n.dead) {
            MarkDead(n);
            Invoke(n.onKill);
        }
    }
    Collect();
}

int TweenManager::Kill(const TweenId& id, bool complete) { return KillMatching(&id, complete); }

int TweenManager::KillAll(bool complete) { return KillMatching(nullptr, complete); }

// A null id matches every tween. The result leaves out tweens found to have died with their
// object.
int TweenManager::KillMatching(const TweenId* id, bool complete) {
    int killed = 0;
    {
        // Holds back the Collect inside each KillRoot, which would otherwise compact m_Roots while
        // this loop is indexing it.
        BusyScope busy(m_Busy);
        // Tweens started by the callbacks of these kills are appended past count: untouched.
        const size_t count = m_Roots.size();
        for (size_t i = 0; i < count; ++i) {
            uint32_t index = m_Roots[i];
            const TweenNode& n = m_Nodes[index];
            if (n.dead || n.done || n.parent != NO_NODE || (id && !Matches(n, *id))) continue;
            if (!BindingsAlive(n)) {
                MarkDead(m_Nodes[index]); // already gone with its object: silently
                continue;
            }
            KillRoot(index, complete);
            ++killed;
        }
    }
    Collect();
    return killed;
}

bool TweenManager::IsTweening(const TweenId& id) const {
    for (uint32_t index : m_Roots) {
        const TweenNode& n = m_Nodes[index];
        // The binding is tested too, because a tween whose object has gone is only marked at its
        // next step.
        if (!n.dead && !n.done && n.parent == NO_NODE && Matches(n, id) && BindingsAlive(n)) return true;
    }
    return false;
}

int TweenManager::ActiveCount() const {
    int count = 0;
    for (uint32_t index : m_Roots) {
        const TweenNode& n = m_Nodes[index];
        // A sequence counts as one, whatever it holds.
        count += !n.dead && !n.done && n.parent == NO_NODE && BindingsAlive(n);
    }
    return count;
}

void TweenManager::Clear() {
    // Covers children as well as top-level nodes and runs no callbacks. When called from a
    // callback, the nodes are freed after the outermost call returns.
    for (TweenNode& n : m_Nodes)
        if (n.inUse) MarkDead(n);
    Collect();
}

// ---------------------------------------------------------------- [SECTION] building sequences

TweenNode* TweenManager::BuildableSequence(uint32_t seq, uint32_t generation) {
    // Null tells the caller to change nothing: silently for a stale or ended sequence, with a
    // warning for one that is locked.
    TweenNode* s = Resolve(seq, generation);
    if (!s || s->kind() != NodeKind::Sequence || s->dead || s->done) return nullptr; // ended: calls do nothing
    if (s->locked) {
        Log::Warning("Sequence: it has started or sits inside another sequence; the addition is ignored");
        return nullptr;
    }
    return s;
}

// Keeps the children sorted by start, which AdvanceChildren needs in order to stop early. Children
// with equal starts keep the order they were added in, except that a prepended one goes before all
// others.
void TweenManager::Insert(TweenNode& seq, SequenceChild child, bool atFront) {
    auto& list = seq.sequence().children;
    auto at = atFront ? list.begin()
                      : std::upper_bound(list.begin(), list.end(), child.start,
                                         [](double t, const SequenceChild& c) { return t < c.start; });
    list.insert(at, child);
    // Grows only when needed: a 1 s child placed at 2 s stretches a 1.5 s sequence to 3 s.
    seq.duration = std::max(seq.duration, child.start + child.span);
}

void TweenManager::AddChild(uint32_t seq, uint32_t generation, const Tween& tween, Placement placement, double at) {
    TweenNode* s = BuildableSequence(seq, generation);
    if (!s) return;
    TweenNode* c = Resolve(tween.m_Index, tween.m_Generation);
    if (!c || c->dead || c->done) {
        Log::Warning("Sequence: the tween to add has already ended; ignored");
        return;
    }
    // Longer cycles cannot form, since a sequence that sits inside another is locked and takes no
    // additions.
    if (tween.m_Index == seq) {
        Log::Warning("Sequence: a sequence cannot hold itself; ignored");
        return;
    }
    if (c->parent != NO_NODE) {
        Log::Warning("Sequence: the tween is already in a sequence; ignored");
        return;
    }
    // Time above zero without a start means part of the delay has passed, which the sequence would
    // count again.
    if (c->started || c->time > 0) {
        Log::Warning("Sequence: the tween has already started playing on its own; ignored");
        return;
    }
    // An endless span would leave no end for later children to follow.
    if (c->loops < 0) {
        Log::Warning("Sequence: an endless tween plays a single pass inside a sequence");
        c->loops = 1;
    }
    c->parent = seq;
    m_Dirty = true; // leaves the top-level list
    c->locked = true;
    // The span is fixed here, after the loop count is settled; this is why the child is locked.
    SequenceChild child{0, c->Span(), tween.m_Index};
    if (!(at >= 0) || !std::isfinite(at)) at = 0;
    // Appending A (1 s) and B (2 s) puts B at 1, and joining C puts it at 1 too. Prepending a 0.5
    // s tween then moves A to 0.5, B and C to 1.5 and the length to 3.5.
    switch (placement) {
    case Placement::Append: child.start = s->duration; break;
    case Placement::Join: child.start = s->sequence().lastTweenStart; break;
    case Placement::Insert: child.start = at; break;
    case Placement::Prepend:
        // Shifted before the new child is inserted, or it would move along with the rest.
        for (SequenceChild& k : s->sequence().children) k.start += child.span;
        s->duration += child.span;
        break;
    }
    s->sequence().lastTweenStart = child.start;
    Insert(*s, child, placement == Placement::Prepend);
}

void TweenManager::AddInterval(uint32_t seq, uint32_t generation, double seconds, bool prepend) {
    TweenNode* s = BuildableSequence(seq, generation);
    if (!s || !(seconds > 0) || !std::isfinite(seconds)) return;
    if (prepend) {
        for (SequenceChild& k : s->sequence().children) k.start += seconds;
        // Moved along with the children, so a later Join still lines up with the same tween. An
        // interval is no child itself, only added length.
        s->sequence().lastTweenStart += seconds;
    }
    s->duration += seconds;
}

void TweenManager::AddCallback(uint32_t seq, uint32_t generation, std::function<void()> callback,
                               Placement placement, double at) {
    TweenNode* s = BuildableSequence(seq, generation);
    if (!s || !callback) return;
    uint32_t index = Create(NodeKind::Callback);
    m_Roots.pop_back(); // a step of the sequence, never top-level
    TweenNode& c = m_Nodes[index];
    c.callback().action = std::move(callback);
    c.parent = seq;
    c.locked = true;
    // Zero span, and lastTweenStart is left alone, so Join after a callback still refers to the
    // last tween. A prepended callback stays at 0 and shifts nothing.
    SequenceChild child{0, 0, index};
    if (placement == Placement::Append) child.start = s->duration;
    if (placement == Placement::Insert) child.start = at >= 0 && std::isfinite(at) ? at : 0;
    Insert(*s, child, placement == Placement::Prepend);
}

// ---------------------------------------------------------------- [SECTION] stepping

bool TweenManager::Advance(uint32_t index, double& remaining) {
    // Plays the node for up to `remaining` seconds and takes what it uses from that value. False
    // means that the node or a sequence above it has died and the caller must leave it alone.
    TweenNode& n = m_Nodes[index];
    if (n.dead) return false;
    if (n.done) return true;
    if (!BindingsAlive(n)) {
        MarkDead(n);
        return false;
    }

    // A step that crosses the end of the delay carries its rest into play: with delay 0.5, time
    // 0.4 and a step of 0.3, the first pass gets 0.2.
    if (n.time < n.delay) {
        if (remaining < n.delay - n.time) {
            n.time += remaining;
            remaining = 0;
            return true;
        }
        remaining -= n.delay - n.time;
        n.time = n.delay;
    }

    bool justStarted = false;
    if (!n.started) {
        // Set before onStart runs, so a callback that completes the tween re-enters here without
        // starting it twice.
        n.started = true;
        n.locked = true;
        // Repeating a pass of no length would use up no time and never get anywhere.
        if (n.duration <= 0) n.loops = 1;
        justStarted = true;
        // Read now and not at creation, so the tween begins from the value its object has after
        // the delay.
        if (n.kind() == NodeKind::Tweener) TakeStartValue(n.tweener());
        if (n.onStart) {
            Invoke(n.onStart);
            if (!IsAlive(index)) return false;
            if (n.done) return true;
        }
    }

    const double D = n.duration > 0 ? n.duration : 0;
    for (int passes = 1;; ++passes) {
        double u0 = n.passTime;
        // Stops at the end of the pass and leaves the rest for the next one: with D = 1, passTime
        // 0.8 and 0.5 s left, this pass takes 0.2 and the next gets 0.3.
        double u1 = remaining >= D - u0 ? D : u0 + remaining;
        double used = u1 - u0;
        remaining -= used;
        n.time += used;
        bool backward = n.loopType == LoopType::Yoyo && (n.pass % 2 == 1);
        if (!PlayPass(index, u0, u1, backward, justStarted)) return false;
        if (n.done) return true; // completed from inside a callback
        n.passTime = u1;
        justStarted = false;
        if (u1 < D) return true;

        // Passes count from 0, so three loops end with pass 2. A completing kill ends with
        // whichever pass is running.
        bool last = n.finishPass || (n.loops >= 0 && n.pass + 1 >= n.loops);
        if (!last && passes >= MAX_PASSES_PER_STEP) {
            // With an ordinary step the rest of the time is dropped and play goes on next frame.
            if (remaining != INF) {
                remaining = 0;
                return true;
            }
            // Played to the end of an enormous loop count: settle on the last pass.
            SetNodeAt(index, n.Span());
            if (!IsAlive(index)) return false;
            last = true;
        }
        if (last) {
            // Set before onComplete, so a completing kill from that callback does not play the
            // tween again.
            n.done = true;
            Invoke(n.onComplete);
            return IsAlive(index);
        }
        if (remaining <= 0) return true; // rest on the boundary; the next pass starts with the next step
        ++n.pass;
        n.passTime = 0;
        // A restarted sequence needs its children rewound first. Yoyo needs no rewind, as its
        // children already stand where the next pass begins.
        if (n.kind() == NodeKind::Sequence && n.loopType == LoopType::Restart) {
            SetChildrenAt(index, 0, false);
            if (!IsAlive(index)) return false;
        }
    }
}

// Plays one stretch of a single pass. `from` and `to` count from where the pass began, whichever
// way it runs; only the value or the children's position is mirrored.
bool TweenManager::PlayPass(uint32_t index, double from, double to, bool backward, bool justStarted) {
    TweenNode& n = m_Nodes[index];
    // False when a tween that rested on a pass boundary is stepped again, which saves a repeated
    // set and onUpdate. The first step counts even with no time passed.
    bool moved = to > from || justStarted;
    switch (n.kind()) {
    case NodeKind::Callback: Invoke(n.callback().action); break;
    case NodeKind::Tweener:
        if (moved || n.duration <= 0) {
            // With no length there is nothing to divide by, so the tween goes straight to its end
            // value.
            double fraction = n.duration > 0 ? to / n.duration : 1;
            Apply(n.tweener(), n.ease, backward ? 1 - fraction : fraction);
            Invoke(n.onUpdate);
        }
        break;
    case NodeKind::Sequence:
        // Going back, children are placed rather than played, so their callbacks stay silent: 1 s
        // into the return of a 3 s sequence puts them at 2 s.
        if (backward)
            SetChildrenAt(index, n.duration - to, false);
        else if (!AdvanceChildren(index, from, to))
            return false;
        if (moved && IsAlive(index)) Invoke(n.onUpdate);
        break;
    }
    return IsAlive(index);
}

// Advances the children from `from` to `to` in time order. With children at 0 to 1 and 1 to 2, a
// frame from 0.5 to 1.8 stops at 1, where the first completes and the second starts, and then goes
// on to 1.8. False means the sequence died on the way.
bool TweenManager::AdvanceChildren(uint32_t seq, double from, double to) {
    TweenNode& s = m_Nodes[seq];
    double now = from;
    // Walk from one child start or end to the next, so that everything happens
    // in time order even when one frame covers many steps.
    while (true) {
        double next = to;
        for (const SequenceChild& c : s.sequence().children) {
            const TweenNode& cn = m_Nodes[c.node];
            if (cn.dead || cn.done) continue;
            // Strictly later than now, so each round moves forward and the loop ends.
            if (c.start > now && c.start < next) next = c.start;
            double end = c.start + c.span;
            if (end > now && end < next) next = end;
        }
        for (size_t i = 0; i < s.sequence().children.size(); ++i) {
            const SequenceChild c = s.sequence().children[i];
            if (c.start > next) break;
            if (m_Nodes[c.node].dead || m_Nodes[c.node].done) continue;
            double local = next - c.start;
            // At its end a child gets unlimited time, so rounding cannot leave it just short of
            // completing; callbacks, having no span, take this path too. Otherwise it gets what it
            // lacks: a child started at 1 with 0.2 played receives 0.3 when next is 1.5.
            double rest = local >= c.span ? INF : std::max(0.0, local - m_Nodes[c.node].time);
            Advance(c.node, rest); // a child that died leaves the others playing
            if (!IsAlive(seq)) return false;
            // A callback completed the whole sequence, which has already played the remaining
            // children.
            if (s.done) return true;
        }
        if (next >= to) return true;
        now = next;
    }
}

// ---------------------------------------------------------------- [SECTION] silent moves

void TweenManager::SetChildrenAt(uint32_t seq, double time, bool inclusive) {
    // Puts the children where they would stand at `time` without running callbacks. `inclusive`
    // decides whether a child starting exactly then has begun: at the sequence's end it has, while
    // a rewind to 0 resets them all.
    const std::vector<SequenceChild>& children = m_Nodes[seq].sequence().children;
    auto reached = [&](const SequenceChild& c) { return inclusive ? c.start <= time : c.start < time; };
    // Children not begun by then go back to their start, latest first, so the
    // earliest start value wins where two animate the same thing.
    for (size_t i = children.size(); i-- > 0;)
        if (!reached(children[i])) ResetNode(children[i].node);
    // Reached children go in forward order, so the later one wins where two set the same thing.
    // For children at 0 to 1 and 1 to 3, time 2 puts both at 1 s of their own, the first of them
    // finished.
    for (size_t i = 0; i < children.size(); ++i)
        if (reached(children[i])) SetNodeAt(children[i].node, std::min(time - children[i].start, children[i].span));
}

void TweenManager::ResetNode(uint32_t index) {
    TweenNode& n = m_Nodes[index];
    if (n.dead) return;
    if (!BindingsAlive(n)) {
        MarkDead(n);
        return;
    }
    // Clearing done lets the node, callbacks included, play again on the next forward pass.
    // started stays set, so onStart does not repeat and the first start value is kept.
    n.time = n.passTime = 0;
    n.pass = 0;
    n.done = false;
    if (!n.started) return;
    if (n.kind() == NodeKind::Tweener) Apply(n.tweener(), n.ease, 0);
    if (n.kind() == NodeKind::Sequence) SetChildrenAt(index, 0, false);
}

// Places a node at `time` on its own timeline, delay included, and works out the matching pass and
// position.
void TweenManager::SetNodeAt(uint32_t index, double time) {
    TweenNode& n = m_Nodes[index];
    if (n.dead || !n.started) return; // never played: it has no start values to return to
    if (!BindingsAlive(n)) {
        MarkDead(n);
        return;
    }
    const double span = n.Span();
    const double D = n.duration > 0 ? n.duration : 0;
    n.time = std::min(time, span);
    n.done = time >= span;
    double inner; // position on the node's own timeline
    if (D <= 0) {
        n.pass = 0;
        n.passTime = 0;
        // With no length there are only two positions, before and after.
        inner = n.done ? 1 : 0;
    } else if (time <= n.delay) {
        n.pass = 0;
        n.passTime = 0;
        inner = 0;
    } else {
        double played = std::min(time, span) - n.delay;
        // With delay 0.5, D = 1 and yoyo, time 1.75 means 1.25 played: pass 1 at 0.25, which
        // running backward is position 0.75.
        int pass = static_cast<int>(played / D);
        // At the exact end the division gives one pass too many: 3 s of three 1 s loops would be
        // pass 3, so it is held at pass 2 with a full passTime.
        if (n.loops >= 0) pass = std::min(pass, n.loops - 1);
        n.pass = pass;
        n.passTime = std::min(D, played - pass * D);
        bool backward = n.loopType == LoopType::Yoyo && pass % 2 == 1;
        inner = (backward ? D - n.passTime : n.passTime) / D;
    }
    if (n.kind() == NodeKind::Tweener) Apply(n.tweener(), n.ease, inner);
    if (n.kind() == NodeKind::Sequence) SetChildrenAt(index, inner * D, inner >= 1);
}

// ---------------------------------------------------------------- [SECTION] values

void TweenManager::TakeStartValue(TweenerData& n) {
    // Runs once for a tween, at its start. A second run would add a relative offset again, because
    // `end` is overwritten below. A float travels in the x component.
    if (!n.fixedFrom) {
        if (n.isVector)
            n.from = n.getVector ? n.getVector() : Vector3{};
        else
            n.from = {n.getFloat ? n.getFloat() : 0.f, 0, 0};
    }
    if (n.punch) return; // change holds the punch itself
    if (n.relative) {
        n.change = n.end;
        // The offset becomes an absolute end, which Apply can set exactly: from 2 with offset 3
        // gives change 3 and end 5.
        n.end = n.from + n.change;
    } else {
        n.change = n.end - n.from;
    }
}

// Turns a fraction of the pass into a value and hands it to the setter, if there is one.
void TweenManager::Apply(TweenerData& n, Ease ease, double fraction) {
    Vector3 v;
    if (n.punch) {
        // A punch is added to the start value, and PunchCurve is 0 at both ends, so the value
        // finishes where it started.
        double e = fraction <= 0 || fraction >= 1 ? fraction : EaseValue(ease, static_cast<float>(fraction));
        v = n.from + n.change * static_cast<float>(PunchCurve(e, n.vibrato, n.elasticity));
    } else if (fraction >= 1) {
        v = n.end; // exactly, whatever rounding the curve has
    } else if (fraction <= 0) {
        v = n.from;
    } else {
        v = n.from + n.change * EaseValue(ease, static_cast<float>(fraction));
    }
    if (n.isVector) {
        if (n.setVector) n.setVector(v);
    } else if (n.setFloat) {
        n.setFloat(v.x);
    }
}

} // namespace engine::detail
