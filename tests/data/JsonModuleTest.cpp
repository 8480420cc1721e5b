/*
 * Checks how objects travel as JSON through the plain and the secured preferences stores. A sample
 * record is written with SetObject and read with GetObject, whose second argument is the default
 * for text that cannot be used. The read tests use a default that differs from a freshly built
 * record, so a result shows whether it came from the store, the constructor or the default. The
 * fixture collects logged problems, which tells a quiet fallback from a reported one.
 */
#include "data/BuildSettings.h"
#include "data/JsonMembers.h"
#include "data/JsonModule.h"
#include "data/PrefsModule.h"
#include "data/SecurePrefsModule.h"
#include "data/SecurityPrefs.h"
#include "PrefsFixture.h"

using engine::PlayerPrefs;
using Json = nlohmann::ordered_json;

namespace {

struct Inner {
    int count = 1;
};
void to_json(Json& j, const Inner& v) { j = Json{{"count", v.count}}; }
void from_json(const Json& j, Inner& v) { Kelvo::ReadMember(j, "count", v.count); }

struct Record {
    int gold = 0;
    std::string name = "fresh";
    bool vip = false;
    float speed = 1.0f;
    // Not empty by default, so an absent member, which leaves {1, 2}, can be told from a stored
    // empty list.
    std::vector<int> tubes{1, 2};
    std::optional<std::string> mode;
    std::map<std::string, int> counts;
    Inner inner;
};

void to_json(Json& j, const Record& v) {
    j = Json::object();
    j["gold"] = v.gold;
    j["name"] = v.name;
    j["vip"] = v.vip;
    j["speed"] = v.speed;
    j["tubes"] = v.tubes;
    // An unset mode is written as null and not left out, so the member list of the text stays the
    // same.
    j["mode"] = v.mode ? Json(*v.mode) : Json(nullptr);
    j["counts"] = v.counts;
    j["inner"] = v.inner;
}

void from_json(const Json& j, Record& v) {
    using Kelvo::ReadMember;
    ReadMember(j, "gold", v.gold);
    ReadMember(j, "name", v.name);
    ReadMember(j, "vip", v.vip);
    ReadMember(j, "speed", v.speed);
    ReadMember(j, "tubes", v.tubes);
    ReadMember(j, "mode", v.mode);
    ReadMember(j, "counts", v.counts);
    ReadMember(j, "inner", v.inner);
}

// Both values differ from the constructor's 0 and "fresh", which makes the default recognisable in
// a result.
Record Marked() {
    Record r;
    r.gold = -7;
    r.name = "the default";
    return r;
}

class JsonObjects : public kelvo_test::PrefsFixture {
protected:
    void SetUp() override {
        PrefsFixture::SetUp();
        Kelvo::SecurePrefsSecrets secrets;
        secrets.passPhrase1 = std::string(32, 'a');
        secrets.passPhrase2 = std::string(32, 'b');
        secrets.salt.fill(9);
        // Has to come before the first use of m_Secure. Fixed fillers keep the runs repeatable.
        ASSERT_TRUE(Kelvo::SecurityPrefs::Init(secrets));
    }
    Kelvo::PrefsModule m_Plain;
    Kelvo::SecurePrefsModule m_Secure;
};

} // namespace

TEST_F(JsonObjects, SetObjectWritesCompactJsonInDeclarationOrder) {
    Record r;
    r.gold = 5;
    r.name = "x";
    r.vip = true;
    r.speed = 0.5f;
    // Put in as b, a but written as a, b: a std::map is sorted by key, while the record's own
    // members keep the order they were written in.
    r.counts = {{"b", 1}, {"a", 2}};
    m_Plain.SetObject("rec", r);
    EXPECT_EQ(PlayerPrefs::GetString("rec"),
              R"({"gold":5,"name":"x","vip":true,"speed":0.5,"tubes":[1,2],"mode":null,"counts":{"a":2,"b":1},"inner":{"count":1}})");

    // Text that is not UTF-8 must not stop the save.
    r.name = "bad \xff byte";
    m_Plain.SetObject("rec", r);
    // The stray byte comes back as the three UTF-8 bytes of the replacement character U+FFFD. The
    // JSON library's strict mode would throw at this point.
    EXPECT_NE(PlayerPrefs::GetString("rec").find("\"name\":\"bad \xEF\xBF\xBD byte\""), std::string::npos);
}

