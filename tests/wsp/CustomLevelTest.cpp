// Hand-made levels on the board: spawning with the authored layout and bonus
// tube, the two reshuffles seeded by the normal-mode level, capturing the
// board as a new hand-made level, and the tube editing operations.
#include "CatalogueFixture.h"

#include "wsp/BallRender.h"
#include "wsp/CustomBall.h"
#include "wsp/CustomLevel.h"
#include "wsp/CustomTube.h"

#include <map>
#include <set>

using namespace testboard;

namespace {

// Tubes made here differ only in place, rotation, colours and the bonus flag. They have four
// slots, so a shorter colour list leaves room at the top.
CustomTubeDesc At(float x, float y, float rotation, std::vector<int> colors, bool bonus = false) {
    return {{x, y}, rotation, 1, 4, std::move(colors), bonus};
}

// Compares x and y only, to within a thousandth of a unit; a difference in z goes unnoticed.
void ExpectNear(engine::Vector3 a, engine::Vector3 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-3) << what;
    EXPECT_NEAR(a.y, b.y, 1e-3) << what;
}

/// Per tube, the order in which new colours first appear: [7, 3, 7] -> [0, 1, 0].
std::vector<int> Pattern(const std::vector<int>& liquids) {
    std::vector<int> seen, out;
    for (int c : liquids) {
        // For a new colour the search ends at seen.end(), whose distance from the start is the
        // index the colour is about to get. The index has to be taken before push_back, which may
        // invalidate the iterator.
        auto it = std::find(seen.begin(), seen.end(), c);
        out.push_back(static_cast<int>(it - seen.begin()));
        if (it == seen.end()) seen.push_back(c);
    }
    return out;
}

// Ball count per colour id. A colour without balls has no entry, so two maps are equal only when
// the same ids occur equally often.
std::map<int, int> CountByColor(const LevelData& d) {
    std::map<int, int> n;
    for (const TubeData& t : d.tubes)
        for (int c : t.liquids) ++n[c];
    return n;
}

} // namespace

// Builds hand-made levels from descriptions and sets the normal-mode level, which in these tests
// seeds the reshuffles and decides whether the bonus tube is available.
class CustomLevelTest : public CatalogueTest {
protected:
    // Builds from the board's own tube template and shipped palette, so the authored tubes have
    // the anchors and colours that the board will play with.
    CustomLevel* Build(const CustomLevelDesc& desc) {
        auto* holder = engine::SceneObject::Create("Authored", nullptr, false);
        return BuildCustomLevel(desc, &holder->transform(), *board->tubeTemplate->GetComponent<Tube>(),
                                board->listColorReskinV3);
    }
    // Two colours of four balls each, an empty tube and a bonus tube listed last. Heights and
    // rotations differ between tubes, so a layout that was ignored shows up in the positions.
    CustomLevelDesc Arch() const {
        CustomLevelDesc d;
        d.id = "arch";
        d.useDataBalls = true;
        d.useTubeLayout = true;
        d.tubes = {At(-3, -2, 10, {0, 1, 0, 1}), At(0, -1, 0, {1, 0, 1, 0}), At(3, -2, -10, {}), At(0, 5, 0, {}, true)};
        return d;
    }
    // Takes effect at the next spawn, so it has to be called before SpawnLevel.
    void AtNormalLevel(int level) { player->GetLevelModePlayInfo("NORMAL").level = level; }
};

TEST_F(CustomLevelTest, ALayoutLevelKeepsItsPlacesAndItsBonusTubeOnceAddTubeIsUnlocked) {
    // At normal level 10 the bonus tube is kept; the next test plays the same level at 1, where it
    // is dropped.
    AtNormalLevel(10);
    CustomLevel* level = Build(Arch());
    board->SpawnLevel(*level);
    world.StepFrames(1);
    EXPECT_EQ(board->customLevel, level);
    EXPECT_EQ(board->m_LevelObject->name, "CustomLevel");
    EXPECT_EQ(board->levelData, level->GetLevelData());
    ASSERT_EQ(board->listTube.size(), 4u);
    EXPECT_EQ(board->bonusTubeAdded, T(3));
    // The bonus tube already stands in listTube but is disabled, so it takes up index 3 before the
    // player has added it.
    EXPECT_FALSE(T(3)->isEnable);
    EXPECT_TRUE(T(3)->IsEmpty());

    std::vector<CustomTube*> authored = level->ListCustomTube();
    for (size_t i = 0; i < authored.size(); ++i) {
        SCOPED_TRACE(i);
        Tube* t = T(static_cast<int>(i));
        ExpectNear(t->transform().position(), authored[i]->transform().position(), "tube");
        EXPECT_NEAR(t->transform().rotation(), authored[i]->transform().rotation(), 1e-3);
        std::vector<engine::SceneObject*> anchors = authored[i]->GetAnchors();
        // Both lists are indexed together below, so their lengths must match first.
        ASSERT_EQ(t->MaxSize(), static_cast<int>(anchors.size()));
        for (int k = 0; k < t->MaxSize(); ++k)
            ExpectNear(t->listBallSample[k]->transform().position(), anchors[k]->transform().position(), "anchor");
        ExpectNear(t->LiftPosition(), authored[i]->ballAboveSample->transform().position(), "lift point");
        // Balls must follow the authored anchors too, not just the tube body.
        for (const Ball* b : t->listBall)
            ExpectNear(b->transform().position(), t->GetBallPosition(b->indexInTube), "ball on its slot");
    }
    EXPECT_EQ(Colors(0), (std::vector<int>{0, 1, 0, 1}));
}

