#pragma once
// The marker of the plain data records (PlayerSecret, Game), and the six
// shortcuts of _BaseBehaviour offered to them. A record's own code calls, for
// example, IDataExt::GamePlay(*this).
#include "core/Controllers.h"
#include "core/Pool.h"

namespace Kelvo {

class ServicesController;
class Game;
class GamePlayGroup;
class PlayerSecret;
class UIGroup;
class GameConfig;

/// Empty and non-virtual, so a record stays a plain aggregate.
struct IData {};

struct IDataExt {
    template <class T = ServicesController> static T* Services(const IData&) { return Controllers::Get<T>(); }
    template <class T = Kelvo::Game> static PoolRef<T> Game(const IData&) { return Pool::Get<T>(); }
    template <class T = GamePlayGroup> static PoolRef<T> GamePlay(const IData&) { return Pool::Get<T>(); }
    template <class T = PlayerSecret> static PoolRef<T> PlayerData(const IData&) { return Pool::Get<T>(); }
    template <class T = UIGroup> static PoolRef<T> UI(const IData&) { return Pool::Get<T>(); }
    template <class T = GameConfig> static PoolRef<T> Config(const IData&) { return Pool::Get<T>(); }
};

} // namespace Kelvo
