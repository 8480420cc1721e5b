// Offscreen drawing through the SDL backend, checked pixel by pixel.
#ifdef KELVO_WITH_SDL
#include "engine/core/Sprite.h"
#include "engine/sdl/SdlBackend.h"
#include "engine/sdl/SdlImage.h"
#include "engine/sdl/SdlPlatform.h"
#include "engine/sdl/SdlTextCache.h"
#include "engine/render/TextureResample.h"
#include "engine/sdl/SdlTextureCache.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <memory>

using namespace engine;

namespace {

constexpr Color CLEAR{0.1f, 0.2f, 0.3f, 1};

float Luma(Color c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

::testing::AssertionResult Near(Color a, Color b, float tolerance = 3.f / 255) {
    float d = std::max({std::fabs(a.r - b.r), std::fabs(a.g - b.g), std::fabs(a.b - b.b)});
    if (d <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << a.r * 255 << ", " << a.g * 255 << ", " << a.b * 255
                                         << ") expected (" << b.r * 255 << ", " << b.g * 255 << ", " << b.b * 255 << ")";
}

DrawItem Quad(const Texture* texture, Vector2 center, Vector2 size, Color color = Color::White(), float rotation = 0) {
    DrawItem item;
    item.quad.texture = texture;
    if (texture) item.quad.source = {0, 0, float(texture->width()), float(texture->height())};
    item.quad.center = center;
    item.quad.size = size;
    item.quad.color = color;
    item.quad.rotation = rotation;
    return item;
}

DrawItem Label(std::string text, Vector2 center, float px, TextAlign align = TextAlign::Center) {
    DrawItem item;
    item.kind = DrawItem::Text;
    item.text.text = std::move(text);
    item.text.center = center;
    item.text.pixelHeight = px;
    item.text.align = align;
    item.text.bold = true;
    return item;
}

/// Four quadrants: red top-left, green top-right, blue bottom-left, white bottom-right.
std::shared_ptr<Texture> Quadrants() {
    auto t = std::make_shared<Texture>(2, 2);
    t->SetPixel(0, 0, {1, 0, 0, 1});
    t->SetPixel(1, 0, {0, 1, 0, 1});
    t->SetPixel(0, 1, {0, 0, 1, 1});
    t->SetPixel(1, 1, {1, 1, 1, 1});
    t->Apply();
    return t;
}

class SdlOffscreen : public ::testing::Test {
protected:
    void SetUp() override {
        platform = SdlPlatform::CreateOffscreen(200, 200);
        ASSERT_TRUE(platform);
    }
    void Draw(const std::vector<DrawItem>& items) { platform->backend().RenderFrame(items, CLEAR, 200, 200); }
    Color At(int x, int y) const { return platform->ReadPixel(x, y); }
    std::unique_ptr<SdlPlatform> platform;
};

TEST_F(SdlOffscreen, ReportsItsSizeAndClearsToTheBackground) {
    EXPECT_EQ(platform->width(), 200);
    EXPECT_EQ(platform->height(), 200);
    EXPECT_FALSE(platform->windowed());
    Draw({});
    EXPECT_TRUE(Near(At(0, 0), CLEAR));
    EXPECT_TRUE(Near(At(199, 199), CLEAR));
    EXPECT_EQ(At(200, 0), Color::Clear()) << "outside the frame";
}

TEST_F(SdlOffscreen, DrawsFilledAndTranslucentRectangles) {
    Draw({Quad(nullptr, {40, 40}, {20, 20}, {1, 0, 0, 1}), Quad(nullptr, {120, 40}, {20, 20}, {1, 1, 1, 0.5f}),
          Quad(nullptr, {40, 120}, {20, 20}, {0, 1, 0, 0})});
    EXPECT_TRUE(Near(At(40, 40), {1, 0, 0, 1}));
    EXPECT_TRUE(Near(At(32, 32), {1, 0, 0, 1}));
    EXPECT_TRUE(Near(At(28, 40), CLEAR)) << "left of the rectangle";
    EXPECT_TRUE(Near(At(120, 40), {0.55f, 0.6f, 0.65f, 1}, 4.f / 255)) << "half white over the background";
    EXPECT_TRUE(Near(At(40, 120), CLEAR)) << "a fully transparent quad draws nothing";
}

TEST_F(SdlOffscreen, DrawsTexturesUprightWithRowZeroAtTheTopAndRgbaOrder) {
    auto t = Quadrants();
    DrawItem flipped = Quad(t.get(), {150, 50}, {40, 40});
    flipped.quad.flipX = true;
    Draw({Quad(t.get(), {50, 50}, {40, 40}), flipped});
    // Sample well inside each quadrant: filtering blends only near the middle lines.
    EXPECT_TRUE(Near(At(33, 33), {1, 0, 0, 1}, 0.1f));
    EXPECT_TRUE(Near(At(67, 33), {0, 1, 0, 1}, 0.1f));
    EXPECT_TRUE(Near(At(33, 67), {0, 0, 1, 1}, 0.1f));
    EXPECT_TRUE(Near(At(67, 67), {1, 1, 1, 1}, 0.1f));
    EXPECT_TRUE(Near(At(133, 33), {0, 1, 0, 1}, 0.1f)) << "flipped: green on the left";
    EXPECT_TRUE(Near(At(167, 33), {1, 0, 0, 1}, 0.1f));
}

TEST_F(SdlOffscreen, ModulatesTexturesByColourAndAlpha) {
    auto white = std::make_shared<Texture>(4, 4);
    for (auto& p : white->pixels()) p = Texture::Pack(Color::White());
    white->Apply();
    Draw({Quad(white.get(), {50, 50}, {30, 30}, {0, 1, 0, 1}), Quad(white.get(), {150, 50}, {30, 30}, {1, 0, 0, 0.5f})});
    EXPECT_TRUE(Near(At(50, 50), {0, 1, 0, 1}));
    EXPECT_TRUE(Near(At(150, 50), {0.55f, 0.1f, 0.15f, 1}, 4.f / 255));
    // Sharing one texture, each quad keeps its own tint.
    EXPECT_EQ(platform->sdlBackend().textures().size(), 1u);
}

TEST_F(SdlOffscreen, RotatesCounterClockwiseOnScreen) {
    // A bar 80×10, left half red, right half blue; turned a quarter counter-clockwise
    // its right end points up.
    auto bar = std::make_shared<Texture>(2, 1);
    bar->SetPixel(0, 0, {1, 0, 0, 1});
    bar->SetPixel(1, 0, {0, 0, 1, 1});
    bar->Apply();
    Draw({Quad(bar.get(), {50, 100}, {80, 10}, Color::White(), 90), Quad(nullptr, {150, 100}, {80, 10}, {1, 1, 0, 1}, 90)});
    EXPECT_TRUE(Near(At(50, 75), {0, 0, 1, 1}, 0.1f)) << "blue end on top";
    EXPECT_TRUE(Near(At(50, 125), {1, 0, 0, 1}, 0.1f));
    EXPECT_TRUE(Near(At(80, 100), CLEAR)) << "nothing left where the bar lay";
    EXPECT_TRUE(Near(At(150, 70), {1, 1, 0, 1}));
    EXPECT_TRUE(Near(At(150, 130), {1, 1, 0, 1}));
    EXPECT_TRUE(Near(At(180, 100), CLEAR));
}

TEST_F(SdlOffscreen, UploadsATextureOnceAndAgainAfterItChanges) {
    auto t = std::make_shared<Texture>(1, 1);
    t->SetPixel(0, 0, {1, 0, 0, 1});
    t->Apply();
    auto& cache = platform->sdlBackend().textures();
    Draw({Quad(t.get(), {50, 50}, {20, 20})});
    Draw({Quad(t.get(), {50, 50}, {20, 20})});
    EXPECT_EQ(cache.uploads(), 1u);
    EXPECT_TRUE(Near(At(50, 50), {1, 0, 0, 1}));

    t->SetPixel(0, 0, {0, 0, 1, 1});
    Draw({Quad(t.get(), {50, 50}, {20, 20})});
    EXPECT_TRUE(Near(At(50, 50), {1, 0, 0, 1})) << "not uploaded before Apply";
    t->Apply();
    Draw({Quad(t.get(), {50, 50}, {20, 20})});
    EXPECT_EQ(cache.uploads(), 2u);
    EXPECT_TRUE(Near(At(50, 50), {0, 0, 1, 1}));
}

TEST_F(SdlOffscreen, ForgetsTexturesNoLongerDrawn) {
    auto t = std::make_shared<Texture>(1, 1);
    t->Apply();
    Draw({Quad(t.get(), {50, 50}, {20, 20})});
    EXPECT_EQ(platform->sdlBackend().textures().size(), 1u);
    for (uint64_t i = 0; i < SdlTextureCache::EVICT_AFTER_FRAMES + 61; ++i) Draw({});
    EXPECT_EQ(platform->sdlBackend().textures().size(), 0u);
}

TEST_F(SdlOffscreen, DrawsSteadyScaledPicturesFromAResizedCopyThatLooksTheSame) {
    // 40×40 quadrants, the bottom-right one fully transparent but green underneath.
    auto t = std::make_shared<Texture>(40, 40);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            t->SetPixel(x, y, x < 20 ? (y < 20 ? Color{1, 0, 0, 1} : Color{0, 0, 1, 1})
                                     : (y < 20 ? Color{1, 1, 0, 0.5f} : Color{0, 1, 0, 0}));
    t->Apply();
    const auto& cache = platform->sdlBackend().textures();
    const std::pair<int, int> probes[] = {{40, 40}, {130, 40}, {40, 130}, {130, 130}, {82, 40}, {40, 82}};
    std::vector<Color> first;
    Draw({Quad(t.get(), {85, 85}, {150, 150})});
    for (auto [x, y] : probes) first.push_back(At(x, y));
    EXPECT_EQ(cache.resizedCount(), 0u) << "not on the first frame: the size may be animated";
    Draw({Quad(t.get(), {85, 85}, {150, 150})});
    EXPECT_EQ(cache.resizedCount(), 1u);
    for (size_t i = 0; i < std::size(probes); ++i) {
        SCOPED_TRACE(::testing::Message() << probes[i].first << "," << probes[i].second);
        EXPECT_TRUE(Near(At(probes[i].first, probes[i].second), first[i], 12.f / 255));
    }
    EXPECT_TRUE(Near(At(40, 40), {1, 0, 0, 1}));
    EXPECT_TRUE(Near(At(130, 130), CLEAR)) << "the transparent quadrant";
    EXPECT_TRUE(Near(At(130, 40), {0.55f, 0.6f, 0.15f, 1}, 4.f / 255)) << "half yellow";

    for (int frame = 0; frame < 5; ++frame) Draw({Quad(t.get(), {85, 85}, {float(100 + frame), 100})});
    EXPECT_EQ(cache.resizedCount(), 1u) << "a size that changes every frame gets no copies";

    // Pixels changing every frame: drawn by the renderer from the fresh pixels each time.
    uint64_t uploads = cache.uploads();
    for (int frame = 0; frame < 4; ++frame) {
        Color fill = frame % 2 ? Color{0, 1, 0, 1} : Color{1, 0, 1, 1};
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x) t->SetPixel(x, y, fill);
        t->Apply();
        Draw({Quad(t.get(), {85, 85}, {150, 150})});
        EXPECT_TRUE(Near(At(40, 40), fill)) << "frame " << frame;
    }
    EXPECT_EQ(cache.uploads(), uploads + 4) << "one plain upload a frame, no resampled copies";
}

TEST_F(SdlOffscreen, LetsAPicturesFullSizeCopyGoOnceOnlyItsResizedCopyDrawsIt) {
    auto t = std::make_shared<Texture>(400, 400);
    for (auto& p : t->pixels()) p = Texture::Pack({1, 0.5f, 0, 1});
    t->Apply();
    const auto& cache = platform->sdlBackend().textures();
    for (int frame = 0; frame < 3; ++frame) Draw({Quad(t.get(), {85, 85}, {150, 150})});
    EXPECT_EQ(cache.resizedCount(), 1u);
    EXPECT_EQ(cache.size(), 0u) << "the full-size copy drew only the first frame";
    EXPECT_TRUE(Near(At(85, 85), {1, 0.5f, 0, 1}));

    // Drawn turned as well, every frame: the renderer needs the full-size copy then.
    for (int frame = 0; frame < 3; ++frame)
        Draw({Quad(t.get(), {85, 85}, {150, 150}), Quad(t.get(), {170, 170}, {40, 40}, Color::White(), 45)});
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_EQ(cache.resizedCount(), 1u);
    EXPECT_TRUE(Near(At(170, 170), {1, 0.5f, 0, 1}));
}

TEST_F(SdlOffscreen, AResizedCopySentInBandsOfRowsMatchesTheWholeResampleAcrossEveryBandSeam) {
    // A smooth picture drawn 1:1 from its resized copy, taller than several bands; with
    // transparency only in the last band, which must still make the copy blend.
    const int size = 2 * SdlTextureCache::RESIZE_BAND_ROWS + 40;
    for (bool translucentBottom : {false, true}) {
        SCOPED_TRACE(translucentBottom ? "transparent bottom rows" : "opaque");
        platform = SdlPlatform::CreateOffscreen(200, 200); // an empty cache for each picture
        ASSERT_TRUE(platform);
        auto t = std::make_shared<Texture>(300, 300);
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 300; ++x)
                t->SetPixel(x, y, {x / 299.f, y / 299.f, (x + y) % 7 / 6.f, translucentBottom && y >= 296 ? 0.f : 1.f});
        t->Apply();
        const std::vector<uint32_t> expected = TextureResample::Resample(*t, size, size);
        for (int frame = 0; frame < 3; ++frame) Draw({Quad(t.get(), {size / 2.f, size / 2.f}, {float(size), float(size)})});
        ASSERT_EQ(platform->sdlBackend().textures().resizedCount(), 1u);
        int wrong = 0;
        for (int y = 0; y < size - 4; ++y)
            for (int x = 0; x < size; ++x)
                wrong += !Near(At(x, y), Texture::Unpack(expected[static_cast<size_t>(y) * size + x]), 1.f / 255);
        EXPECT_EQ(wrong, 0);
        // Blended over the clear colour, the transparent last rows show the background.
        EXPECT_EQ(static_cast<bool>(Near(At(size / 2, size - 2), CLEAR, 2.f / 255)), translucentBottom);
    }
}

TEST_F(SdlOffscreen, DrawsTextAlignedToItsAnchor) {
    if (SdlTextCache::FindFontFile(true).empty()) GTEST_SKIP() << "no DejaVu font installed (fonts-dejavu-core)";
    // Each label gets its own row; find the lit columns of a row.
    auto litColumns = [&](int y0, int y1, int& minX, int& maxX) {
        minX = 1000;
        maxX = -1;
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < 200; ++x)
                if (Luma(At(x, y)) > 0.6f) {
                    minX = std::min(minX, x);
                    maxX = std::max(maxX, x);
                }
    };
    Draw({Label("HI", {100, 30}, 30), Label("HI", {100, 90}, 30, TextAlign::Left),
          Label("HI", {100, 150}, 30, TextAlign::Right)});
    int minX, maxX;
    litColumns(10, 50, minX, maxX);
    ASSERT_GE(maxX, 0) << "centred text drawn";
    EXPECT_NEAR((minX + maxX) / 2.f, 100, 3);
    int width = maxX - minX;
    EXPECT_GT(width, 20);
    litColumns(70, 110, minX, maxX);
    EXPECT_GE(minX, 99);
    EXPECT_NEAR(maxX - minX, width, 2);
    litColumns(130, 170, minX, maxX);
    EXPECT_LE(maxX, 101);
    EXPECT_TRUE(Near(At(100, 190), CLEAR));
}

