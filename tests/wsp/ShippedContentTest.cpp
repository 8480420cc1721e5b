// The content the game ships: it loads without a problem, every authored level
// can be won on the real board, the difficulty table and the palette are what
// the game promises, and broken files fall back instead of stopping the game.
#include "CatalogueFixture.h"
#include "LevelCheck.h"

#include "art/BallArt.h"
#include "scenes/GameScenes.h"
#include "wsp/CustomLevel.h"
#include "wsp/ListSpecialLevel.h"
#include "wsp/PaletteFile.h"
#include "wsp/gen/LevelGenerator.h"

#include "engine/core/Resources.h"

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>

using namespace testboard;

namespace {

class ShippedContent : public CatalogueTest {
protected:
    LevelContent content;
    InstalledLevelContent installed;

    void SetUp() override {
        CatalogueTest::SetUp();
        board->listColorReskinV3 = Scenes::MakeDefaultPalette();
        Pool::Set<GameConfig>(GameConfig::Load());
        content = LevelContent::Load(Limits());
        installed = InstallLevelContent(content, *board, gameplay, nullptr);
        game->isMultipleMove = true;   // the shipped assignment; a level won so is won one ball at a time too
        game->isCameraAutoFit = true;  // every tube on screen, so every tap lands
    }

    void TapTube(int i) {
        engine::Vector3 c = T(i)->tubeHitBox->bounds().center;
        world.TapWorld(c.x, c.y);
    }

