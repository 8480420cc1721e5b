// The shop's board looks and companions: every look draws into the glass's
// frames, leaves the balls' column open, keeps each colour's true centre and
// symbol, and looks like itself; the companions' poses differ.
#include "art/BallArt.h"
#include "art/BallSymbols.h"
#include "art/BoardArtMetrics.h"
#include "art/BoardLook.h"
#include "art/CompanionArt.h"
#include "art/ShopCardArt.h"
#include "art/TubeArt.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace Kelvo::Art;
using engine::Color;
namespace M = Kelvo::Art::Metrics;

namespace {

float Diff(Color a, Color b) { return std::max({std::fabs(a.r - b.r), std::fabs(a.g - b.g), std::fabs(a.b - b.b)}); }

int CountDifferent(const engine::Texture& a, const engine::Texture& b) {
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            Color p = a.GetPixel(x, y), q = b.GetPixel(x, y);
            if (Diff(p, q) * std::max(p.a, q.a) > 1.f / 16 || std::fabs(p.a - q.a) > 1.f / 16) ++n;
        }
    return n;
}

std::string Name(BoardLook look) { return std::string(BoardLookName(look)); }

TEST(BoardLook, NamesReadBackAndAnUnknownNameIsTheGlass) {
    for (BoardLook look : ALL_BOARD_LOOKS) EXPECT_EQ(BoardLookByName(BoardLookName(look)), look);
    EXPECT_EQ(BoardLookByName("velvet"), BoardLook::Glass);
    EXPECT_EQ(BoardLookByName(""), BoardLook::Glass);
    for (Companion c : ALL_COMPANIONS) EXPECT_EQ(CompanionByName(CompanionName(c)), c);
    EXPECT_EQ(CompanionByName("dragon"), Companion::Cat);
}

TEST(BoardLook, EveryLookKeepsTheTubeFramesAndLeavesTheBallsColumnOpen) {
    for (BoardLook look : ALL_BOARD_LOOKS)
        for (int c = 1; c <= M::MAX_TUBE_CAPACITY; ++c) {
            SCOPED_TRACE(Name(look) + " capacity " + std::to_string(c));
            auto body = TubeArt::TubeBody(c, look), front = TubeArt::TubeFront(c, look);
            for (const auto& s : {body, front}) {
                EXPECT_EQ(s->texture->width(), M::TUBE_TEXTURE_WIDTH);
                EXPECT_EQ(s->texture->height(), M::TubeTextureHeight(c));
                EXPECT_NEAR(s->worldSize().x, M::TUBE_WIDTH, 1e-4f);
                EXPECT_NEAR(s->worldSize().y, M::TubeHeight(c), 1e-4f);
            }
            // Over the balls, from the lowest one's bottom to the highest one's top, the
            // front picture lets them show: nothing there is more than faint.
            const auto& t = *front->texture;
            const float px = M::PIXELS_PER_UNIT;
            float strongest = 0;
            for (float y = M::SlotCenterAboveBottom(0) - 0.4f; y < M::SlotCenterAboveBottom(c - 1) + 0.4f; y += 0.05f)
                for (float x = -0.4f; x <= 0.4f; x += 0.02f) {
                    int ix = static_cast<int>((x + M::TUBE_WIDTH / 2) * px), iy = static_cast<int>((M::TubeHeight(c) - y) * px);
                    strongest = std::max(strongest, t.GetPixel(ix, iy).a);
                }
            EXPECT_LT(strongest, 0.4f);
            // The body is drawn: a tube is there to see on any background.
            const auto& b = *body->texture;
            int drawn = 0;
            for (int y = 0; y < b.height(); ++y)
                for (int x = 0; x < b.width(); ++x) drawn += b.GetPixel(x, y).a > 0.4f;
            EXPECT_GT(drawn, b.width() * b.height() / 20);
        }
    for (BoardLook look : ALL_BOARD_LOOKS) {
        auto bottom = TubeArt::TubeBottom(look);
        EXPECT_NEAR(bottom->worldSize().y, M::TUBE_BOTTOM_HEIGHT, 1e-4f) << Name(look);
        EXPECT_EQ(bottom->pivot, (engine::Vector2{0.5f, 0.f}));
    }
}