TEST_F(SdlOffscreen, CachesTextByContentSizeAndColourButNotOpacity) {
    if (SdlTextCache::FindFontFile(false).empty()) GTEST_SKIP() << "no DejaVu font installed (fonts-dejavu-core)";
    const auto& texts = platform->sdlBackend().texts();
    DrawItem a = Label("Level 1", {100, 100}, 20);
    Draw({a, a});
    EXPECT_EQ(texts.size(), 1u);
    a.text.color.a = 0.5f;
    Draw({a});
    EXPECT_EQ(texts.size(), 1u) << "fading reuses the texture";
    a.text.color = {1, 0, 0, 1};
    DrawItem b = Label("Level 1", {100, 100}, 24);
    Draw({a, b});
    EXPECT_EQ(texts.size(), 3u);

    SdlTextCache small(platform->renderer(), 3);
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(small.Get("n" + std::to_string(i), 16, false, 255, 255, 255).texture);
    EXPECT_EQ(small.size(), 3u) << "bounded";
    EXPECT_FALSE(small.Get("", 16, false, 255, 255, 255).texture) << "empty text draws nothing";
}

std::filesystem::path TempFile(const std::string& name) {
    return std::filesystem::temp_directory_path() / ("kelvo-sdl-" + std::to_string(::getpid()) + "-" + name);
}

