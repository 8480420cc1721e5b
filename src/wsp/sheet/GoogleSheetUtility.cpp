#include "wsp/sheet/GoogleSheetUtility.h"

#include "debug/tools/EditorHelper.h"

#include "engine/core/Dispatcher.h"

#include <memory>

namespace Kelvo {

std::string_view GoogleSheetUtility::Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

std::string_view GoogleSheetUtility::WithoutZeroFraction(std::string_view text) {
    const size_t dot = text.find('.');
    if (dot == std::string_view::npos || dot == 0 || !std::isdigit(static_cast<unsigned char>(text[dot - 1])))
        return text;
    const std::string_view fraction = text.substr(dot + 1);
    if (fraction.empty() || fraction.find_first_not_of('0') != std::string_view::npos) return text;
    return text.substr(0, dot);
}

std::string GoogleSheetUtility::Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

std::string GoogleSheetUtility::HeaderKey(std::string_view header) {
    std::string key = StringFormatter::StringHelper::RemoveBetweenParenthesis(header);
    key.erase(std::remove_if(key.begin(), key.end(), [](unsigned char c) { return std::isspace(c); }), key.end());
    return Lower(key);
}

std::string GoogleSheetUtility::Describe(size_t row, size_t column, const std::string& header, const std::string& cell,
                                         const char* wanted) {
    // The cells are the sheet's text: a line break in one must not break the log line.
    return fmt::format("row {}, column {} ('{}'): '{}' is not a {}", row, column, engine::Log::Escape(header),
                       engine::Log::Escape(cell), wanted);
}

void GoogleSheetUtility::DownLoadCsvEditor(const std::string& url, bool skipFirstLine, OnRows onComplete,
                                           OnError onError, const std::string& settingsPath) {
#if KELVO_EDITOR_TOOLS
    auto fail = [onError](const std::string& why) {
        engine::Log::Errorf("GoogleSheetUtility: {}", why);
        if (onError) onError(why);
    };
    std::string why;
    std::optional<SheetRelayRequest> request = EditorHelper::GetWebRequestCsvFromAuthUrl(url, &why, settingsPath);
    if (!request) return fail(why);
    // One client per download: it lives until its answer has been handled.
    auto client = std::make_shared<engine::HttpClient>();
    // PostJson sends the request's "Content-Type: application/json" itself.
    client->PostJson(
        request->url, request->body,
        [client, skipFirstLine, onComplete, fail](const engine::HttpResponse& response) mutable {
            std::string error;
            std::optional<SheetRows> rows = SheetCsv::ReadAnswer(response, &error);
            if (!rows) fail(error);
            else {
                if (skipFirstLine && !rows->empty()) rows->erase(rows->begin());
                if (onComplete) onComplete(std::move(*rows));
            }
            // Let go of the client after its worker has handed this answer over.
            engine::Dispatcher::Post([client = std::move(client)] {});
        });
#else
    (void)url;
    (void)skipFirstLine;
    (void)onComplete;
    (void)settingsPath;
    const std::string text = "GoogleSheetUtility: the sheet download must be used in the authoring editor";
    engine::Log::Error(text);
    if (onError) onError(text);
#endif
}

} // namespace Kelvo