TEST(BoardLook, EveryLookKeepsEachColoursTrueCentreAndItsSymbol) {
    const auto& palette = BallArt::DefaultPalette();
    const int c = M::BALL_TEXTURE_PIXELS / 2;
    const int clear = int(M::BALL_TRUE_COLOR_RADIUS * M::PIXELS_PER_UNIT);
    for (BoardLook look : ALL_BOARD_LOOKS)
        for (int id = 0; id < 6; ++id) {
            SCOPED_TRACE(Name(look) + " colour " + palette[id].name);
            auto ball = BallArt::Frame(palette[id].color, id, 0, look);
            EXPECT_EQ(ball->texture->width(), M::BALL_TEXTURE_PIXELS);
            for (auto [dx, dy] : {std::pair{0, 0}, {clear, 0}, {-clear, 0}, {0, clear}, {0, -clear}})
                EXPECT_LE(Diff(ball->texture->GetPixel(c + dx, c + dy), palette[id].color), 3.f / 255);
            // The symbol shows: the same colour under the next id's symbol is another picture,
            // and the difference lies where the two symbols' ink lies.
            const int other = (id + 1) % BallSymbols::Count();
            auto twin = BallArt::Frame(palette[id].color, other, 0, look);
            EXPECT_GT(CountDifferent(*ball->texture, *twin->texture), 300);
        }
}

TEST(BoardLook, LooksAreTheirOwnPictures) {
    const Color red = Color::FromHex("#E8383D");
    for (size_t i = 0; i < ALL_BOARD_LOOKS.size(); ++i)
        for (size_t j = 0; j < i; ++j) {
            SCOPED_TRACE(Name(ALL_BOARD_LOOKS[i]) + " against " + Name(ALL_BOARD_LOOKS[j]));
            auto a = TubeArt::TubeBody(4, ALL_BOARD_LOOKS[i]), b = TubeArt::TubeBody(4, ALL_BOARD_LOOKS[j]);
            EXPECT_GT(CountDifferent(*a->texture, *b->texture), a->texture->width() * a->texture->height() / 8);
            auto p = BallArt::Frame(red, 0, 0, ALL_BOARD_LOOKS[i]), q = BallArt::Frame(red, 0, 0, ALL_BOARD_LOOKS[j]);
            EXPECT_GT(CountDifferent(*p->texture, *q->texture), 1500);
            EXPECT_NE(p->texture->name, q->texture->name);
        }
}

TEST(CompanionArt, EachCompanionHasThreeDifferentPosesOnAClearSquare) {
    for (Companion who : ALL_COMPANIONS) {
        SCOPED_TRACE(std::string(CompanionName(who)));
        auto awake = CompanionArt::Portrait(who, CompanionPose::Awake);
        auto blink = CompanionArt::Portrait(who, CompanionPose::Blink);
        auto asleep = CompanionArt::Portrait(who, CompanionPose::Asleep);
        const auto& t = *awake->texture;
        EXPECT_EQ(t.width(), CompanionArt::TEXTURE_PIXELS);
        EXPECT_EQ(t.GetPixel(t.width() / 2, t.height() / 2).a, 1.f) << "a solid face";
        EXPECT_EQ(t.GetPixel(1, 1).a, 0.f) << "clear corners";
        EXPECT_GT(CountDifferent(t, *blink->texture), 100) << "a blink shuts the eyes";
        EXPECT_GT(CountDifferent(t, *asleep->texture), 100);
        for (Companion other : ALL_COMPANIONS) {
            if (other != who) {
                EXPECT_GT(CountDifferent(t, *CompanionArt::Portrait(other, CompanionPose::Awake)->texture), t.width() * t.height() / 6);
            }
        }
    }
    auto card = ShopCardArt::CompanionCard(Companion::Owl);
    EXPECT_EQ(card->width(), ShopCardArt::WIDTH);
    EXPECT_EQ(card->GetPixel(0, 0).a, 1.f) << "a card is opaque";
}

} // namespace