TEST_F(SdlOffscreen, SavesTheLastFrameAsAnRgbPng) {
    Draw({Quad(nullptr, {50, 50}, {40, 40}, {1, 0.5f, 0, 1})});
    auto path = TempFile("frame.png");
    std::string error;
    ASSERT_TRUE(platform->SavePng(path.string(), &error)) << error;
    SDL_Surface* png = IMG_Load(path.string().c_str());
    ASSERT_TRUE(png) << IMG_GetError();
    EXPECT_EQ(png->w, 200);
    EXPECT_EQ(png->h, 200);
    EXPECT_EQ(png->format->BytesPerPixel, 3) << "no alpha channel";
    auto read = SdlImage::FromSurface(png);
    SDL_FreeSurface(png);
    std::filesystem::remove(path);
    ASSERT_TRUE(read);
    for (auto [x, y] : {std::pair{50, 50}, std::pair{5, 5}, std::pair{199, 199}}) {
        SCOPED_TRACE(::testing::Message() << x << "," << y);
        EXPECT_TRUE(Near(read->GetPixel(x, y), At(x, y), 1.f / 255));
        EXPECT_EQ(read->GetPixel(x, y).a, 1.f);
    }

    EXPECT_FALSE(platform->SavePng((TempFile("missing-dir") / "x.png").string(), &error));
    EXPECT_FALSE(error.empty());
}

