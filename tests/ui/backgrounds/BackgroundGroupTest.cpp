// Background slots: the fallback for unknown names, which pictures stay
// loaded as slots change and at what size, what a missing or broken picture
// shows, the shipped pictures, the skin-scene rule and the shop order from sheet rows.
#include "support/LogCapture.h"
#include "support/TestWorld.h"

#include "ui/backgrounds/BackgroundGroup.h"
#include "ui/backgrounds/SkinScene.h"

#include "engine/core/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/render/TextureResample.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>

using namespace Kelvo;

namespace {

/// Hands out a fresh picture (2×2 unless told) per path and counts the loads.
class CountingLoader : public ILoadResourceService {
public:
    std::map<std::string, int> loads;
    int width = 2, height = 2;
    std::shared_ptr<engine::Texture> LoadTexture2D(const std::string& path) override {
        ++loads[path];
        auto t = std::make_shared<engine::Texture>(width, height);
        t->name = path;
        return t;
    }
};

class Backgrounds : public ::testing::Test {
protected:
    TestWorld world;
    BackgroundGroup* group = nullptr;
    std::shared_ptr<CountingLoader> loader = std::make_shared<CountingLoader>();

    void SetUp() override {
        engine::SceneManager::Register("Backgrounds", [](engine::Scene&) {});
        engine::SceneManager::LoadScene("Backgrounds");
        auto* o = engine::SceneObject::Create("BackgroundGroup");
        group = o->AddComponent<BackgroundGroup>();
        group->background = o->AddComponent<engine::SpriteRenderer>();
        group->bgResourcesFolder = "bg";
        for (const char* name : {"Blue", "Red", "Green"})
            group->bgConfigs.push_back(std::make_shared<BackgroundConfig>(BackgroundConfig{name, nullptr, std::string(name) + ".png"}));
        for (const char* slot : {"WSP", "SSP", "SHOP", "PREVIEW"}) group->bgStates.push_back({slot, group->bgConfigs[0]});
        group->loader = loader;
    }
    std::shared_ptr<BackgroundConfig> Config(const std::string& name) {
        for (auto& c : group->bgConfigs)
            if (c->name == name) return c;
        return nullptr;
    }
    bool Loaded(const std::string& name) { return Config(name)->texture != nullptr; }
};

} // namespace

TEST_F(Backgrounds, AnUnknownNameTakesTheFirstBackgroundAndAnUnknownSlotNothing) {
    group->SetBackground("WSP", "Red");
    EXPECT_EQ(group->GetState("WSP"), Config("Red"));
    group->SetBackground("WSP", "No such background");
    EXPECT_EQ(group->GetState("WSP"), Config("Blue"));
    group->SetBackground("ARCADE", "Red");
    group->Show("ARCADE");
    EXPECT_EQ(group->displayed(), nullptr);
    EXPECT_TRUE(loader->loads.empty());
}

TEST_F(Backgrounds, PicturesStayLoadedWhileASlotRefersToThem) {
    group->SetBackground("SHOP", "Red");
    group->Show("SHOP");
    group->Show("WSP");
    EXPECT_TRUE(Loaded("Red")) << "the shop slot still refers to it";
    EXPECT_TRUE(Loaded("Blue"));
    EXPECT_EQ(group->displayed(), Config("Blue")->texture);
    ASSERT_NE(group->background->sprite, nullptr);
    EXPECT_EQ(group->background->sprite->texture, Config("Blue")->texture);
    EXPECT_FLOAT_EQ(group->background->sprite->worldSize().y, group->worldHeight);

    group->SetBackground("PREVIEW", "Green");
    group->Show("PREVIEW");
    group->SetBackground("PREVIEW", "Red");
    group->Show("WSP");
    EXPECT_FALSE(Loaded("Green")) << "no slot and no display: let go";
    EXPECT_TRUE(Loaded("Red"));

    group->SetBackground("SHOP", "Blue");
    group->SetBackground("PREVIEW", "Blue");
    group->Show("WSP");
    EXPECT_FALSE(Loaded("Red"));
    // Each picture was read once while it stayed referred to.
    EXPECT_EQ(loader->loads, (std::map<std::string, int>{{"bg/Blue.png", 1}, {"bg/Red.png", 1}, {"bg/Green.png", 1}}));
}