    /// Finds the shortest win from the board as spawned and plays it by taps.
    void WinByTaps() {
        std::vector<int> index;
        levelcheck::State start = levelcheck::FromBoard(*board, index);
        auto moves = levelcheck::ShortestSolution(start);
        ASSERT_TRUE(moves.has_value()) << "no way to win";
        int before = wins();
        for (const levelcheck::Move& m : *moves) {
            TapTube(index[m.from]);
            world.Step(0.2);
            TapTube(index[m.to]);
            world.Step(0.8);
        }
        EXPECT_EQ(wins(), before + 1) << moves->size() << " moves played";
    }
};

// ---- colour distance: CIEDE2000 on CIELAB (D65), dichromacy after Machado et al. 2009 at full severity

using Mat = std::array<std::array<double, 3>, 3>;
const Mat PROTAN{{{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}};
const Mat DEUTAN{{{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}};
const Mat TRITAN{{{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}}};

std::array<double, 3> Lab(engine::Color c, const Mat* vision) {
    auto linear = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    std::array<double, 3> rgb{linear(c.r), linear(c.g), linear(c.b)};
    if (vision) {
        std::array<double, 3> m{};
        for (int i = 0; i < 3; ++i)
            m[i] = std::clamp((*vision)[i][0] * rgb[0] + (*vision)[i][1] * rgb[1] + (*vision)[i][2] * rgb[2], 0.0, 1.0);
        rgb = m;
    }
    double x = (0.4124 * rgb[0] + 0.3576 * rgb[1] + 0.1805 * rgb[2]) / 0.95047;
    double y = 0.2126 * rgb[0] + 0.7152 * rgb[1] + 0.0722 * rgb[2];
    double z = (0.0193 * rgb[0] + 0.1192 * rgb[1] + 0.9505 * rgb[2]) / 1.08883;
    auto f = [](double t) { return t > 216.0 / 24389 ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

double DeltaE2000(const std::array<double, 3>& p, const std::array<double, 3>& q) {
    const double PI = 3.14159265358979323846;
    auto deg = [&](double r) { return r * 180 / PI; };
    auto rad = [&](double d) { return d * PI / 180; };
    double c1 = std::hypot(p[1], p[2]), c2 = std::hypot(q[1], q[2]), cm = (c1 + c2) / 2;
    double g = 0.5 * (1 - std::sqrt(std::pow(cm, 7) / (std::pow(cm, 7) + std::pow(25.0, 7))));
    double a1 = (1 + g) * p[1], a2 = (1 + g) * q[1];
    double c1p = std::hypot(a1, p[2]), c2p = std::hypot(a2, q[2]);
    double h1 = std::fmod(deg(std::atan2(p[2], a1)) + 360, 360), h2 = std::fmod(deg(std::atan2(q[2], a2)) + 360, 360);
    double dh = c1p * c2p == 0 ? 0 : h2 - h1;
    if (dh > 180) dh -= 360;
    if (dh < -180) dh += 360;
    double dL = q[0] - p[0], dC = c2p - c1p, dH = 2 * std::sqrt(c1p * c2p) * std::sin(rad(dh / 2));
    double lm = (p[0] + q[0]) / 2, cmp = (c1p + c2p) / 2;
    double hm = c1p * c2p == 0 ? h1 + h2 : std::fabs(h1 - h2) <= 180 ? (h1 + h2) / 2 : h1 + h2 < 360 ? (h1 + h2 + 360) / 2 : (h1 + h2 - 360) / 2;
    double t = 1 - 0.17 * std::cos(rad(hm - 30)) + 0.24 * std::cos(rad(2 * hm)) + 0.32 * std::cos(rad(3 * hm + 6)) -
               0.20 * std::cos(rad(4 * hm - 63));
    double rc = 2 * std::sqrt(std::pow(cmp, 7) / (std::pow(cmp, 7) + std::pow(25.0, 7)));
    double sl = 1 + 0.015 * (lm - 50) * (lm - 50) / std::sqrt(20 + (lm - 50) * (lm - 50));
    double sc = 1 + 0.045 * cmp, sh = 1 + 0.015 * cmp * t;
    double rt = -std::sin(rad(2 * 30 * std::exp(-std::pow((hm - 275) / 25, 2)))) * rc;
    return std::sqrt(std::pow(dL / sl, 2) + std::pow(dC / sc, 2) + std::pow(dH / sh, 2) + rt * (dC / sc) * (dH / sh));
}

} // namespace

TEST(ColourDistance, MatchesPublishedPairs) {
    // Pairs 1 and 17 of Sharma, Wu and Dalal's CIEDE2000 test data.
    EXPECT_NEAR(DeltaE2000({50, 2.6772, -79.7751}, {50, 0, -82.7485}), 2.0425, 1e-4);
    EXPECT_NEAR(DeltaE2000({50, 2.5, 0}, {73, 25, -18}), 27.1492, 1e-4);
}

TEST(ShippedPalette, TwelveColoursApartForEveryKindOfColourVision) {
    std::string error;
    auto palette = PaletteFile::Load(PaletteFile::RESKIN_V3, error);
    ASSERT_TRUE(palette) << error;
    ASSERT_GE(palette->size(), 12u);
    const struct {
        const char* vision;
        const Mat* matrix;
        double least;
    } visions[] = {{"normal", nullptr, 15}, {"protan", &PROTAN, 8}, {"deutan", &DEUTAN, 8}, {"tritan", &TRITAN, 8}};
    for (const auto& v : visions)
        for (size_t i = 0; i < palette->size(); ++i)
            for (size_t k = i + 1; k < palette->size(); ++k) {
                double d = DeltaE2000(Lab((*palette)[i].color, v.matrix), Lab((*palette)[k].color, v.matrix));
                EXPECT_GE(d, v.least) << v.vision << ": " << (*palette)[i].name << " and " << (*palette)[k].name;
            }
}

TEST_F(ShippedContent, LoadsWithoutAProblemAndHasEveryKindOfLevel) {
    LogCapture log;
    LevelContent again = LevelContent::Load(Limits());
    GameConfig::Load();
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();

    EXPECT_TRUE(again.levelTutorial.has_value());
    EXPECT_GE(again.overrides.size(), 3u);
    EXPECT_GE(again.specialLevels.size(), 6u);
    int dataBalls = 0, dealt = 0, shuffled = 0, bonus = 0, layout = 0;
    for (const std::string& id : again.specialLevels) {
        const CustomLevelDesc* d = again.FindCustomLevel(id);
        ASSERT_NE(d, nullptr);
        dataBalls += d->useDataBalls;
        dealt += !d->useDataBalls;
        shuffled += d->shuffleBallColor;
        layout += d->useTubeLayout;
        bonus += std::any_of(d->tubes.begin(), d->tubes.end(), [](const CustomTubeDesc& t) { return t.bonus; });
    }
    EXPECT_GE(dataBalls, 1);
    EXPECT_GE(dealt, 1);
    EXPECT_GE(shuffled, 1);
    EXPECT_GE(layout, 1);
    EXPECT_GE(bonus, 1);
    EXPECT_EQ(gameplay->listSpecialLevel->levels.size(), again.specialLevels.size());
}

TEST_F(ShippedContent, TheTableRampsFromThreeColoursToTheWholePaletteByLevelSixty) {
    auto config = Pool::Get<GameConfig>();
    const int palette = board->listColorReskinV3->Count();
    EXPECT_EQ(config->GetColorCountWSP(1), 3);
    EXPECT_EQ(std::min(config->GetColorCountWSP(60), palette), palette);
    int harder = 0;
    for (int level = 2; level < 60; ++level) {
        EXPECT_LE(config->GetColorCountWSP(level), palette) << level;
        harder += config->GetColorCountWSP(level) > config->GetColorCountWSP(level + 1) &&
                  config->GetColorCountWSP(level) > config->GetColorCountWSP(level - 1);
    }
    EXPECT_GE(harder, 5) << "periodic harder levels";
}

TEST_F(ShippedContent, TheTutorialAndEveryOverrideCanBeWonByTaps) {
    std::vector<int> levels{2};
    for (const OverrideDesc& o : content.overrides) levels.push_back(o.level);
    for (int level : levels) {
        SCOPED_TRACE(level);
        player->GetLevelModePlayInfo("NORMAL").level = level;
        board->SpawnLevel(level);
        world.StepFrames(1);
        ASSERT_EQ(board->levelData, board->GetLevelData(level));
        WinByTaps();
    }
}

TEST_F(ShippedContent, EverySpecialLevelCanBeWonByTapsWhereItIsPlayed) {
    auto& levels = gameplay->listSpecialLevel->levels;
    ASSERT_FALSE(levels.empty());
    for (size_t k = 0; k < levels.size(); ++k) {
        const int normal = 10 * static_cast<int>(k + 1) - 2;
        SCOPED_TRACE(levels[k].customLevel->sceneObject().name);
        int s = 0;
        ASSERT_EQ(gameplay->listSpecialLevel->GetSpecialLevel(normal, s), &levels[k]);
        player->GetLevelModePlayInfo("NORMAL").level = normal;
        board->SpawnLevel(*levels[k].customLevel);
        world.StepFrames(1);
        WinByTaps();
    }
}

TEST_F(ShippedContent, DealtAndReshuffledSpecialLevelsCanBeWonAtAnyNormalLevel) {
    const auto& levels = gameplay->listSpecialLevel->levels;
    const int count = static_cast<int>(levels.size());
    for (int k = 0; k < count; ++k) {
        CustomLevel* level = levels[k].customLevel.Get();
        if (level->useDataBalls && !level->shuffleBallColor) continue;
        SCOPED_TRACE(level->sceneObject().name);
        std::vector<int> normals;
        for (int l = 1; l <= 60; ++l) normals.push_back(l);
        for (int round = 0; round < 30; ++round) normals.push_back(10 * (k + 1 + count * round) - 2);
        for (int normal : normals) {
            player->GetLevelModePlayInfo("NORMAL").level = normal;
            board->SpawnLevel(*level);
            std::vector<int> index;
            EXPECT_TRUE(levelcheck::IsSolvable(levelcheck::FromBoard(*board, index))) << "normal level " << normal;
            world.StepFrames(1);
        }
    }
}

TEST_F(ShippedContent, MissingOrBrokenFilesFallBackWithOneLineEach) {
    namespace fs = std::filesystem;
    fs::path root = fs::path(world.dataDir()) / "assets";
    fs::create_directories(root / "config");
    std::ofstream(root / PaletteFile::RESKIN_V3) << R"({"ballColors": [{"name": "red", "hex": "red"}]})";
    std::ofstream(root / GameConfig::FILE_PATH) << "{ not json";
    struct AssetsAt {
        explicit AssetsAt(const fs::path& p) { engine::Resources::SetRoot(p.string()); }
        ~AssetsAt() { engine::Resources::SetRoot(""); }
    } assets(root);
    {
        LogCapture log;
        auto palette = Scenes::MakeDefaultPalette();
        EXPECT_EQ(palette->Count(), static_cast<int>(Art::BallArt::DefaultPalette().size()));
        ASSERT_EQ(log.Errors().size(), 1u);
        EXPECT_NE(log.Errors()[0].find("config/palette_reskin_v3.json: ballColors[0] \"red\""), std::string::npos)
            << log.Errors()[0];
    }
    {
        LogCapture log;
        auto config = GameConfig::Load();
        EXPECT_EQ(config->GetColorCountWSP(40), GameConfig::DEFAULT_COLORS);
        ASSERT_EQ(log.Errors().size(), 1u);
        EXPECT_NE(log.Errors()[0].find("config/game_config.json"), std::string::npos) << log.Errors()[0];
    }
    {
        LogCapture log;
        LevelContent none = LevelContent::Load(Limits());
        EXPECT_FALSE(none.levelTutorial);
        EXPECT_TRUE(none.overrides.empty() && none.customLevels.empty());
        EXPECT_EQ(log.Errors().size(), 2u) << "one line per missing file";
        InstallLevelContent(none, *board, gameplay, nullptr);
        EXPECT_EQ(board->GetLevelData(2), LevelGenerator::SimpleGenerateValidLevel(1, 3, 4)) << "generated instead";
    }
}