TEST_F(JsonObjects, ObjectsRoundTripThroughBothStoresAndTheFile) {
    Record r;
    r.gold = 123;
    r.name = "Ünï";
    r.mode = "BOSS";
    r.tubes = {};
    r.counts = {{"win", 3}};
    r.inner.count = 9;
    m_Plain.SetObject("rec", r);
    m_Secure.SetObject("rec", r);
    // Forces the reads below to come from the file and not from values still in memory.
    SaveAndReopen();
    for (Kelvo::IDataService* store : {static_cast<Kelvo::IDataService*>(&m_Plain), static_cast<Kelvo::IDataService*>(&m_Secure)}) {
        Record back = store->GetObject<Record>("rec", Marked());
        EXPECT_EQ(back.gold, 123);
        EXPECT_EQ(back.name, "Ünï");
        EXPECT_EQ(back.mode, "BOSS");
        EXPECT_TRUE(back.tubes.empty());
        EXPECT_EQ(back.counts.at("win"), 3);
        EXPECT_EQ(back.inner.count, 9);
    }
}

TEST_F(JsonObjects, ReadBuildsAFreshRecordAndNeverMergesTheDefault) {
    PlayerPrefs::SetString("rec", R"({"name":"old","unknown":[1,{"x":2}],"mode":null})");
    Record back = m_Plain.GetObject<Record>("rec", Marked());
    EXPECT_EQ(back.name, "old");
    EXPECT_EQ(back.gold, 0) << "absent members keep the constructor's value, not the default's";
    EXPECT_EQ(back.tubes, (std::vector<int>{1, 2}));
    EXPECT_FALSE(back.mode);
    // Unknown members and a null for an optional one are normal in a record and log nothing.
    EXPECT_TRUE(TakeProblems().empty());
}

TEST_F(JsonObjects, UnreadableJsonGivesTheDefaultWithALogLine) {
    // One wrong value, even deep inside, spoils the whole record. 4294967296 is 2^32, which would
    // turn into 0 if it were cut down to an int.
    const char* cases[] = {
        R"({"gold":"x"})",        R"({"gold":true})",       R"({"gold":1.5})",        R"({"gold":4294967296})",
        R"({"vip":1})",           R"({"name":3})",          R"({"speed":"fast"})",    R"({"speed":1e300})",    R"({"tubes":{"a":1}})",
        R"({"tubes":[1,"2"]})",   R"({"mode":7})",          R"({"counts":{"a":"b"}})", R"({"inner":{"count":[]}})",
        R"({"inner":5})",         R"("just text")",         R"([1,2])",               R"({"gold":)",
        "not json at all",
    };
    for (Kelvo::IDataService* store : {static_cast<Kelvo::IDataService*>(&m_Plain), static_cast<Kelvo::IDataService*>(&m_Secure)}) {
        for (const char* text : cases) {
            SCOPED_TRACE(std::string(store == &m_Plain ? "plain " : "secured ") + text);
            store->SetString("rec", text);
            Record back = store->GetObject<Record>("rec", Marked());
            EXPECT_EQ(back.gold, -7);
            EXPECT_EQ(back.name, "the default");
            // Taking the lines also empties the list, so each case must bring exactly one of its
            // own.
            auto problems = TakeProblems();
            ASSERT_EQ(problems.size(), 1u);
            EXPECT_NE(problems[0].find("rec"), std::string::npos) << problems[0];
        }
    }
}

TEST_F(JsonObjects, NullOrEmptyTextGivesTheDefaultQuietly) {
    for (const char* text : {"null", ""}) {
        m_Plain.SetString("rec", text);
        m_Secure.SetString("rec", text);
        EXPECT_EQ(m_Plain.GetObject<Record>("rec", Marked()).gold, -7) << text;
        EXPECT_EQ(m_Secure.GetObject<Record>("rec", Marked()).gold, -7) << text;
    }
    EXPECT_EQ(m_Plain.GetObject<Record>("never-set", Marked()).gold, -7);
    // Text that holds no record is an ordinary state, as is a key that was never set, so none of
    // these reads is reported.
    EXPECT_TRUE(TakeProblems().empty());
}

TEST_F(JsonObjects, ToJObjectKeepsMemberOrder) {
    Kelvo::JsonModule json;
    auto tree = json.ToJObject(R"({"b":1,"a":[true,null]})");
    ASSERT_TRUE(tree);
    // The order of the source is kept; a JSON type that sorts its keys would begin with "a".
    EXPECT_EQ(tree->begin().key(), "b");
    EXPECT_EQ(json.Write(*tree), R"({"b":1,"a":[true,null]})");
    EXPECT_FALSE(json.ToJObject("{nope"));
}
