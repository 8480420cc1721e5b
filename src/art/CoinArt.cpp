#include "art/CoinArt.h"

#include "art/ArtCanvas.h"
#include "art/Sdf2D.h"

namespace Kelvo::Art {
namespace {
using engine::Color;
using engine::Vector2;

std::shared_ptr<engine::Sprite> Paint() {
    constexpr int N = CoinArt::PIXELS;
    constexpr float HALF = N * 0.5f;
    const Color rimLight = Color::FromHex("#FFE98A"), rimDark = Color::FromHex("#C97A0A");
    const Color faceLight = Color::FromHex("#FFD447"), faceDark = Color::FromHex("#E99A16");
    const Color edge = Color::FromHex("#8A4B00");
    const Color starLight = Color::FromHex("#FFF6C4"), starDark = Color::FromHex("#F2B52A");
    ArtCanvas canvas(N, N, WithAlpha(faceDark, 0));
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            // Pixels from the centre, y up; the coin fills the square less a pixel of margin.
            Vector2 p{x + 0.5f - HALF, HALF - (y + 0.5f)};
            float outer = Sdf::Circle(p, HALF - 2);
            float body = Coverage(outer);
            if (body <= 0) continue;
            float t = engine::Mathf::Clamp01(0.5f - p.y / N * 1.2f); // 0 at the top, 1 at the bottom
            // A dark edge, the bright rim, then the face a little lower than the rim.
            Color c = edge;
            c = Mix(c, Mix(rimLight, rimDark, t), Coverage(outer + 5));
            float face = Sdf::Circle(p, HALF * 0.74f);
            // The face is lit from below where the rim is lit from above: it reads as sunk in.
            c = Mix(c, Color::FromHex("#B86E06"), Coverage(face - 2.5f));
            c = Mix(c, Mix(faceLight, faceDark, 1 - t * 0.8f - 0.1f), Coverage(face));
            float star = Sdf::Star(p + Vector2{0, 1.5f}, HALF * 0.46f, 0.5f) - 2.f;
            c = Mix(c, Color::FromHex("#C47C0C"), Coverage(Sdf::Star(p + Vector2{1.5f, -1.f}, HALF * 0.46f, 0.5f) - 2.f) * 0.8f);
            c = Mix(c, Mix(starLight, starDark, t), Coverage(star));
            // A soft shine across the upper left.
            float shine = (1 - SmoothStep(0.f, HALF * 0.5f, Sdf::Length(p - Vector2{-HALF * 0.35f, HALF * 0.4f}))) * 0.45f;
            c = Mix(c, Color::White(), shine * Coverage(outer + 3));
            canvas.Blend(x, y, WithAlpha(c, 1), body);
        }
    canvas.BleedEdges();
    auto sprite = engine::Sprite::Create(canvas.ToTexture("coin"), static_cast<float>(N));
    sprite->name = "coin";
    return sprite;
}
} // namespace

std::shared_ptr<engine::Sprite> CoinArt::Coin() { return Paint(); }

} // namespace Kelvo::Art