TEST_F(CustomLevelTest, ALayoutLevelPlayedBeforeTheAddTubeUnlockLosesItsBonusTubeAndIsLaidOutInRows) {
    AtNormalLevel(1);
    board->SpawnLevel(*Build(Arch()));
    world.StepFrames(1);
    EXPECT_EQ(board->bonusTubeAdded, nullptr);
    ASSERT_EQ(board->listTube.size(), 3u);
    // The authored x values are also -3, 0 and 3, so these positions alone would not show that the
    // layout was dropped.
    const float rowX[] = {-3, 0, 3}; // one row of three, 3 units apart
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(T(i)->transform().localPosition.x, rowX[i], 1e-4);
    // The authored heights were -2 and -1, so equal heights prove that the tubes were laid out
    // again in a row.
    EXPECT_EQ(T(0)->transform().localPosition.y, T(1)->transform().localPosition.y);
    EXPECT_EQ(Colors(1), (std::vector<int>{1, 0, 1, 0}));
}

// With useTubeLayout but not useDataBalls, the authored balls are dealt anew among the tubes, with
// the normal-mode level as seed.
TEST_F(CustomLevelTest, DealtLayoutLevelsAreTheSameAtTheSameNormalLevelAndKeepHiddenBallsHidden) {
    CustomLevelDesc d = Arch();
    d.useDataBalls = false;
    d.isBlindMode = true;
    d.tubes = {At(-3, -2, 0, {0, 1, 2, 3}), At(0, -1, 0, {1, 2, 3, 0}), At(3, -2, 0, {2, 3, 0, 1}),
               At(6, -1, 0, {3, 0, 1, 2}), At(-6, -1, 0, {})};
    CustomLevel* level = Build(d);
    std::map<int, std::vector<std::vector<int>>> dealt;
    // 18 comes again at the end, after other deals, so the repeat cannot simply be left over from
    // the previous spawn.
    for (int normal : {18, 28, 38, 48, 18}) {
        SCOPED_TRACE(normal);
        AtNormalLevel(normal);
        board->SpawnLevel(*level);
        world.StepFrames(1);
        auto colors = BoardColors(*board);
        if (dealt.count(normal)) {
            EXPECT_EQ(colors, dealt[normal]) << "the same deal at the same normal level";
        }
        dealt[normal] = colors;
        for (size_t i = 0; i < board->levelData.tubes.size(); ++i)
            EXPECT_EQ(board->levelData.tubes[i].liquids, colors[i]) << "the level data follows the balls";
        // Balls change places but keep their colours, so the count per id stays exactly the
        // authored one.
        EXPECT_EQ(CountByColor(board->levelData), CountByColor(level->GetLevelData()));
        // A ball that is hidden after the deal must still show the blind sprite; drawing its
        // colour would give it away.
        for (const Ball* b : board->listBall) {
            if (b->isShowBlind) {
                EXPECT_EQ(b->render2D()->spriteRenderer->sprite, board->listColor->blind);
            }
        }
    }
    // Asks only for two different deals among the four seeds, since different seeds may happen to
    // give the same one.
    EXPECT_GT(std::set<std::vector<std::vector<int>>>({dealt[18], dealt[28], dealt[38], dealt[48]}).size(), 1u);
}

