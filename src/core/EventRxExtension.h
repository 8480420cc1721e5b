#pragma once
// The stream operations the game uses, each with its usual meaning.
//
//   // Only the first answer of the dialog, and never after the button is gone.
//   auto sub = EventRxExtension::Subscribe(
//       EventRxExtension::Take(EventRx<std::string>::GetEvent(ScreenConfirmEvents::RESULT), 1),
//       [](const std::string& answer) { ... });
//   EventRxExtension::AddTo(sub, &sceneObject());
#include "core/LifetimeTrigger.h"
#include "core/Rx.h"

#include "engine/core/SceneObject.h"

#include <memory>
#include <type_traits>
#include <vector>

namespace Kelvo {

struct EventRxExtension {
    template <class T>
    static Subscription Subscribe(const Observable<T>& stream, std::type_identity_t<std::function<void(const T&)>> action,
                                  std::function<void()> onCompleted = {}) {
        return stream.Subscribe(std::move(action), std::move(onCompleted));
    }

    /// Ends the subscription when the object is destroyed (at once for a missing object).
    static Subscription AddTo(Subscription handle, engine::SceneObject* object);
    static Subscription AddTo(Subscription handle, engine::Component* component) {
        return AddTo(std::move(handle), component ? &component->sceneObject() : nullptr);
    }

    /// Completes after count values; at once for a count below one.
    template <class T> static Observable<T> Take(const Observable<T>& stream, int count) {
        return Observable<T>([stream, count](const rx::SinkPtr<T>& sink) {
            if (count < 1) return sink->Complete();
            auto seen = std::make_shared<int>(0);
            Forward(stream, sink, [sink, seen, count](const T& v) {
                // Counted before delivery: a value sent from inside the last
                // callback arrives here again and must not pass.
                if (*seen >= count) return;
                bool last = ++*seen >= count;
                sink->Next(v);
                if (last) sink->Complete();
            });
        });
    }

    /// Completes when the object is destroyed (at once for a missing object).
    template <class T> static Observable<T> TakeUntilDestroy(const Observable<T>& stream, engine::SceneObject* object) {
        return UntilLifetime(stream, object, false);
    }
    template <class T> static Observable<T> TakeUntilDestroy(const Observable<T>& stream, engine::Component* component) {
        return UntilLifetime(stream, component ? &component->sceneObject() : nullptr, false);
    }
    /// Completes when the object is deactivated or destroyed. An object that is
    /// inactive now completes at its next deactivation after it has been active.
    template <class T> static Observable<T> TakeUntilDisable(const Observable<T>& stream, engine::SceneObject* object) {
        return UntilLifetime(stream, object, true);
    }
    template <class T> static Observable<T> TakeUntilDisable(const Observable<T>& stream, engine::Component* component) {
        return UntilLifetime(stream, component ? &component->sceneObject() : nullptr, true);
    }

    /// Passes values while the predicate holds; the first one that fails completes.
    template <class T>
    static Observable<T> TakeWhile(const Observable<T>& stream, std::type_identity_t<std::function<bool(const T&)>> predicate) {
        return Observable<T>([stream, predicate](const rx::SinkPtr<T>& sink) {
            Forward(stream, sink, [sink, predicate](const T& v) {
                if (predicate && predicate(v)) sink->Next(v);
                else sink->Complete();
            });
        });
    }

    /// Completes when the other stream sends its first value.
    template <class T, class U> static Observable<T> TakeUntil(const Observable<T>& stream, const Observable<U>& other) {
        return Observable<T>([stream, other](const rx::SinkPtr<T>& sink) {
            Subscription stop = other.Subscribe([sink](const U&) { sink->Complete(); });
            sink->life.OnDispose([stop] { stop.Dispose(); });
            if (sink->IsClosed()) return;
            Forward(stream, sink, [sink](const T& v) { sink->Next(v); });
        });
    }