TEST_F(Backgrounds, APictureIsKeptAtTheSizeTheScreenShowsItAndLoadedAgainWhenTheScreenGrows) {
    loader->width = 64;
    loader->height = 128;
    auto showing = [&](int w, int h) {
        engine::Screen::width = w;
        engine::Screen::height = h;
        world.Step(1.f / 60);
        auto t = group->displayed();
        return t ? std::pair{t->width(), t->height()} : std::pair{0, 0};
    };
    engine::Screen::width = 16;
    engine::Screen::height = 32;
    group->Show("WSP");
    EXPECT_EQ(showing(16, 32), (std::pair{16, 32})) << "a quarter of the file covers this screen";
    EXPECT_FLOAT_EQ(group->background->sprite->worldSize().y, group->worldHeight) << "drawn as large as before";
    EXPECT_EQ(showing(32, 64), (std::pair{32, 64})) << "a larger window, the same frame loop";
    EXPECT_EQ(group->background->sprite->texture, group->displayed());
    EXPECT_EQ(group->GetState("SSP")->texture, group->displayed()) << "one picture for every slot that shows it";
    EXPECT_EQ(showing(16, 32), (std::pair{32, 64})) << "a smaller screen loads nothing";
    EXPECT_EQ(showing(200, 400), (std::pair{64, 128})) << "the whole file, and no more";
    EXPECT_EQ(showing(200, 400), (std::pair{64, 128}));
    EXPECT_EQ(loader->loads, (std::map<std::string, int>{{"bg/Blue.png", 3}}));
}

TEST_F(Backgrounds, AMissingOrBrokenPictureShowsNothingWithALineNamingIt) {
    auto dir = std::filesystem::temp_directory_path() / ("kelvo-bg-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "bg");
    std::ofstream(dir / "bg/Red.png") << "this is not a PNG";
    engine::Resources::SetRoot(dir.string());
    group->loader = std::make_shared<BinaryLoadResource>();
    group->background->sprite = engine::Sprite::Create(std::make_shared<engine::Texture>(4, 4));

    for (const char* name : {"Blue", "Red"}) {
        SCOPED_TRACE(name);
        std::vector<std::string> errors;
        int id = engine::Log::AddListener([&](const std::string& m, const std::string&, engine::LogType t, double) {
            if (t == engine::LogType::Error) errors.push_back(m);
        });
        group->SetBackground("WSP", name);
        group->Show("WSP");
        engine::Log::RemoveListener(id);
        EXPECT_EQ(group->displayed(), nullptr);
        EXPECT_EQ(group->background->sprite, nullptr) << "the image is empty";
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(std::string("bg/") + name + ".png"), std::string::npos);
    }
    engine::Resources::SetRoot("");
    std::filesystem::remove_all(dir);
}

TEST(ShippedBackgrounds, ASmallScreenKeepsThePicturesHalvedAsTheyAreDecoded) {
    TestWorld world;
    engine::SceneManager::Register("Shipped", [](engine::Scene&) {});
    engine::SceneManager::LoadScene("Shipped");
    auto* group = engine::SceneObject::Create("BackgroundGroup")->AddComponent<BackgroundGroup>();
    ASSERT_TRUE(group->LoadConfig("config/backgrounds.json"));
    engine::Screen::width = 270;
    engine::Screen::height = 480;
    BinaryLoadResource full;
    for (const auto& config : group->bgConfigs) {
        SCOPED_TRACE(config->name);
        group->SetBackground("PREVIEW", config->name);
        group->Show("PREVIEW");
        auto t = group->displayed();
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->width(), 270);
        EXPECT_EQ(t->height(), 480);
        auto halved = engine::TextureResample::HalvedToCover(
            full.LoadTexture2D(group->bgResourcesFolder + "/" + config->textureName), 270, 480);
        EXPECT_EQ(t->pixels(), halved->pixels()) << "the same pixels as the full picture halved";
    }
}

TEST(ShippedBackgrounds, EightDistinctFullSizePicturesLoadByName) {
    TestWorld world;
    engine::SceneManager::Register("Shipped", [](engine::Scene&) {});
    engine::SceneManager::LoadScene("Shipped");
    auto* group = engine::SceneObject::Create("BackgroundGroup")->AddComponent<BackgroundGroup>();
    ASSERT_TRUE(group->LoadConfig("config/backgrounds.json"));
    ASSERT_GE(group->bgConfigs.size(), 8u);
    EXPECT_EQ(group->bgStates.size(), 4u);
    std::set<uint32_t> looks;
    for (const auto& config : group->bgConfigs) {
        SCOPED_TRACE(config->name);
        group->SetBackground("PREVIEW", config->name);
        group->Show("PREVIEW");
        auto t = group->displayed();
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->width(), 1080);
        EXPECT_EQ(t->height(), 1920);
        // A coarse fingerprint: the colours at a few points.
        uint32_t print = 0;
        for (auto [x, y] : {std::pair{540, 200}, std::pair{540, 1700}, std::pair{100, 960}})
            print = print * 31 + t->pixels()[static_cast<size_t>(y) * t->width() + x];
        looks.insert(print);
    }
    EXPECT_EQ(looks.size(), group->bgConfigs.size()) << "every picture is a different one";
}

