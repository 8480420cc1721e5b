#pragma once
// Handles to tweens. The tween manager (Tweens.h) owns every tween; a handle
// names one by slot and generation, so a handle kept after its tween finished
// or was killed reads as inactive and every call on it does nothing.
//
// Setters return the handle, so a tween is built in one expression:
//     Tweens::Move(t, {0, 2, 0}, 0.3f).SetEase(Ease::OutQuad).SetId("Lift");
#include "engine/tween/Ease.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class Object;
class Tweens;
class Tween;
class Sequence;

enum class LoopType {
    Restart, ///< every pass plays from the start again
    Yoyo,    ///< passes alternate forwards and backwards
};

/// A key to find tweens by: a text, an object or a number. Keys of different
/// kinds never match. It does not own its text; use it as a call argument.
class TweenId {
public:
    enum class Kind : uint8_t { None, Text, Object, Number };
    TweenId() = default;
    TweenId(const std::string& text) : m_Kind(Kind::Text), m_Text(text) {}
    TweenId(std::string_view text) : m_Kind(Kind::Text), m_Text(text) {}
    TweenId(const char* text) : m_Kind(text ? Kind::Text : Kind::None), m_Text(text ? text : "") {}
    /// The object's identity (slot and generation), not its address: a new
    /// object at the same address is a different key. Null is no key.
    TweenId(const Object* object);
    TweenId(int number) : m_Kind(Kind::Number), m_Number(static_cast<uint64_t>(static_cast<int64_t>(number))) {}

    Kind kind() const { return m_Kind; }
    std::string_view text() const { return m_Text; }
    uint64_t number() const { return m_Number; }

private:
    Kind m_Kind = Kind::None;
    std::string_view m_Text;
    uint64_t m_Number = 0;
};

namespace detail {
class TweenManager;

/// What every handle can do; the typed setters live in TweenOps.
class TweenHandle {
public:
    /// True from creation until the tween completes or is killed (a tween in
    /// a sequence: until it finished its part or its sequence ended).
    bool IsActive() const;
    /// Seconds of one pass, or of every pass plus the delay; infinite loops give -1.
    float Duration(bool includeLoopsAndDelay = false) const;
    /// Seconds played so far, delay included.
    float Elapsed() const;

    /// See Tweens::Kill. Only a top-level tween can be killed; a tween inside a
    /// sequence is controlled through its sequence (the call logs a warning).
    void Kill(bool complete = false) const;
    void Complete() const { Kill(true); }

protected:
    TweenHandle() = default;
    TweenHandle(uint32_t index, uint32_t generation) : m_Index(index), m_Generation(generation) {}
    void DoSetEase(Ease ease) const;
    void DoSetLoops(int loops, LoopType type) const;
    void DoSetDelay(float seconds) const;
    void DoSetUpdate(bool unscaled) const;
    void DoSetId(const TweenId& id) const;
    void DoSetTarget(const Object* target) const;
    void DoSetCallback(int which, std::function<void()> callback) const;

    friend class engine::Tweens;
    friend class TweenManager;
    uint32_t m_Index = 0;
    uint32_t m_Generation = 0; ///< 0 is never a live generation: an empty handle
};

template <class Self> class TweenOps : public TweenHandle {
public:
    /// The default ease is OutQuad (punches: Linear).
    Self& SetEase(Ease ease) { DoSetEase(ease); return self(); }
    /// loops: number of passes, -1 for endless (inside a sequence endless
    /// becomes a single pass). Timing setters (loops, delay) are ignored with a
    /// warning once the tween has started or joined a sequence.
    Self& SetLoops(int loops, LoopType type = LoopType::Restart) { DoSetLoops(loops, type); return self(); }
    Self& SetDelay(float seconds) { DoSetDelay(seconds); return self(); }
    /// true: steps by real (unscaled) time, so it runs while the game's time
    /// scale is 0. A tween inside a sequence follows its sequence's clock.
    Self& SetUpdate(bool unscaled) { DoSetUpdate(unscaled); return self(); }
    /// Ids address top-level tweens only; see Tweens::Kill.
    Self& SetId(const TweenId& id) { DoSetId(id); return self(); }
    /// Binds the tween to an object: once the object is destroyed (from the
    /// Destroy call on) or freed, the tween dies without running any callback.
    /// Null unbinds. Helpers such as Tweens::Move are already bound to what
    /// they animate; a target set here is checked in addition.
    Self& SetTarget(const Object* target) { DoSetTarget(target); return self(); }
    /// Once, when the tween first begins to play (after its delay).
    Self& OnStart(std::function<void()> cb) { DoSetCallback(0, std::move(cb)); return self(); }
    /// After every step that changed the tween's values.
    Self& OnUpdate(std::function<void()> cb) { DoSetCallback(1, std::move(cb)); return self(); }
    /// When the last pass ends, or when the tween is killed with complete.
    /// A tween inside a sequence completes each time its sequence plays it.
    Self& OnComplete(std::function<void()> cb) { DoSetCallback(2, std::move(cb)); return self(); }
    /// Once, when a top-level tween is killed (either way) or has completed.
    /// Not when it dies with its bound object or in Tweens::Clear.
    Self& OnKill(std::function<void()> cb) { DoSetCallback(3, std::move(cb)); return self(); }

protected:
    TweenOps() = default;
    TweenOps(uint32_t index, uint32_t generation) : TweenHandle(index, generation) {}
    Self& self() { return static_cast<Self&>(*this); }
};
} // namespace detail

/// A tween of a value, a delayed call, or (converted) a sequence.
class Tween : public detail::TweenOps<Tween> {
public:
    Tween() = default;
    /// The end value is an offset from the value at start. Before the start only.
    Tween& SetRelative(bool relative = true);

private:
    friend class Tweens;
    friend class Sequence;
    friend class detail::TweenManager;
    Tween(uint32_t index, uint32_t generation) : TweenOps(index, generation) {}
};

/// A timeline of tweens, intervals and callbacks. Children play in time order;
/// a callback at a time runs once when play reaches or passes it, however long
/// the frame. Build it before it starts: once it has started playing (or has
/// been put into another sequence) additions are ignored with a warning.
/// A child must be a top-level tween that has not started yet; it then belongs
/// to this sequence (its id, clock and Kill no longer apply to it alone).
/// Set a child's duration, delay and loops before adding it.
/// Callbacks run only while the sequence plays forwards (not on yoyo returns).
class Sequence : public detail::TweenOps<Sequence> {
public:
    Sequence() = default;
    /// At the end of the sequence.
    Sequence& Append(const Tween& tween);
    /// At the start time of the last tween appended, prepended, joined or inserted.
    Sequence& Join(const Tween& tween);
    /// At `seconds` from the start; the sequence grows to hold it.
    Sequence& Insert(float seconds, const Tween& tween);
    /// At the start; everything already in it moves later by the tween's length.
    Sequence& Prepend(const Tween& tween);
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& PrependCallback(std::function<void()> callback);
    Sequence& InsertCallback(float seconds, std::function<void()> callback);

    operator Tween() const { return Tween(m_Index, m_Generation); }

private:
    friend class Tweens;
    Sequence(uint32_t index, uint32_t generation) : TweenOps(index, generation) {}
};

} // namespace engine