TEST_F(CustomLevelTest, ShuffleBallColorMovesContentsBetweenTubesOfEqualCountAndRepeatsPerNormalLevel) {
    CustomLevelDesc d;
    d.id = "mixed";
    d.useDataBalls = true;
    d.shuffleBallColor = true;
    // Two tubes of four balls, two of three, one of two and an empty one. Only tubes with equal
    // counts can trade contents, so the fifth can only have its colours renamed.
    d.tubes = {At(0, 0, 0, {0, 1, 2, 3}), At(0, 0, 0, {3, 3, 1, 0}), At(0, 0, 0, {2, 0, 1}),
               At(0, 0, 0, {1, 2, 2}),    At(0, 0, 0, {0, 3}),       At(0, 0, 0, {})};
    CustomLevel* level = Build(d);
    // With the switch on, GetLevelData returns a reshuffled deal, so it is turned off just long
    // enough to read the authored one.
    level->shuffleBallColor = false;
    const LevelData authored = level->GetLevelData();
    level->shuffleBallColor = true;

    std::set<std::vector<std::vector<int>>> distinct;
    for (int normal : {8, 18, 28, 38, 48}) {
        SCOPED_TRACE(normal);
        LevelData shuffled = level->GetLevelData(normal);
        EXPECT_EQ(level->GetLevelData(normal), shuffled);
        std::vector<std::vector<int>> lists;
        for (const TubeData& t : shuffled.tubes) lists.push_back(t.liquids);
        distinct.insert(lists);
        ASSERT_EQ(shuffled.tubes.size(), authored.tubes.size());
        // Drops the ids and sorts the counts, because renaming changes which id has how many
        // balls. The authored level gives {4, 4, 4, 4}; merging or splitting a colour would change
        // that.
        auto counts = [](const LevelData& l) {
            std::vector<int> v;
            for (auto [c, n] : CountByColor(l)) v.push_back(n);
            std::sort(v.begin(), v.end());
            return v;
        };
        EXPECT_EQ(counts(shuffled), counts(authored)) << "colours are renamed, never split";
        for (size_t i = 0; i < shuffled.tubes.size(); ++i) {
            EXPECT_EQ(shuffled.tubes[i].liquids.size(), authored.tubes[i].liquids.size());
            EXPECT_EQ(shuffled.tubes[i].tubeSize, authored.tubes[i].tubeSize);
            // Ids are renamed, so contents are matched by pattern: {3, 3, 1, 0} is [0, 0, 1, 2]
            // under any names. Equal patterns also have equal length, so a match comes from a tube
            // with the same ball count.
            bool fromEqualCount = false;
            for (const TubeData& a : authored.tubes)
                fromEqualCount |= Pattern(a.liquids) == Pattern(shuffled.tubes[i].liquids);
            EXPECT_TRUE(fromEqualCount) << "tube " << i << " holds another tube's contents, renamed";
        }
        AtNormalLevel(normal);
        board->SpawnLevel(*level);
        // Spawning takes the seed from the player, and GetLevelData takes it as an argument; both
        // ways must give the same deal.
        EXPECT_EQ(board->levelData, shuffled) << "played as dealt for the player's normal level";
    }
    EXPECT_GT(distinct.size(), 1u);
}

TEST_F(CustomLevelTest, ACapturedBoardPlaysBackAsItWas) {
    AtNormalLevel(10);
    player->wsp.minorTubeLevel = 2; // a bonus tube of two, which the plain capture keeps
    Spawn(Level({{0, 1, 1, 1}, {1, 0, 0, 0}, {2, 3}, {3, 2, 3, 2}, {}}));
    // The 0 on top of tube 0 goes to the empty tube 4, then the 1 on top of tube 1 goes to tube 0.
    // The capture thus starts from a board in play, not from a fresh spawn.
    TapAndSettle(0);
    TapAndSettle(4); // moves reparent balls, so hierarchy order is no longer top first
    TapAndSettle(1);
    TapAndSettle(0);
    // Colours and places are recorded before the capture, which deactivates the board.
    const auto before = BoardColors(*board);
    std::vector<engine::Vector3> places;
    for (Tube* t : board->listTube) places.push_back(t->transform().position());
    ASSERT_NE(board->bonusTubeAdded, nullptr);

    CustomLevel* level = board->CreateCustomLevel();
    world.StepFrames(1);
    EXPECT_FALSE(board->IsActive());
    EXPECT_TRUE(level->useDataBalls && level->useTubeLayout);
    EXPECT_EQ(level->listColor, board->listColorReskinV3);
    std::vector<CustomTube*> tubes = level->ListCustomTube();
    ASSERT_EQ(tubes.size(), before.size());
    // The bonus tube comes last, and the captured level must refer to its own copy of it.
    EXPECT_EQ(level->bonusTubeAdded.Get(), tubes.back());
    for (size_t i = 0; i < tubes.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(tubes[i]->sceneObject().name, "Tube_" + std::to_string(i));
        EXPECT_EQ(tubes[i]->listColorID, before[i]);
        EXPECT_EQ(tubes[i]->GetComponent<Tube>(), nullptr) << "no longer a board tube";
        EXPECT_EQ(tubes[i]->ballAboveSample->name, "ball_above_sample");
        // The first comparison looked at the stored list. This call rebuilds the list from the
        // marker objects, so the second one shows that the markers themselves are in the right
        // order.
        tubes[i]->ReadFromChilds();
        EXPECT_EQ(tubes[i]->listColorID, before[i]) << "markers read back top first";
    }

    // Plays the captured level on the board: the board becomes active again and the level object
    // is hidden, so the two are not shown on top of each other.
    level->PlayTest();
    world.StepFrames(1);
    EXPECT_TRUE(board->IsActive());
    EXPECT_FALSE(level->sceneObject().activeSelf());
    EXPECT_EQ(BoardColors(*board), before);
    for (size_t i = 0; i < places.size(); ++i) ExpectNear(T(static_cast<int>(i))->transform().position(), places[i], "place");

    // Without the bonus tube.
    CustomLevel* bare = board->CreateCustomLevelWithNoAddTube();
    world.StepFrames(1);
    // The board being captured again still has its bonus tube, so leaving that out makes exactly
    // one tube fewer.
    EXPECT_EQ(bare->ListCustomTube().size(), before.size() - 1);
    EXPECT_FALSE(bare->bonusTubeAdded);
}

