// `kelvo sheet import`: the authoring tool that fills an asset of the config
// folder from a spreadsheet, a CSV file or a published sheet fetched through the
// relay. Builds without the editor tools answer that they have none.
#include "Commands.h"
#include "OptionChecks.h"

#include "core/JsonReader.h"
#include "notifications/NotificationData.h"
#include "ui/backgrounds/BackgroundGroup.h"
#include "wsp/sheet/GoogleSheetUtility.h"
#include "wsp/sheet/SheetCsv.h"

#include "engine/core/Dispatcher.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

#include <nlohmann/json.hpp>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <thread>

namespace kelvo::cli {
namespace {

namespace fs = std::filesystem;
using Kelvo::GoogleSheetUtility;
using Kelvo::SheetRows;

constexpr const char* COMMAND = "kelvo sheet import";
constexpr std::uintmax_t MAX_CSV_BYTES = 8u << 20;
/// The download's own timeouts end it well before this.
constexpr auto ANSWER_WAIT = std::chrono::seconds(60);

struct SheetOptions {
    std::string file, url, into, configDir, settings;
};

/// The assets a sheet fills.
enum class SheetAsset { Reminders, ShopOrder };
struct SheetTarget {
    const char* name;
    SheetAsset asset;
};
constexpr SheetTarget TARGETS[] = {{"notification_data", SheetAsset::Reminders}, {"shop_items", SheetAsset::ShopOrder}};

/// The command speaks in one line of its own: the log's errors are heard, not printed.
std::string g_LastError;
std::string LastError() { return g_LastError.empty() ? std::string("no reason was given") : g_LastError; }

int Refuse(const std::string& why) {
    std::fprintf(stderr, "%s: %s\n", COMMAND, why.c_str());
    return 2;
}

int Fail(const std::string& why) {
    std::fprintf(stderr, "%s: %s\n", COMMAND, why.c_str());
    return 1;
}

/// NAME as an asset of the table: a bare name ("notification_data", ".json" may
/// follow), never a path. Nothing, with the reason, otherwise.
std::optional<SheetTarget> TargetOf(std::string name, std::string& why) {
    if (name.size() > 5 && name.ends_with(".json")) name.resize(name.size() - 5);
    const bool plain = !name.empty() && name.find_first_not_of("abcdefghijklmnopqrstuvwxyz"
                                                               "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-") == std::string::npos;
    if (!plain) {
        why = "--into " + engine::Log::Escape(name) +
              ": names an asset of the config folder, not a path (letters, digits, '_' and '-' only)";
        return std::nullopt;
    }
    std::string known;
    for (const SheetTarget& t : TARGETS) {
        if (name == t.name) return t;
        known += std::string(known.empty() ? "" : ", ") + t.name;
    }
    why = "--into " + name + ": not an asset the sheet import fills (" + known + ")";
    return std::nullopt;
}

/// The asset's file in the config folder, refused when it is not a plain file
/// there (a link out of the folder among them).
std::optional<fs::path> AssetFile(const std::string& configDir, const std::string& name, std::string& why) {
    std::error_code ec;
    const fs::path dir = fs::canonical(configDir, ec);
    if (ec || !fs::is_directory(dir)) {
        why = "the config folder " + configDir + " cannot be read";
        return std::nullopt;
    }
    const fs::path file = dir / (name + ".json");
    const fs::path real = fs::weakly_canonical(file, ec);
    if (ec || fs::is_symlink(fs::symlink_status(file)) || real.parent_path() != dir) {
        why = "--into " + name + ": " + file.string() + " leads out of the config folder " + dir.string();
        return std::nullopt;
    }
    if (!fs::is_regular_file(fs::symlink_status(file))) {
        why = "--into " + name + ": " + file.string() + " is not there";
        return std::nullopt;
    }
    return file;
}

std::optional<std::string> ReadText(const fs::path& path, std::uintmax_t limit, std::string& why) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) {
        why = path.string() + " is not a file that can be read";
        return std::nullopt;
    }
    if (fs::file_size(path, ec) > limit) {
        why = path.string() + " is longer than " + std::to_string(limit >> 20) + " MiB";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (!in.good() && !in.eof()) {
        why = path.string() + " cannot be read";
        return std::nullopt;
    }
    return text;
}

/// Writes beside the file and renames over it, so an authored asset is never left half written.
bool WriteWhole(const fs::path& file, const std::string& text) {
    const fs::path temp = file.string() + ".import-" + std::to_string(::getpid());
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << text;
        out.flush();
        if (!out) {
            std::error_code ec;
            fs::remove(temp, ec);
            return false;
        }
    }
    std::error_code ec;
    fs::rename(temp, file, ec);
    if (ec) fs::remove(temp, ec);
    return !ec;
}

