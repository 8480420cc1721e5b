#pragma once
// The default board background: a calm vertical gradient with soft bokeh
// lights, in a portrait 9:16 picture.
#include "engine/core/Sprite.h"

#include <memory>

namespace Kelvo::Art {

class BackgroundArt {
public:
    static constexpr int TEXTURE_WIDTH = 540, TEXTURE_HEIGHT = 960;
    /// A sprite worldHeight world units tall (9:16, pivot at the centre); pass twice the
    /// camera's orthographic size to fill a 9:16 view. The picture is soft, so drawing it
    /// enlarged on a 1080×1920 screen loses nothing.
    static std::shared_ptr<engine::Sprite> Default(float worldHeight);
};

} // namespace Kelvo::Art