TEST_F(CustomLevelTest, TubeEditingOperations) {
    CustomLevelDesc d;
    d.id = "edit";
    d.useDataBalls = true;
    d.tubes = {At(0, 0, 0, {2, 0, 1})};
    CustomLevel* level = Build(d);
    CustomTube* tube = level->ListCustomTube().front();
    std::vector<engine::SceneObject*> anchors = tube->GetAnchors();
    ASSERT_EQ(anchors.size(), 4u);
    EXPECT_GT(anchors[0]->transform().position().y, anchors[3]->transform().position().y) << "highest first";

    // Markers rest on anchors size + i - count, bottom-aligned.
    auto markers = tube->GetMarkers();
    ASSERT_EQ(markers.size(), 3u);
    // With three balls in four slots, marker 0 rests on anchor 4 + 0 - 3 = 1, and the highest
    // anchor stays free.
    for (int i = 0; i < 3; ++i) ExpectNear(markers[i]->transform().position(), anchors[i + 1]->transform().position(), "marker");

    // Changing listColorID alone does not touch the markers; WriteToChilds rebuilds them from it,
    // and ReadFromChilds goes the other way.
    tube->listColorID = {3, 3};
    tube->WriteToChilds();
    world.StepFrames(1);
    tube->ReadFromChilds();
    EXPECT_EQ(tube->listColorID, (std::vector<int>{3, 3}));
    EXPECT_EQ(tube->GetMarkers()[1]->sceneObject().name, "Ball_1");
    // Reading back finds the id by looking up the marker's sprite in the palette. A sprite it does
    // not contain reads as -1 and keeps its place, so the ids below it do not move up.
    tube->GetMarkers()[0]->Renderer()->sprite = Solid({1, 0, 0, 1}); // in no palette entry
    tube->ReadFromChilds();
    EXPECT_EQ(tube->listColorID, (std::vector<int>{-1, 3}));

    tube->SetEmpty();
    world.StepFrames(1);
    EXPECT_TRUE(tube->listColorID.empty());
    EXPECT_TRUE(tube->GetMarkers().empty());

    tube->size = 2;
    tube->ApplySize();
    // Sprites are indexed by size - 1, so a tube of 2 uses entry 1.
    EXPECT_EQ(tube->tubeRender->sprite, tube->listTubeSprite[1]);

    EXPECT_FALSE(level->bonusTubeAdded);
    tube->SetMinorAddTube();
    EXPECT_EQ(level->bonusTubeAdded.Get(), tube);

    bool shown = tube->sampleParent->activeSelf();
    tube->ToggleSample();
    EXPECT_NE(tube->sampleParent->activeSelf(), shown);

    // Anchors pushed out of line are spread evenly again, the lift point two spacings above the top.
    anchors[1]->transform().SetPosition({0.4f, 0.1f, 0});
    // Only the two middle anchors are moved; the top and bottom ones stay as the ends of the line.
    // The anchors list was taken earlier, so its indices still mean the original order although
    // anchor 2 is now much higher.
    anchors[2]->transform().SetPosition({-0.3f, 9.f, 0});
    tube->AutoSetSamplePosition();
    engine::Vector3 bottom = anchors[3]->transform().position(), top = anchors[0]->transform().position();
    // Four anchors leave three gaps. With the bottom at 0 and the top at 3 the step is 1, the
    // middle anchors go to 1 and 2, and the lift point to 3 + 2 = 5.
    engine::Vector3 step = (top - bottom) * (1.f / 3);
    ExpectNear(anchors[2]->transform().position(), bottom + step, "second from the bottom");
    ExpectNear(anchors[1]->transform().position(), bottom + step * 2, "third from the bottom");
    ExpectNear(tube->ballAboveSample->transform().position(), top + step * 2, "lift point");
}
