// The theme file as an author can get it wrong: each broken entry is one log
// line naming the file and the entry, and the rest of the theme still reads.
#include "support/LogCapture.h"

#include "engine/core/Resources.h"
#include "engine/ui/Theme.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

using namespace engine;

namespace {

/// An assets folder holding only config/ui_theme.json; the real one comes back after.
class ThemeFile {
public:
    explicit ThemeFile(const std::string& json)
        : m_Dir(std::filesystem::temp_directory_path() / ("kelvo-theme-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(m_Dir / "config");
        std::ofstream(m_Dir / "config/ui_theme.json") << json;
        Resources::SetRoot(m_Dir.string());
    }
    ~ThemeFile() {
        Resources::SetRoot("");
        UiTheme::Load();
        std::filesystem::remove_all(m_Dir);
    }

private:
    std::filesystem::path m_Dir;
};

} // namespace

TEST(UiTheme, EachBrokenEntryIsOneLineNamingTheFileAndEntry) {
    struct Case {
        const char* what;
        const char* json;
        const char* named; ///< the entry the line must name
    };
    const Case cases[] = {
        {"a style that is its own base", R"({"styles": {"A": {"base": "A", "fill": "#112233"}}})", "A names itself"},
        {"two styles based on each other",
         R"({"styles": {"A": {"base": "B", "fill": "#112233"}, "B": {"base": "A", "lip": "#445566"}}})", "loop"},
        {"a loop of three with a style leading into it",
         R"({"styles": {"D": {"base": "A"}, "A": {"base": "B"}, "B": {"base": "C"}, "C": {"base": "A"}}})", "loop"},
        {"a base that is no style", R"({"styles": {"A": {"base": "Nope"}}})", "base Nope"},
        {"an unknown palette colour, inherited too",
         R"({"palette": {"blue": "#0000FF"}, "styles": {"A": {"fill": "@blu"}, "B": {"base": "A"}}})",
         "A fill: '@blu'"},
        {"a colour that is not hex", R"({"styles": {"A": {"pressed": {"text": "#GG0000"}}}})", "A pressed.text"},
        {"an opacity that is not hex", R"({"palette": {"blue": "#0000FF"}, "styles": {"A": {"shadow": {"color": "@blue/XY"}}}})",
         "A shadow.color"},
        {"a palette entry that is not a colour", R"({"palette": {"blue": "blue"}})", "palette blue"},
        {"a radius of the wrong kind, inherited too", R"({"styles": {"A": {"radius": true}, "B": {"base": "A"}}})",
         "styles.A.radius should be a number, not boolean"},
        {"a radius naming no radius of the theme", R"({"radii": {"small": 8}, "styles": {"A": {"radius": "big"}}})",
         "styles.A.radius 'big'"},
        {"a font size that is not a number", R"({"fontSizes": {"title": "large"}})", "fontSizes.title should be a number"},
        {"a shadow offset of one number", R"({"styles": {"A": {"shadow": {"offset": [3]}}}})", "A.shadow.offset"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ThemeFile file(c.json);
        LogCapture log;
        UiTheme::Load();
        const std::vector<std::string> errors = log.Errors();
        EXPECT_EQ(errors.size(), 1u) << testing::PrintToString(errors);
        if (errors.size() != 1) continue;
        EXPECT_NE(errors[0].find("config/ui_theme.json"), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(c.named), std::string::npos) << errors[0];
    }
}