    /// The values of first until it completes, then those of each of seconds in turn.
    template <class T> static Observable<T> Concat(const Observable<T>& first, std::vector<Observable<T>> seconds) {
        auto sources = std::make_shared<std::vector<Observable<T>>>();
        sources->push_back(first);
        for (auto& s : seconds) sources->push_back(std::move(s));
        return Observable<T>([sources](const rx::SinkPtr<T>& sink) {
            auto subs = std::make_shared<std::vector<Subscription>>();
            sink->life.OnDispose([subs] {
                for (auto& s : *subs) s.Dispose();
            });
            SubscribeFrom(sources, 0, sink, subs);
        });
    }
    template <class T, class... More> static Observable<T> Concat(const Observable<T>& first, const Observable<T>& second, const More&... more) {
        return Concat(first, std::vector<Observable<T>>{second, more...});
    }

    /// The values of all streams as they come; completes when all have completed.
    template <class T> static Observable<T> Merge(const Observable<T>& first, std::vector<Observable<T>> seconds) {
        auto sources = std::make_shared<std::vector<Observable<T>>>();
        sources->push_back(first);
        for (auto& s : seconds) sources->push_back(std::move(s));
        return Observable<T>([sources](const rx::SinkPtr<T>& sink) {
            auto subs = std::make_shared<std::vector<Subscription>>();
            sink->life.OnDispose([subs] {
                for (auto& s : *subs) s.Dispose();
            });
            auto left = std::make_shared<size_t>(sources->size());
            for (auto& source : *sources) {
                if (sink->IsClosed()) return;
                subs->push_back(source.Subscribe([sink](const T& v) { sink->Next(v); },
                                                 [sink, left] {
                                                     if (--*left == 0) sink->Complete();
                                                 }));
            }
        });
    }
    template <class T, class... More> static Observable<T> Merge(const Observable<T>& first, const Observable<T>& second, const More&... more) {
        return Merge(first, std::vector<Observable<T>>{second, more...});
    }

private:
    /// Subscribes the sink's upstream with the given value handler; completion and
    /// disposal pass through.
    template <class T, class F> static void Forward(const Observable<T>& stream, const rx::SinkPtr<T>& sink, F onNext) {
        Subscription up = stream.Subscribe(std::move(onNext), [sink] { sink->Complete(); });
        sink->life.OnDispose([up] { up.Dispose(); });
    }

    template <class T>
    static void SubscribeFrom(std::shared_ptr<std::vector<Observable<T>>> sources, size_t index, const rx::SinkPtr<T>& sink,
                              std::shared_ptr<std::vector<Subscription>> subs) {
        if (sink->IsClosed()) return;
        if (index >= sources->size()) return sink->Complete();
        subs->push_back((*sources)[index].Subscribe([sink](const T& v) { sink->Next(v); },
                                                    [sources, index, sink, subs] { SubscribeFrom(sources, index + 1, sink, subs); }));
    }

    template <class T> static Observable<T> UntilLifetime(const Observable<T>& stream, engine::SceneObject* object, bool onDisable) {
        engine::Ref<engine::SceneObject> target(object);
        return Observable<T>([stream, target, onDisable](const rx::SinkPtr<T>& sink) {
            engine::SceneObject* o = target.Get();
            if (!o || o->IsBeingDestroyed()) return sink->Complete();
            LifetimeTrigger& trigger = LifetimeTrigger::Of(*o);
            std::weak_ptr<rx::Sink<T>> weak = sink;
            auto end = [weak] {
                if (auto s = weak.lock()) s->Complete();
            };
            int id = onDisable ? trigger.WhenDisabled(end) : trigger.WhenDestroyed(end);
            engine::Ref<LifetimeTrigger> triggerRef(&trigger);
            sink->life.OnDispose([triggerRef, id] {
                if (auto* t = triggerRef.Get()) t->Remove(id);
            });
            Forward(stream, sink, [sink](const T& v) { sink->Next(v); });
        });
    }
};

} // namespace Kelvo
