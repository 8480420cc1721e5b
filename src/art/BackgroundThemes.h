#pragma once
// The shop's background pictures, painted from a handful of motifs: soft bokeh
// lights, aurora curtains, a starry sky, layered hills or waves, a city at
// night, sand dunes, snowy peaks, a reef under the sea. The pictures
// ship as PNG files made from these (tools/make_backgrounds); the game loads
// the files, not this code.
#include "engine/core/Math.h"
#include "engine/core/Sprite.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Kelvo::Art {

struct BackgroundTheme {
    enum class Motif { Bokeh, Aurora, Stars, Hills, Waves, City, Dunes, Peaks, Reef };
    std::string name;
    Motif motif = Motif::Bokeh;
    engine::Color top, middle, bottom;
    /// Colours of the motif's lights, curtains or layers, far to near.
    std::vector<engine::Color> tints;
    uint32_t seed = 1;
};

class BackgroundThemes {
public:
    static constexpr int WIDTH = 1080, HEIGHT = 1920;
    static const std::vector<BackgroundTheme>& All();
    /// The theme painted at w×h (opaque).
    static std::shared_ptr<engine::Texture> Paint(const BackgroundTheme& theme, int w = WIDTH, int h = HEIGHT);
};

} // namespace Kelvo::Art
