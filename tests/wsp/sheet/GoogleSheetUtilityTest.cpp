/*
 * Checks the path from a sheet's text to typed records. SheetCsv turns raw text or an HTTP answer
 * into rows of cells, and GoogleSheetUtility::ParseCSVToConfig matches the header row to a
 * struct's member names and builds one record per filled row. The local types Item and ItemSheet
 * give it a field of each tested kind, and several tests import the same SHEET rows. Success,
 * failure and the count of changed records are read from the result, the callback and the captured
 * log. The last test fetches its answers from a local server instead of building them by hand.
 */
#include "wsp/sheet/GoogleSheetUtility.h"
#include "wsp/sheet/SheetCsv.h"

#include "notifications/NotificationData.h"

#include "support/LogCapture.h"
#include "support/LoopbackServer.h"

#include <gtest/gtest.h>

#include <limits>

using namespace Kelvo;

namespace {

enum class Shade { Red, DarkBlue, Green };
// The unnamed parameter carries only the enum type, so a call with a Shade picks this table. Cells
// match these names whatever their case and spaces: "dark blue" gives DarkBlue and " GREEN " gives
// Green.
constexpr std::array<std::pair<const char*, Shade>, 3> EnumMembers(Shade) {
    return {{{"Red", Shade::Red}, {"DarkBlue", Shade::DarkBlue}, {"Green", Shade::Green}}};
}

struct Nested {
    // Differs on purpose from the 3 that Item passes: a cleared field reads 7, an untouched one 3,
    // so the two outcomes can be told apart.
    int a = 7;
};
void to_json(nlohmann::ordered_json& j, const Nested& v) { j = {{"a", v.a}}; }

struct Item {
    std::string name;
    int count = 0;
    float weight = 0;
    bool isLocked = false;
    Shade color = Shade::Red;
    std::vector<int> values;
    Nested extra{3};
    // A header cell is matched to these names, not to the order of the fields: "Is Locked" fills
    // isLocked and "Weight (kg)" fills weight. "Notes" has no entry here, so its column is
    // ignored.
    static constexpr auto Members() {
        return std::tuple{Member("name", &Item::name),         Member("count", &Item::count),
                          Member("weight", &Item::weight),     Member("isLocked", &Item::isLocked),
                          Member("color", &Item::color),       Member("values", &Item::values),
                          Member("extra", &Item::extra)};
    }
};

struct ItemSheet {
    std::string title = "items";
    std::vector<Item> items;
    // Same type as items but listed after it, so a test can see which list an import chose: items
    // by default, this one only when it is passed as the target.
    std::vector<Item> spare;
    static constexpr auto Members() {
        return std::tuple{Member("title", &ItemSheet::title), Member("items", &ItemSheet::items),
                          Member("spare", &ItemSheet::spare)};
    }
};

Item Named(std::string name) {
    Item item;
    item.name = std::move(name);
    return item;
}

// Tests rely on positions here: the header is row 0 and beta is row 3, which a later test edits by
// index. Beta's row stops after seven of the nine columns, and "Values" heads two columns.
const SheetRows SHEET{
    {"Name", "Count", "Weight (kg)", "Is Locked", "Color (pick one)", "Values", "Values", "Notes", "Extra"},
    {"alpha", "3", "1.5", "false", "dark blue", "1", "2", "ignored", "x"},
    {" ", "", "", "", "", "", "", "a note only"}, // mapped cells blank: no record
    {"beta", " 12 ", "-0.25", "", " GREEN ", "", "9"},
    {"gamma"}, // a short row: the missing cells are empty
};

} // namespace

