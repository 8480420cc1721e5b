#pragma once
// Smaller copies of pictures: box halving while a picture is over twice the size
// wanted, then bilinear, on premultiplied colour so transparent pixels lend no
// colour. A full-size picture is read a row at a time and never copied whole.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class Texture;

class TextureResample {
public:
    /// The pixels of `texture` resampled to exactly w×h (both at least 1), packed as Texture packs them.
    static std::vector<uint32_t> Resample(const Texture& texture, int w, int h);
    /// Takes row y of a resampled picture (its width in pixels); the row is valid only during the call.
    using RowWriter = std::function<void(int y, const uint32_t* row)>;
    /// The same, handed over a row at a time from the top, so no whole copy is ever held.
    static void ResampleRows(const Texture& texture, int w, int h, const RowWriter& write);
    /// `texture` box-halved for as long as it stays at least w×h: the smallest such copy
    /// (named as the original), or `texture` itself when one halving would take it below
    /// or w or h is not positive.
    static std::shared_ptr<Texture> HalvedToCover(const std::shared_ptr<Texture>& texture, int w, int h);

    /// Fills `out` with row y of a picture (its width in pixels, packed as Texture packs them).
    using RowReader = std::function<void(int y, uint32_t* out)>;
    /// The same for a width×height picture read a row at a time, rows asked for in rising
    /// order, so a decoder's picture need not become a full-size texture first. Not halved
    /// at all, it is copied whole.
    static std::shared_ptr<Texture> HalvedToCover(int width, int height, const RowReader& rows, int w, int h);
};

} // namespace engine
