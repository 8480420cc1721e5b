// Template copies through their pools, recycled records by identifier, and the
// two picture loaders with what they do on bad input.
#include "support/LogCapture.h"
#include "support/TestWorld.h"

#include "core/ComponentMap.h"
#include "core/ILoadResourceService.h"
#include "core/TemplateHelper.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SpriteRenderer.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <fstream>

using namespace Kelvo;

namespace {
class TemplatePools : public ::testing::Test {
protected:
    TestWorld world;
    engine::SceneObject* coin = nullptr;

    void SetUp() override {
        TemplateHelper::Clear();
        engine::SceneManager::Register("Pools", [](engine::Scene&) {});
        engine::SceneManager::LoadScene("Pools");
        auto* holder = engine::SceneObject::Create("Templates", nullptr, false);
        coin = engine::SceneObject::Create("Coin", &holder->transform());
        coin->transform().localPosition = {3, 4, 0};
        coin->transform().localRotation = 30;
        coin->AddComponent<engine::SpriteRenderer>();
    }
    void TearDown() override { TemplateHelper::Clear(); }
};

struct Slot {
    int value = 0;
    std::string tag;
};

int CountErrors(const std::function<void()>& run) {
    LogCapture log;
    run();
    return static_cast<int>(log.Errors().size());
}
} // namespace

TEST_F(TemplatePools, CloneWithoutASetUpPoolStillMakesWorkingCopies) {
    engine::SceneObject* a = TemplateHelper::Clone(coin);
    ASSERT_NE(a, nullptr);
    EXPECT_NE(a, coin);
    EXPECT_TRUE(a->activeInHierarchy()) << "active although its template sits under an inactive holder";
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_EQ(a->transform().localPosition, engine::Vector3::Zero());
    EXPECT_EQ(a->transform().localRotation, 0.f);
    EXPECT_NE(TemplateHelper::Clone<engine::SpriteRenderer>(coin), nullptr);

    engine::SceneObject* placed = TemplateHelper::CloneTransform(coin);
    EXPECT_EQ(placed->transform().position(), coin->transform().position());
    EXPECT_EQ(placed->transform().rotation(), 30.f);
    coin->GetComponent<engine::SpriteRenderer>()->sprite = engine::Sprite::Create(std::make_shared<engine::Texture>(2, 2));
    EXPECT_EQ(TemplateHelper::CloneRenderer(coin)->GetComponent<engine::SpriteRenderer>()->sprite,
              coin->GetComponent<engine::SpriteRenderer>()->sprite);
    EXPECT_EQ(TemplateHelper::Clone(nullptr), nullptr);
}

TEST_F(TemplatePools, HandedBackCopiesAreReusedAndStrangersDestroyed) {
    TemplateHelper::SetUpTemplate(coin, 3);
    EXPECT_EQ(TemplateHelper::FreeCount(coin), 3);
    auto* parent = engine::SceneObject::Create("Effect");
    engine::SceneObject* a = TemplateHelper::Clone(coin, &parent->transform());
    EXPECT_EQ(a->parent(), parent);
    EXPECT_EQ(TemplateHelper::FreeCount(coin), 2);
    TemplateHelper::Destroy(a);
    TemplateHelper::Destroy(a); // twice: kept once
    EXPECT_FALSE(a->activeSelf());
    EXPECT_EQ(TemplateHelper::FreeCount(coin), 3);
    std::set<engine::SceneObject*> seen;
    for (int i = 0; i < 3; ++i) seen.insert(TemplateHelper::Clone(coin));
    EXPECT_TRUE(seen.count(a)) << "the handed-back copy came out again";
    EXPECT_EQ(TemplateHelper::FreeCount(coin), 0);

    engine::Ref<engine::SceneObject> stranger = engine::SceneObject::Create("Stranger");
    TemplateHelper::Destroy(stranger.Get());
    world.StepFrames(1);
    EXPECT_FALSE(stranger) << "an object from no pool is destroyed";
    TemplateHelper::Destroy(nullptr);

    // A pooled copy destroyed with its parent is skipped, not handed out.
    engine::SceneObject* doomed = TemplateHelper::Clone(coin, &parent->transform());
    TemplateHelper::Destroy(doomed);
    engine::SceneObject::Destroy(parent);
    world.StepFrames(1);
    engine::SceneObject* fresh = TemplateHelper::Clone(coin);
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->activeInHierarchy());
}

