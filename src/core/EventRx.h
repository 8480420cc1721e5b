#pragma once
// Named streams of typed values, beside the event bus. Each payload type has a
// registry of its own: a value sent as int never reaches a subscriber of the
// same name with string payloads.
//
//   auto sub = EventRxExtension::Subscribe(EventRx<int>::GetEvent(EventList::GamePlay::UPDATE_PLAYER_GOLD),
//                                          [this](const int& gold) { Show(gold); });
//   EventRxExtension::AddTo(sub, &sceneObject());
//   EventRx<int>::SendEvent(EventList::GamePlay::UPDATE_PLAYER_GOLD, 120);
#include "core/Rx.h"

#include <map>
#include <string>
#include <string_view>

namespace Kelvo {

template <class T> class EventRx {
public:
    /// The stream of the name; its subject is made on the first request.
    static Observable<T> GetEvent(std::string_view eventName) {
        auto& dict = s_DictEvents();
        auto it = dict.find(eventName);
        if (it == dict.end()) it = dict.emplace(std::string(eventName), Subject<T>{}).first;
        return it->second.AsObservable();
    }
    /// Pushes the value to the current subscribers, in subscription order. A name
    /// nobody has asked for drops the value; nothing is replayed later.
    static void SendEvent(std::string_view eventName, const T& value) {
        auto& dict = s_DictEvents();
        auto it = dict.find(eventName);
        if (it == dict.end()) return;
        Subject<T> subject = it->second; // shares state; stays valid if a subscriber adds names
        subject.OnNext(value);
    }
    static bool HasEvent(std::string_view eventName) { return s_DictEvents().count(eventName) > 0; }

private:
    static std::map<std::string, Subject<T>, std::less<>>& s_DictEvents() {
        static std::map<std::string, Subject<T>, std::less<>> dict;
        return dict;
    }
};

} // namespace Kelvo