/// The sheet's rows, from the file or through the relay, handed over later
/// (a download) or at once (a file); the first row dropped when skipHeader.
void LoadRows(const SheetOptions& o, bool skipHeader, std::function<void(SheetRows)> onRows,
              std::function<void(const std::string&)> onError) {
    if (!o.url.empty()) {
        GoogleSheetUtility::DownLoadCsvEditor(o.url, skipHeader, std::move(onRows), std::move(onError), o.settings);
        return;
    }
    std::string why;
    std::optional<std::string> text = ReadText(o.file, MAX_CSV_BYTES, why);
    if (!text) return onError(why);
    std::optional<SheetRows> rows = Kelvo::SheetCsv::Parse(*text, &why);
    if (!rows) return onError(o.file + ": " + why);
    if (skipHeader && !rows->empty()) rows->erase(rows->begin());
    onRows(std::move(*rows));
}

/// Runs the main-thread dispatcher until done() holds: downloads answer through it.
bool WaitFor(const std::function<bool()>& done) {
    const auto until = std::chrono::steady_clock::now() + ANSWER_WAIT;
    while (!done() && std::chrono::steady_clock::now() < until) {
        engine::Dispatcher::Drain();
        if (!done()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
}

int ImportReminders(const SheetOptions& o, const fs::path& file, nlohmann::ordered_json asset) {
    Kelvo::NotificationData data;
    if (auto problem = Kelvo::TryReadJson([&] { from_json(asset, data); }))
        return Fail(file.string() + " is not a reminder list: " + problem->Message());
    std::optional<Kelvo::SheetImportResult> result;
    std::string failure;
    LoadRows(
        o, false, [&](SheetRows rows) { result = GoogleSheetUtility::ParseCSVToConfig(rows, data, {}, &data.listInfo); },
        [&](const std::string& why) { failure = why; });
    if (!WaitFor([&] { return result || !failure.empty(); })) return Fail("the sheet did not answer in time");
    if (!failure.empty()) return Fail("the sheet could not be read: " + failure);
    if (!result->ok) return Fail("nothing changed: " + result->error);
    nlohmann::ordered_json written;
    to_json(written, data);
    // Members this build does not know stay in the file as they were.
    for (auto it = asset.begin(); it != asset.end(); ++it)
        if (!written.contains(it.key())) written[it.key()] = it.value();
    if (!WriteWhole(file, written.dump(2) + "\n")) return Fail("cannot write " + file.string());
    std::printf("%s\n", nlohmann::ordered_json{{"into", file.string()},
                                               {"records", data.listInfo.size()},
                                               {"changeCount", result->changeCount}}
                            .dump()
                            .c_str());
    return 0;
}

int ImportShopOrder(const SheetOptions& o, const fs::path& file, nlohmann::ordered_json asset) {
    auto list = std::make_shared<Kelvo::ListBackgroundConfig>();
    if (auto problem = Kelvo::TryReadJson([&] {
            list->sheetURL = asset.value("sheetURL", std::string());
            list->shopItemOrder = asset.value("shopItemOrder", std::vector<std::string>());
        }))
        return Fail(file.string() + " is not a shop item list: " + problem->Message());
    const std::vector<std::string> before = list->shopItemOrder;
    // The list's own sheet load, through the source asked for.
    Kelvo::ListBackgroundConfig::SetSheetLoader([&o](const std::string&, auto onRows, auto onError) {
        LoadRows(o, true, std::move(onRows), std::move(onError));
    });
    if (!o.url.empty()) list->sheetURL = o.url;
    std::optional<bool> loaded;
    list->LoadDataFromSheetURL([&](bool ok) { loaded = ok; });
    const bool answered = WaitFor([&] { return loaded.has_value(); });
    Kelvo::ListBackgroundConfig::SetSheetLoader(nullptr);
    if (!answered) return Fail("the sheet did not answer in time");
    if (!*loaded) return Fail("nothing changed: " + LastError());
    asset["shopItemOrder"] = list->shopItemOrder;
    if (!WriteWhole(file, asset.dump(2) + "\n")) return Fail("cannot write " + file.string());
    const size_t common = std::min(before.size(), list->shopItemOrder.size());
    size_t changes = std::max(before.size(), list->shopItemOrder.size()) - common;
    for (size_t i = 0; i < common; ++i) changes += before[i] != list->shopItemOrder[i];
    std::printf("%s\n", nlohmann::ordered_json{{"into", file.string()},
                                               {"records", list->shopItemOrder.size()},
                                               {"changeCount", changes}}
                            .dump()
                            .c_str());
    return 0;
}

int RunSheetImport(SheetOptions o) {
#if !KELVO_EDITOR_TOOLS
    (void)o;
    return Refuse("this build has no editor tools (configure it with -DKELVO_EDITOR_TOOLS=ON)");
#else
    if (o.file.empty() == o.url.empty()) return Refuse("give --file CSV or --url URL");
    engine::Log::SetConsoleEnabled(false);
    engine::Log::AddListener([](const std::string& message, const std::string&, engine::LogType type, double) {
        if (type == engine::LogType::Error) g_LastError = message;
    });
    std::string why;
    const std::optional<SheetTarget> target = TargetOf(o.into, why);
    if (!target) return Refuse(why);
    if (o.configDir.empty()) o.configDir = engine::Resources::FullPath("config");
    const std::optional<fs::path> file = AssetFile(o.configDir, target->name, why);
    if (!file) return Refuse(why);
    if (!o.file.empty() && !fs::is_regular_file(o.file)) return Refuse("--file " + o.file + " is not a file");
    std::optional<std::string> text = ReadText(*file, MAX_CSV_BYTES, why);
    if (!text) return Fail(why);
    auto asset = nlohmann::ordered_json::parse(*text, nullptr, false);
    if (asset.is_discarded() || !asset.is_object()) return Fail(file->string() + " is not a JSON object");
    return target->asset == SheetAsset::Reminders ? ImportReminders(o, *file, std::move(asset))
                                                  : ImportShopOrder(o, *file, std::move(asset));
#endif
}

} // namespace

void InstallEditorSheetLoader() {
#if KELVO_EDITOR_TOOLS
    Kelvo::ListBackgroundConfig::SetSheetLoader([](const std::string& url, auto onRows, auto onError) {
        GoogleSheetUtility::DownLoadCsvEditor(url, true, std::move(onRows), std::move(onError));
    });
#endif
}

void AddSheetCommand(CLI::App& app, Runner& run) {
    auto o = std::make_shared<SheetOptions>();
    CLI::App* sheet = app.add_subcommand("sheet", "Authoring: fill assets from spreadsheets (editor builds)");
    sheet->require_subcommand(1);
    CLI::App* import = sheet->add_subcommand(
        "import", "Fill an asset of the config folder from a CSV file or a published sheet (through the relay)");
    auto* file = import->add_option("--file", o->file, "The sheet as a CSV file");
    auto* url = import->add_option("--url", o->url, "The published sheet's https address, fetched through the relay");
    file->excludes(url);
    url->excludes(file);
    import->add_option("--into", o->into, "The asset to fill: notification_data or shop_items")->required();
    import->add_option("--config-dir", o->configDir, "The config folder (default: the assets' own)")->check(FolderName());
    import->add_option("--settings", o->settings, "The settings file with the relay (default: the build settings)")
        ->check(FolderName());
    import->callback([o, &run] { run = [o] { return RunSheetImport(*o); }; });
}

} // namespace kelvo::cli
