#pragma once
// A small push-stream kit for the typed event channel: subscription handles,
// streams and broadcast subjects. Synchronous, main thread only.
//
// A stream delivers values and at most one completion; after completion or
// disposal nothing more reaches the subscriber. A subscriber may dispose its
// own or any other subscription, or send more values, from inside a callback.
#include <functional>
#include <memory>
#include <vector>

namespace Kelvo {

/// Ends a subscription. Copies share one state; an empty handle reads as disposed.
class Subscription {
public:
    Subscription() = default;
    static Subscription Create();

    /// Runs the teardowns once; later calls do nothing.
    void Dispose() const;
    bool IsDisposed() const;
    /// Runs at disposal, or at once when already disposed.
    void OnDispose(std::function<void()> teardown) const;

private:
    struct State {
        bool disposed = false;
        std::vector<std::function<void()>> teardowns;
    };
    std::shared_ptr<State> m_State;
};

namespace rx {

/// The receiving end of one subscription.
template <class T> struct Sink : std::enable_shared_from_this<Sink<T>> {
    std::function<void(const T&)> next;
    std::function<void()> completed;
    Subscription life = Subscription::Create();
    bool done = false;

    bool IsClosed() const { return done || life.IsDisposed(); }
    void Next(const T& value) {
        if (IsClosed() || !next) return;
        auto keep = this->shared_from_this();
        next(value);
    }
    /// Detaches from every source first, so a completion handler sees no more values.
    void Complete() {
        if (IsClosed()) return;
        auto keep = this->shared_from_this();
        done = true;
        auto handler = std::move(completed);
        life.Dispose();
        if (handler) handler();
    }
};

template <class T> using SinkPtr = std::shared_ptr<Sink<T>>;

} // namespace rx

/// A stream of T. Copyable; each Subscribe is a subscription of its own.
template <class T> class Observable {
public:
    using Connect = std::function<void(const rx::SinkPtr<T>&)>;

    /// A stream that never sends anything.
    Observable() = default;
    explicit Observable(Connect connect) : m_Connect(std::move(connect)) {}

    Subscription Subscribe(std::function<void(const T&)> onNext, std::function<void()> onCompleted = {}) const {
        auto sink = std::make_shared<rx::Sink<T>>();
        sink->next = std::move(onNext);
        sink->completed = std::move(onCompleted);
        if (m_Connect) m_Connect(sink);
        return sink->life;
    }

private:
    Connect m_Connect;
};

/// Broadcasts each value to its current subscribers in subscription order.
/// Subscribers added during a delivery wait for the next value.
template <class T> class Subject {
public:
    void OnNext(const T& value) {
        auto state = m_State;
        ++state->walking;
        const size_t count = state->observers.size();
        for (size_t i = 0; i < count; ++i) {
            rx::SinkPtr<T> sink = state->observers[i]; // keeps it alive through its own disposal
            if (sink) sink->Next(value);
        }
        if (--state->walking == 0) Compact(*state);
    }
    /// Completes every current subscriber; the subject stays usable.
    void OnCompleted() {
        auto state = m_State;
        ++state->walking;
        const size_t count = state->observers.size();
        for (size_t i = 0; i < count; ++i) {
            rx::SinkPtr<T> sink = state->observers[i];
            if (sink) sink->Complete();
        }
        if (--state->walking == 0) Compact(*state);
    }

    Observable<T> AsObservable() const {
        std::weak_ptr<State> weak = m_State;
        return Observable<T>([weak](const rx::SinkPtr<T>& sink) {
            auto state = weak.lock();
            if (!state || sink->IsClosed()) return;
            state->observers.push_back(sink);
            const rx::Sink<T>* key = sink.get();
            sink->life.OnDispose([weak, key] {
                auto st = weak.lock();
                if (!st) return;
                for (auto& o : st->observers)
                    if (o.get() == key) {
                        o.reset();
                        st->holes = true;
                    }
                if (st->walking == 0) Compact(*st);
            });
        });
    }

    size_t ObserverCount() const {
        size_t n = 0;
        for (auto& o : m_State->observers) n += o != nullptr;
        return n;
    }

private:
    struct State {
        std::vector<rx::SinkPtr<T>> observers;
        int walking = 0;
        bool holes = false;
    };
    static void Compact(State& s) {
        if (!s.holes) return;
        std::erase(s.observers, nullptr);
        s.holes = false;
    }
    std::shared_ptr<State> m_State = std::make_shared<State>();
};

} // namespace Kelvo