TEST(SdlImage, LoadsPngsIntoTexturePixels) {
    auto path = TempFile("in.png");
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 3, 2, 32, SDL_PIXELFORMAT_ABGR8888);
    ASSERT_TRUE(s);
    auto* px = static_cast<uint32_t*>(s->pixels);
    px[0] = Texture::Pack({1, 0, 0, 1});
    px[1] = Texture::Pack({0, 1, 0, 0.5f});
    px[2] = Texture::Pack({0, 0, 1, 0});
    px[s->pitch / 4] = Texture::Pack({1, 1, 1, 1});
    ASSERT_EQ(IMG_SavePNG(s, path.string().c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(s);

    std::string error;
    auto t = SdlImage::LoadTexture(path.string(), &error);
    ASSERT_TRUE(t) << error;
    EXPECT_EQ(t->width(), 3);
    EXPECT_EQ(t->height(), 2);
    EXPECT_EQ(t->pixels()[0], Texture::Pack({1, 0, 0, 1}));
    EXPECT_EQ(t->pixels()[1], Texture::Pack({0, 1, 0, 0.5f}));
    EXPECT_EQ(t->GetPixel(2, 0).a, 0.f);
    EXPECT_EQ(t->GetPixel(0, 1), Color::White());

    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), {});
    auto fromMemory = SdlImage::LoadTexture(bytes, &error);
    ASSERT_TRUE(fromMemory) << error;
    EXPECT_EQ(fromMemory->pixels(), t->pixels());
    std::filesystem::remove(path);

    error.clear();
    EXPECT_FALSE(SdlImage::LoadTexture(path.string(), &error));
    EXPECT_NE(error.find(path.string()), std::string::npos) << error;
    EXPECT_FALSE(SdlImage::LoadTexture(std::vector<unsigned char>{1, 2, 3, 4}, &error));
    EXPECT_FALSE(SdlImage::LoadTexture(std::vector<unsigned char>{}, &error));
}

} // namespace
#endif
