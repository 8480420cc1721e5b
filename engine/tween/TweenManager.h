#pragma once
// Inside of the tween manager; only engine/tween uses this header.
//
// A tween is a node in a pool (a deque, so nodes never move while callbacks
// run). Its local time runs from 0 over its delay and its passes; a sequence
// places its children on its own timeline and moves each child's local time.
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

#include <deque>
#include <functional>
#include <limits>
#include <string>
#include <variant>
#include <vector>

namespace engine::detail {

constexpr uint32_t NO_NODE = std::numeric_limits<uint32_t>::max();
constexpr double INF = std::numeric_limits<double>::infinity();

/// In the order of TweenNode::Payload's alternatives.
enum class NodeKind : uint8_t { Tweener, Sequence, Callback };

/// A weak tie to an object; reads dead once the object is freed or, for scene
/// objects and components, once Destroy has been called on it.
struct Binding {
    enum class Kind : uint8_t { None, Object, SceneObject, Component };
    uint32_t slot = 0, generation = 0;
    Kind kind = Kind::None;

    void Set(const Object* object);
    bool Alive() const;
    bool Is(uint64_t key) const { return kind != Kind::None && Key() == key; }
    uint64_t Key() const { return (uint64_t(slot) << 32) | generation; }
};

struct SequenceChild {
    double start = 0;
    double span = 0; ///< delay plus every pass, fixed when added
    uint32_t node = NO_NODE;
};

/// A value tween: getters and setters, the values it runs between, punch shape.
/// A float tween uses x of the vectors.
struct TweenerData {
    bool isVector = false, relative = false, fixedFrom = false, punch = false;
    std::function<float()> getFloat;
    std::function<void(float)> setFloat;
    std::function<Vector3()> getVector;
    std::function<void(Vector3)> setVector;
    Vector3 from, end, change;
    int vibrato = 10;
    float elasticity = 1;
};

struct SequenceData {
    std::vector<SequenceChild> children;
    double lastTweenStart = 0;
};

/// A callback step, or a delayed call.
struct CallbackData {
    std::function<void()> action;
};

/// What every node has (state, timing, id, bindings, callbacks) and what only
/// its kind has (the payload). A freed node is reset by assignment, so a field
/// added to either can never leak into the next use of the slot.
struct TweenNode {
    using Payload = std::variant<TweenerData, SequenceData, CallbackData>;

    uint32_t generation = 1;
    bool inUse = false;

    bool dead = false;       ///< killed, or died with its binding
    bool done = false;       ///< played its last pass (in this run of its parent)
    bool started = false;    ///< began playing once (start values taken, OnStart ran)
    bool locked = false;     ///< timing and children fixed: started or nested
    bool completing = false; ///< inside a Kill with complete
    bool finishPass = false; ///< the current pass is the last
    bool unscaled = false;
    uint32_t parent = NO_NODE;

    double delay = 0;
    double duration = 0; ///< one pass; a sequence's grows as it is built
    int loops = 1;       ///< -1 endless
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;

    double time = 0;     ///< local time: delay + passes played
    int pass = 0;
    double passTime = 0; ///< position in the current pass, 0..duration

    TweenId::Kind idKind = TweenId::Kind::None;
    std::string idText;
    uint64_t idNumber = 0;
    Binding owner, target;

    std::function<void()> onStart, onUpdate, onComplete, onKill;

    Payload payload;

    NodeKind kind() const { return static_cast<NodeKind>(payload.index()); }
    TweenerData& tweener() { return std::get<TweenerData>(payload); }
    SequenceData& sequence() { return std::get<SequenceData>(payload); }
    const SequenceData& sequence() const { return std::get<SequenceData>(payload); }
    CallbackData& callback() { return std::get<CallbackData>(payload); }

    double Span() const {
        if (duration <= 0) return delay;
        return loops < 0 ? INF : delay + duration * loops;
    }
    /// Back to a blank node of no use; only the generation stays.
    void Recycle();
};

enum class Placement { Append, Join, Insert, Prepend };

class TweenManager {
public:
    static TweenManager& Get();

    /// A new top-level node of the kind, in use.
    uint32_t Create(NodeKind kind);
    TweenNode& At(uint32_t index) { return m_Nodes[index]; }
    /// The node a handle names, or null when the handle is empty or stale.
    TweenNode* Resolve(uint32_t index, uint32_t generation);
    /// Not dead and no ancestor dead.
    bool IsAlive(uint32_t index) const;
    bool IsActive(uint32_t index) const {
        return IsAlive(index) && !m_Nodes[index].done && BindingsAlive(m_Nodes[index]);
    }

    void Update(double scaled, double unscaled);
    int Kill(const TweenId& id, bool complete);
    bool IsTweening(const TweenId& id) const;
    int KillAll(bool complete);
    void Clear();
    int ActiveCount() const;
    /// Kills a top-level node; see Tweens::Kill.
    void KillRoot(uint32_t index, bool complete);

    void AddChild(uint32_t seq, uint32_t generation, const Tween& child, Placement placement, double at);
    void AddInterval(uint32_t seq, uint32_t generation, double seconds, bool prepend);
    void AddCallback(uint32_t seq, uint32_t generation, std::function<void()> callback, Placement placement,
                     double at);

private:
    /// Consumes up to `remaining` seconds of the node's local time. Returns
    /// whether the node is still alive.
    bool Advance(uint32_t index, double& remaining);
    bool PlayPass(uint32_t index, double from, double to, bool backward, bool justStarted);
    bool AdvanceChildren(uint32_t seq, double from, double to);
    /// Silent moves (no callbacks): yoyo returns and loop restarts.
    void SetChildrenAt(uint32_t seq, double time, bool inclusive);
    void ResetNode(uint32_t index);
    void SetNodeAt(uint32_t index, double time);

    void TakeStartValue(TweenerData& n);
    void Apply(TweenerData& n, Ease ease, double fraction);
    /// Kills the live top-level tweens that match id (every one when null).
    int KillMatching(const TweenId* id, bool complete);
    bool BindingsAlive(const TweenNode& n) const { return n.owner.Alive() && n.target.Alive(); }
    bool Matches(const TweenNode& n, const TweenId& id) const;
    /// A sequence that may still be built on, or null (with a warning).
    TweenNode* BuildableSequence(uint32_t seq, uint32_t generation);
    void Insert(TweenNode& seq, SequenceChild child, bool atFront);
    void MarkDead(TweenNode& n) {
        n.dead = true;
        m_Dirty = true;
    }
    void Collect();
    void FreeTree(uint32_t index);

    std::deque<TweenNode> m_Nodes;
    std::vector<uint32_t> m_Free;
    std::vector<uint32_t> m_Roots; ///< top-level nodes in creation order
    int m_Busy = 0;                ///< inside Update or a Kill: frees wait
    bool m_Collecting = false;
    bool m_Dirty = false; ///< something died or joined a sequence since the last collect
};

} // namespace engine::detail