TEST_F(TemplatePools, ARectangleCopyLandsOnItsTemplateEvenWhenRecycledFromElsewhere) {
    auto* layer = engine::SceneObject::Create("Layer");
    layer->AddComponent<engine::RectTransform>();
    auto* badge = engine::SceneObject::Create("Badge", &layer->transform(), false);
    badge->transform().localScale = {0.5f, 0.5f, 1};
    auto* rt = badge->AddComponent<engine::RectTransform>();
    rt->Place({1, 0}, {80, 40}, {-30, 25}, {1, 0});

    engine::SceneObject* copy = TemplateHelper::CloneRectTransform(badge);
    auto Same = [&](engine::SceneObject* c) {
        EXPECT_EQ(c->parent(), layer);
        EXPECT_TRUE(c->activeSelf());
        EXPECT_EQ(c->transform().localScale, badge->transform().localScale);
        EXPECT_EQ(c->transform().position(), badge->transform().position());
        auto* r = c->GetComponent<engine::RectTransform>();
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->anchorMin, rt->anchorMin);
        EXPECT_EQ(r->anchorMax, rt->anchorMax);
        EXPECT_EQ(r->pivot, rt->pivot);
        EXPECT_EQ(r->anchoredPosition, rt->anchoredPosition);
        EXPECT_EQ(r->sizeDelta, rt->sizeDelta);
    };
    Same(copy);
    // Moved, grown and handed back: the next copy still starts where the template is.
    auto* moved = copy->GetComponent<engine::RectTransform>();
    moved->Stretch(5, 5, 5, 5);
    copy->transform().localScale = {2, 2, 1};
    TemplateHelper::Destroy(copy);
    engine::SceneObject* again = TemplateHelper::CloneRectTransform(badge);
    EXPECT_EQ(again, copy) << "the pooled copy was reused";
    Same(again);
    EXPECT_EQ(TemplateHelper::CloneRectTransform(nullptr), nullptr);
}

TEST(ComponentMap, RecordsByIdentifierWithCachedIdentifierLists) {
    ComponentMap<Slot> map;
    auto a = map.AddNew(1);
    a->value = 7;
    map.Add(2, std::make_shared<Slot>());
    auto first = map.GetArrayObjID();
    EXPECT_EQ(first, map.GetArrayObjID()) << "no change: the same array";
    EXPECT_EQ(first->size(), 2u);
    map.Remove(99); // absent: nothing
    EXPECT_EQ(first, map.GetArrayObjID());
    map.Remove(1);
    auto second = map.GetArrayObjID();
    EXPECT_NE(first, second);
    EXPECT_EQ(*second, std::vector<int>{2});
    EXPECT_EQ(map.GetListObjID(), std::vector<int>{2});
    EXPECT_FALSE(map.IsContain(1));

    auto recycled = map.AddNew(3);
    EXPECT_EQ(recycled, a) << "the removed record was recycled";
    EXPECT_EQ(recycled->value, 0) << "...with its old values cleared";

    int errors = CountErrors([&] {
        map.Add(3, std::make_shared<Slot>());
        map.Add(3, std::make_shared<Slot>());
        EXPECT_EQ(map.Get(3), recycled) << "a duplicate leaves the first record";
        EXPECT_EQ(map.Get(42), nullptr);
        EXPECT_EQ(map.Get(42), nullptr);
    });
    EXPECT_EQ(errors, 2) << "one line for duplicates, one for missing look-ups";
    EXPECT_FALSE(map.IsContain(42)) << "a missing look-up inserts nothing";

    map.RemoveAll();
    EXPECT_EQ(map.Count(), 0u);
    EXPECT_TRUE(map.GetArrayObjID()->empty());
    EXPECT_EQ(map.pool().FreeCount(), 2u);
}

TEST(LoadResource, PicturesByNameAndBadFilesGiveNothingWithALine) {
    auto dir = std::filesystem::temp_directory_path() / ("kelvo-res-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "textures");
    // A real 1×1 PNG, a text file named .png, and nothing.
    const unsigned char png[] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52,
                                 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x02, 0x00, 0x00, 0x00, 0x90, 0x77, 0x53,
                                 0xDE, 0x00, 0x00, 0x00, 0x0C, 0x49, 0x44, 0x41, 0x54, 0x08, 0xD7, 0x63, 0xF8, 0xCF, 0xC0, 0x00,
                                 0x00, 0x03, 0x01, 0x01, 0x00, 0x18, 0xDD, 0x8D, 0xB0, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E,
                                 0x44, 0xAE, 0x42, 0x60, 0x82};
    std::ofstream(dir / "textures/red.png", std::ios::binary).write(reinterpret_cast<const char*>(png), sizeof png);
    std::ofstream(dir / "textures/fake.png") << "not a picture";
    engine::Resources::SetRoot(dir.string());

    EngineLoadResource byName;
    BinaryLoadResource byBytes;
    auto red = byName.LoadTexture2D("textures/red");
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(red->width(), 1);
    EXPECT_GT(red->GetPixel(0, 0).r, 0.9f);
    EXPECT_NE(byBytes.LoadTexture2D("textures/red.png"), nullptr);
    EXPECT_EQ(byBytes.LoadTexture2D("textures/red"), nullptr) << "raw bytes are found by their exact name";

    for (const char* bad : {"textures/fake.png", "textures/missing.png", "../outside.png"}) {
        SCOPED_TRACE(bad);
        LogCapture log;
        EXPECT_EQ(byBytes.LoadTexture2D(bad), nullptr);
        const std::vector<std::string> lines = log.Errors();
        ASSERT_GE(lines.size(), 1u);
        EXPECT_NE(lines.back().find(bad), std::string::npos) << "the line names the picture";
    }
    EXPECT_EQ(byName.LoadTexture2D(""), nullptr);
    EXPECT_EQ(byBytes.LoadTexture2D(""), nullptr);
    engine::Resources::SetRoot(""); // back to the assets folder of the run
    std::filesystem::remove_all(dir);
}