TEST(SkinScene, TheFirstRuleThatHoldsPicksTheScene) {
    struct Case {
        bool reskin;
        int version;
        bool shop, companion;
        const char* scene;
    } cases[] = {
        {true, 3, true, true, "Game-Skin-3"},  {true, 2, false, false, "Game-Skin-2"}, {false, 3, true, true, "Game-Skin-5"},
        {false, 0, true, false, "Game-Skin-4"}, {false, 0, false, true, "Game-Skin-1"},
    };
    for (const auto& c : cases) {
        Game g;
        g.isReskinVallor = c.reskin;
        g.versionReskinVallor = c.version;
        g.isHaveShop = c.shop;
        g.isHaveCompanion = c.companion;
        EXPECT_EQ(SkinSceneName(g), c.scene);
    }
}

TEST(ListBackgroundConfig, ShopOrderFromSheetRowsAndNoDownloadInTheGame) {
    ListBackgroundConfig list;
    list.sheetURL = "https://example.invalid/sheet.csv";
    list.shopItemOrder = {"Old"};
    int errors = 0;
    int id = engine::Log::AddListener([&](const std::string&, const std::string&, engine::LogType t, double) {
        errors += t == engine::LogType::Error;
    });
    list.LoadDataFromSheetURL();
    engine::Log::RemoveListener(id);
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(list.shopItemOrder, std::vector<std::string>{"Old"});
    list.ApplySheetRows({{"Aurora", "x"}, {}, {"Ocean"}, {"", "y"}});
    EXPECT_EQ(list.shopItemOrder, (std::vector<std::string>{"Aurora", "Ocean", ""}));
    EXPECT_TRUE(list.isChanged);
}

TEST(ListBackgroundConfig, TheSheetLoadGoesThroughTheInstalledLoader) {
    // The loader answers later, as a download does.
    struct Pending {
        std::string url;
        std::function<void(ListBackgroundConfig::SheetRows)> rows;
        std::function<void(const std::string&)> error;
    } pending;
    ListBackgroundConfig::SetSheetLoader([&](const std::string& url, auto onRows, auto onError) {
        pending = {url, std::move(onRows), std::move(onError)};
    });
    auto list = std::make_shared<ListBackgroundConfig>();
    list->sheetURL = "https://example.invalid/order";
    list->shopItemOrder = {"Old"};
    std::vector<bool> heard;
    auto load = [&] { list->LoadDataFromSheetURL([&](bool ok) { heard.push_back(ok); }); };

    load();
    EXPECT_EQ(pending.url, "https://example.invalid/order");
    EXPECT_TRUE(heard.empty()) << "nothing is heard before the answer";
    pending.rows({{"Ocean", "note"}, {"Aurora"}});
    EXPECT_EQ(list->shopItemOrder, (std::vector<std::string>{"Ocean", "Aurora"}));
    EXPECT_EQ(heard, std::vector<bool>{true});

    LogCapture log;
    load();
    pending.error("HTTP 500");
    load();
    pending.rows({});
    EXPECT_EQ(list->shopItemOrder, (std::vector<std::string>{"Ocean", "Aurora"})) << "a failure or an empty sheet keeps it";
    EXPECT_EQ(heard, (std::vector<bool>{true, false, false}));
    EXPECT_TRUE(log.Has("ListBackgroundConfig: the sheet could not be read: HTTP 500"));

    load();
    list.reset();
    pending.rows({{"Late"}}); // the list is gone: nothing happens, nothing is heard
    EXPECT_EQ(heard.size(), 3u);
    ListBackgroundConfig::SetSheetLoader(nullptr);
}

TEST_F(Backgrounds, AuthoringNamesPicturesOrDropsThem) {
    group->Show("WSP");
    group->SetTextureName();
    EXPECT_EQ(Config("Blue")->textureName, "Blue.png");
    group->SetNullTextureToUseNameOnly();
    EXPECT_FALSE(Loaded("Blue"));
    EXPECT_TRUE(group->isChanged);
}