TEST(SheetCsv, ReadsQuotedCellsAndEitherLineEnd) {
    struct Case {
        const char* name;
        std::string text;
        SheetRows rows;
    };
    // A final line break adds no extra row, and empty text gives no rows at all, yet a blank line
    // between others is a row with one empty cell. Inside quotes, line breaks and commas are kept
    // as they stand.
    const Case cases[] = {
        {"plain LF", "a,b\n1,2\n", {{"a", "b"}, {"1", "2"}}},
        {"CRLF, no final break", "a,b\r\n1,2", {{"a", "b"}, {"1", "2"}}},
        {"byte-order mark", "\xEF\xBB\xBFname\nx\n", {{"name"}, {"x"}}},
        {"quoted comma", "\"a,b\",c\n", {{"a,b", "c"}}},
        {"quoted line breaks", "\"two\r\nlines\",\"x\ny\"\n", {{"two\r\nlines", "x\ny"}}},
        {"doubled quotes", "\"say \"\"hi\"\"\",\"\"\n", {{"say \"hi\"", ""}}},
        {"empty cells", ",,\n", {{"", "", ""}}},
        {"blank line kept as a row", "a\n\nb\n", {{"a"}, {""}, {"b"}}},
        {"empty text", "", {}},
        {"quoted last cell, lone CR", "a,\"b\"\r", {{"a", "b"}}},
        {"lone CRs between lines", "\"x\",1\ry,\"2\"\rz", {{"x", "1"}, {"y", "2"}, {"z"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        auto rows = SheetCsv::Parse(c.text, &error);
        // Must be an ASSERT, because the next line dereferences the optional.
        ASSERT_TRUE(rows.has_value()) << error;
        EXPECT_EQ(*rows, c.rows);
    }
    // The first text ends inside an open quote; the second has a letter straight after a closing
    // quote. Both must yield no rows and a non-empty error.
    for (const char* bad : {"\"never closed\nx", "\"a\"b,c\n"}) {
        std::string error;
        EXPECT_FALSE(SheetCsv::Parse(bad, &error)) << bad;
        EXPECT_FALSE(error.empty());
    }
}

TEST(SheetCsv, AnAnswerMustBeASuccessfulSheet) {
    auto answer = [](long status, std::string type, std::string body) {
        engine::HttpResponse r;
        r.status = status;
        r.contentType = std::move(type);
        r.body = std::move(body);
        return r;
    };
    std::string error;
    // The charset after the semicolon must not stop the type from being recognised as CSV.
    auto csv = SheetCsv::ReadAnswer(answer(200, "text/csv; charset=utf-8", "a,b\n1,2\n"), &error);
    ASSERT_TRUE(csv) << error;
    EXPECT_EQ(csv->size(), 2u);
    // JSON cells become text: the number 1 turns into "1" and null into an empty cell, so both
    // formats give the same kind of rows.
    auto json = SheetCsv::ReadAnswer(answer(200, "application/json", R"([["a","b"],[1,null]])"), &error);
    ASSERT_TRUE(json) << error;
    EXPECT_EQ(*json, (SheetRows{{"a", "b"}, {"1", ""}}));

    struct Bad {
        engine::HttpResponse response;
        const char* why;
    };
    // The second and third bodies are valid CSV, so only the missing type or the status can cause
    // the refusal.
    const Bad bad[] = {
        {answer(200, "text/html; charset=utf-8", "<!DOCTYPE html><html>Sign in</html>"), "text/html"},
        {answer(200, "", "a,b"), "no content type"},
        {answer(404, "text/csv", "a,b"), "HTTP 404"},
        {answer(200, "application/json", R"({"error":"denied"})"), "not a JSON array"},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.why);
        EXPECT_FALSE(SheetCsv::ReadAnswer(b.response, &error));
        EXPECT_NE(error.find(b.why), std::string::npos) << error;
    }
}

TEST(GoogleSheetUtility, FillsTheFirstListByHeaderName) {
    ItemSheet sheet;
    LogCapture log;
    // The filter is shared by the whole process, so its value is kept here and put back at the end
    // of the test.
    const engine::LogType filterWas = engine::Log::Filter();
    engine::Log::SetFilter(engine::LogType::Log); // the change count is an informational line
    const auto result = GoogleSheetUtility::ParseCSVToConfig(SHEET, sheet);
    ASSERT_TRUE(result.ok) << result.error;
    // Four rows follow the header. The one holding only "a note only" counts as blank because no
    // member takes the Notes column.
    ASSERT_EQ(sheet.items.size(), 3u) << "the blank row is dropped";
    EXPECT_TRUE(sheet.spare.empty());

    const Item& alpha = sheet.items[0];
    EXPECT_EQ(alpha.name, "alpha");
    EXPECT_EQ(alpha.count, 3);
    EXPECT_FLOAT_EQ(alpha.weight, 1.5f);
    EXPECT_TRUE(alpha.isLocked) << "any non-empty cell is true";
    EXPECT_EQ(alpha.color, Shade::DarkBlue) << "the header's note is dropped, the name's spaces too";
    EXPECT_EQ(alpha.values, (std::vector<int>{1, 2})) << "two columns of one name fill one list";
    EXPECT_EQ(alpha.extra.a, 7) << "a field of another kind is cleared";

    const Item& beta = sheet.items[1];
    EXPECT_EQ(beta.count, 12);
    EXPECT_FLOAT_EQ(beta.weight, -0.25f);
    EXPECT_FALSE(beta.isLocked);
    EXPECT_EQ(beta.color, Shade::Green);
    EXPECT_EQ(beta.values, (std::vector<int>{0, 9})) << "an empty number cell is 0";

    const Item& gamma = sheet.items[2];
    EXPECT_EQ(gamma.count, 0);
    EXPECT_EQ(gamma.color, Shade::Red) << "an empty member name stores nothing";
    // The list started empty, so each of the three new records counts as a change.
    EXPECT_EQ(result.changeCount, 3);
    EXPECT_EQ(log.Count("ItemSheet Change Count: 3"), 1);
    engine::Log::SetFilter(filterWas);
}

TEST(GoogleSheetUtility, ReadsNumbersAsSpreadsheetsWriteThem) {
    using R = GoogleSheetUtility::CellResult;
    // An empty optional means the cell must be refused. A fraction passes only if it is all zeros,
    // with digits on both sides of the point: " +12.00 " gives 12, while "1.5", "1." and ".0"
    // fail.
    const std::pair<const char*, std::optional<int>> whole[] = {
        {"+5", 5}, {"1.0", 1}, {" +12.00 ", 12}, {"-3.0", -3}, {"0.000", 0}, {"7", 7},
        {"1.5", std::nullopt}, {"+-5", std::nullopt}, {"+", std::nullopt}, {"++5", std::nullopt},
        {".0", std::nullopt}, {"1.", std::nullopt}, {"1.0.0", std::nullopt}, {"1e3", std::nullopt},
    };
    for (const auto& [cell, want] : whole) {
        SCOPED_TRACE(cell);
        // No case expects -99, so a call that reports Store without writing the value is caught.
        int value = -99;
        const R r = GoogleSheetUtility::SetFieldValue(cell, value);
        EXPECT_EQ(r, want ? R::Store : R::Fail);
        if (want) { EXPECT_EQ(value, *want); }
    }
    float weight = 0;
    EXPECT_EQ(GoogleSheetUtility::SetFieldValue("+2.5", weight), R::Store);
    EXPECT_FLOAT_EQ(weight, 2.5f);
    EXPECT_EQ(GoogleSheetUtility::SetFieldValue("+-2.5", weight), R::Fail);

    // A sheet of them imports whole instead of failing at its first "+5".
    ItemSheet sheet;
    const auto result = GoogleSheetUtility::ParseCSVToConfig(
        SheetRows{{"Name", "Count", "Values"}, {"a", "+5", "1.0"}, {"b", "2.00", "+3"}}, sheet);
    ASSERT_TRUE(result.ok) << result.error;
    ASSERT_EQ(sheet.items.size(), 2u);
    EXPECT_EQ(sheet.items[0].count, 5);
    EXPECT_EQ(sheet.items[0].values, std::vector<int>{1});
    EXPECT_EQ(sheet.items[1].count, 2);
    EXPECT_EQ(sheet.items[1].values, std::vector<int>{3});
}

TEST(GoogleSheetUtility, CountsOnlyWhatChanged) {
    ItemSheet sheet;
    ASSERT_TRUE(GoogleSheetUtility::ParseCSVToConfig(SHEET, sheet).ok);
    // The second import is compared with the records the first one left in the sheet, so equal
    // rows count as 0.
    EXPECT_EQ(GoogleSheetUtility::ParseCSVToConfig(SHEET, sheet).changeCount, 0) << "an unchanged re-import";

    SheetRows edited = SHEET;
    edited[3][1] = "13";                              // beta changes
    edited.push_back({"delta", "1"});                 // one more
    // One edited record plus one added makes 2; alpha and gamma compare equal and add nothing.
    EXPECT_EQ(GoogleSheetUtility::ParseCSVToConfig(edited, sheet).changeCount, 2);

    const std::vector<Item> two(2), three(3);  // defaults alike: only the count differs
    // A null list counts as empty, so all records of the other side are changes. With two against
    // three, the first two pairs are equal and the unpaired third gives 1.
    EXPECT_EQ(GoogleSheetUtility::CalculateChange<Item>(nullptr, &three), 3);
    EXPECT_EQ(GoogleSheetUtility::CalculateChange<Item>(&two, nullptr), 2);
    EXPECT_EQ(GoogleSheetUtility::CalculateChange<Item>(&two, &three), 1);
}

TEST(GoogleSheetUtility, StoresBeforeItCallsBackAndCanTargetAnotherList) {
    ItemSheet sheet;
    bool heard = false;
    size_t sizeWhenHeard = 0;
    auto result = GoogleSheetUtility::ParseCSVToConfig(
        SHEET, sheet,
        [&](bool ok) {
            heard = ok;
            // Reads the size inside the callback: a check after the call would pass even if the
            // list were stored too late.
            sizeWhenHeard = sheet.spare.size();
        },
        &sheet.spare);
    ASSERT_TRUE(result.ok);
    EXPECT_TRUE(heard);
    EXPECT_EQ(sizeWhenHeard, 3u) << "the list is in place when the callback runs";
    EXPECT_TRUE(sheet.items.empty());
}

TEST(GoogleSheetUtility, AFailedImportKeepsTheListAndSaysWhere) {
    struct Case {
        const char* name;
        SheetRows rows;
        std::string why;
    };
    // Rows and columns in the messages count from 1 and the header is row 1, so "12abc" at index 2
    // is reported as row 3. Row "a" before it is valid, yet it must not reach the list either.
    const Case cases[] = {
        {"empty answer", {}, "no header row"},
        {"header only", {{"Name", "Count"}}, "the 2 records in place are kept"},
        {"blank rows only", {{"Name"}, {""}, {"  "}}, "the 2 records in place are kept"},
        {"trailing letters", {{"Name", "Count"}, {"a", "1"}, {"b", "12abc"}}, "row 3, column 2 ('Count'): '12abc' is not a whole number"},
        {"decimal comma", {{"Weight (kg)"}, {"1,5"}}, "row 2, column 1 ('Weight (kg)'): '1,5' is not a number"},
        {"not finite", {{"Weight"}, {"inf"}}, "'inf' is not a number"},
        {"too large", {{"Count"}, {"99999999999"}}, "is not a whole number"},
        {"unknown member", {{"Name", "Color"}, {"a", "purple"}}, "column 2 ('Color'): 'purple' is not a member name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ItemSheet sheet;
        sheet.items = {Named("kept"), Named("kept too")};
        LogCapture log;
        int calls = 0;
        // Starts as true, so the later check for false proves that the callback delivered the
        // failure.
        bool outcome = true;
        const auto result = GoogleSheetUtility::ParseCSVToConfig(c.rows, sheet, [&](bool ok) {
            ++calls;
            outcome = ok;
        });
        EXPECT_FALSE(result.ok);
        EXPECT_NE(result.error.find(c.why), std::string::npos) << result.error;
        EXPECT_EQ(calls, 1);
        EXPECT_FALSE(outcome);
        ASSERT_EQ(sheet.items.size(), 2u);
        EXPECT_EQ(sheet.items[0].name, "kept");
        EXPECT_TRUE(log.Has("ItemSheet: the sheet import failed, nothing changed: " + result.error));
    }
    ItemSheet empty;
    // The same header-only sheet fails above over two records; with none in place there is nothing
    // to lose, and it succeeds.
    const auto headerOnly = GoogleSheetUtility::ParseCSVToConfig(SheetRows{{"Name"}}, empty);
    EXPECT_TRUE(headerOnly.ok) << "no rows over no records is no loss";
}

TEST(GoogleSheetUtility, FillsTheRemindersFromASheet) {
    const std::string csv =
        "Message,Time (number),Time Type\r\n"
        "\"Back soon, we hope\",4,hour\r\n"
        ",1.5, Day \r\n";
    auto rows = SheetCsv::Parse(csv);
    ASSERT_TRUE(rows);
    NotificationData data;
    // The second reminder has an empty message, so its text comes from this list, whose single
    // entry makes the result certain.
    data.listMgs = {"pool"};
    // The empty braces pass no callback, which the import must accept.
    const auto result = GoogleSheetUtility::ParseCSVToConfig(*rows, data, {}, &data.listInfo);
    ASSERT_TRUE(result.ok) << result.error;
    ASSERT_EQ(data.listInfo.size(), 2u);
    EXPECT_EQ(data.listInfo[0].message, "Back soon, we hope");
    EXPECT_EQ(data.listInfo[0].timeType, NotificationTimeType::Hour);
    // The padded cell " Day " is read as days, so 1.5 days make 129600 seconds.
    EXPECT_DOUBLE_EQ(data.GetTimeSpan(1).count(), 1.5 * 86400);
    EXPECT_EQ(data.GetMessage(1), "pool");
}

#if !KELVO_EDITOR_TOOLS
TEST(GoogleSheetUtility, APlayerBuildOnlyReportsThatDownloadsAreForTheEditor) {
    LogCapture log;
    bool completed = false;
    std::string reported;
    GoogleSheetUtility::DownLoadCsvEditor(
        "https://docs.example.com/s", true, [&](SheetRows) { completed = true; },
        [&](const std::string& why) { reported = why; });
    // Checked straight after the call with no waiting, so the error must be reported before
    // DownLoadCsvEditor returns.
    EXPECT_FALSE(completed);
    EXPECT_NE(reported.find("must be used in the authoring editor"), std::string::npos);
    EXPECT_TRUE(log.Has(reported));

    auto sheet = std::make_shared<ItemSheet>();
    sheet->items = {Named("kept")};
    int calls = 0;
    bool outcome = true;
    GoogleSheetUtility::ParseGoogleDocToConfig("https://docs.example.com/s", sheet, [&](bool ok) {
        ++calls;
        outcome = ok;
    });
    // The callback must still run, exactly once and before the call returns, so a waiting caller
    // learns of the failure.
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(outcome);
    EXPECT_EQ(sheet->items.size(), 1u);
}
#endif

TEST(SheetCsv, ASignInPageServedWithStatus200IsRefused) {
    LoopbackServer server;
    server.server.Get("/sheet.csv", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("name,count\r\nalpha,\"1\"\r\n", "text/csv");
    });
    server.server.Get("/login", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("<html><body>Sign in to continue</body></html>", "text/html; charset=utf-8");
    });
    ASSERT_TRUE(server.Start());
    engine::HttpClient client;
    std::optional<engine::HttpResponse> csv, html;
    client.Get(server.Url("/sheet.csv"), [&](const engine::HttpResponse& r) { csv = r; });
    client.Get(server.Url("/login"), [&](const engine::HttpResponse& r) { html = r; });
    // The answers arrive through callbacks, so both optionals must be filled before they are
    // dereferenced below.
    ASSERT_TRUE(PumpUntil([&] { return csv && html; }));

    std::string error;
    auto rows = SheetCsv::ReadAnswer(*csv, &error);
    ASSERT_TRUE(rows) << error;
    EXPECT_EQ(*rows, (SheetRows{{"name", "count"}, {"alpha", "1"}}));
    // Confirms that the page came with a success status, so the refusal that follows rests on its
    // content type.
    EXPECT_EQ(html->status, 200);
    EXPECT_FALSE(SheetCsv::ReadAnswer(*html, &error));
    // The closing quote right after html shows that the message names the type without its
    // charset.
    EXPECT_NE(error.find("'text/html'"), std::string::npos) << error;
}
