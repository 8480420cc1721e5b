#pragma once
// What the puzzles ask of the in-game screen. The screen registers itself in
// the object registry under this interface; until it exists the board's calls
// go nowhere.
#include "engine/core/Math.h"

namespace Kelvo {

class IScreenInGame {
public:
    virtual ~IScreenInGame() = default;
    virtual void SetCanUndo(bool isCanUndo, bool isActiveToShowAds) = 0;
    virtual void SetCanShuffle(bool isCanShuffle) = 0;
    virtual void SetCanAddTube(bool isCanAddTube) = 0;
    virtual void ShakeBtnAddTube() = 0;
    virtual void SetNumberAddTube(int count) = 0;
    /// The free part of the screen where the level is shown, and its centre (world units).
    virtual engine::Vector2 GetGameViewSize() const = 0;
    virtual engine::Vector2 GetGameViewCenter() const = 0;
};

} // namespace Kelvo
