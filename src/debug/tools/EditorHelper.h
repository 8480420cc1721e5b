#pragma once
// Authoring helpers. The relay request for sheet downloads is built here and
// sent by the caller; its access token comes from the settings file and is never
// logged (it is registered with Secrets, so a stray log line is scrubbed too).
#include <optional>
#include <string>
#include <vector>

namespace Kelvo {

/// An HTTP request, built and not sent.
struct SheetRelayRequest {
    std::string method = "POST";
    std::string url;
    std::vector<std::string> headers; ///< "Name: value"
    std::string body;                 ///< UTF-8 JSON
    /// The buffered download handler: the whole answer is kept before it is read.
    bool bufferedDownload = true;
};

/// The relay's address and token, from the settings file.
struct SheetRelaySettings {
    std::string url;
    std::string token;
};

class EditorHelper {
public:
    /// Saving authored assets is the editor's; the game has nothing to save.
    template <class T> static void SetDirtyAndSave(T&) {}

    /// "sheetRelayUrl" and "sheetRelayToken" of the settings file at path (the build
    /// settings file when empty). Nothing, with the reason, for a missing file or
    /// member, an empty token, or an address that is not https (plain http is
    /// taken only to this machine).
    static std::optional<SheetRelaySettings> LoadRelaySettings(const std::string& path = {},
                                                               std::string* error = nullptr);

    /// The POST to the relay for the sheet at url, body {"token", "sheetUrl", "format":
    /// "jsonarray"}. Nothing, with the reason, when url is not an https address or the
    /// relay settings cannot be read. settingsPath: as for LoadRelaySettings.
    static std::optional<SheetRelayRequest> GetWebRequestCsvFromAuthUrl(const std::string& url,
                                                                        std::string* error = nullptr,
                                                                        const std::string& settingsPath = {});

    /// An absolute https address with a host.
    static bool IsHttpsUrl(const std::string& url);
};

} // namespace Kelvo
