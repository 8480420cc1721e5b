#pragma once
// The full-screen picture behind the game. Named slots ("WSP", "SSP", "SHOP",
// "PREVIEW") each point at a background; one slot is shown at a time.
// Pictures load on the first showing of a slot that needs them and are let go
// as soon as no slot refers to them and they are not on display. A picture is
// kept at the size the screen shows it (halved while it would still cover the
// screen), and loaded again should the screen grow past that.
#include "core/IGroup.h"
#include "core/ILoadResourceService.h"
#include "core/_BaseBehaviour.h"

#include "engine/core/SpriteRenderer.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Kelvo {

struct BackgroundConfig {
    std::string name;                         ///< the shop item's name
    std::shared_ptr<engine::Texture> texture; ///< loaded picture, or none
    std::string textureName;                  ///< file of the picture in the backgrounds folder
};

struct BackgroundState {
    std::string name; ///< slot name
    std::shared_ptr<BackgroundConfig> bg;
};

class BackgroundGroup : public _BaseBehaviour, public IGroup {
public:
    static constexpr const char* WSP = "WSP";
    static constexpr const char* SSP = "SSP";
    static constexpr const char* SHOP = "SHOP";
    static constexpr const char* PREVIEW = "PREVIEW";

    /// Where the picture is drawn: a world sprite stretched over the camera's view.
    engine::Ref<engine::SpriteRenderer> background;
    std::vector<BackgroundState> bgStates;
    /// Every background; the first is the fallback for an unknown name.
    std::vector<std::shared_ptr<BackgroundConfig>> bgConfigs;
    std::string bgResourcesFolder = "textures/backgrounds";
    /// World height the shown picture is drawn at (its sprite is fitted to the view).
    float worldHeight = 20.f;
    /// How pictures are read; raw bytes from the resources unless replaced.
    std::shared_ptr<ILoadResourceService> loader = std::make_shared<BinaryLoadResource>();
    /// Set by the authoring operations.
    bool isChanged = false;

    void LocateGroup() override;
    /// A picture on display that the screen has outgrown is loaded again for the larger screen.
    void Update() override;

    /// Points slot `state` at the background named bgName (the first one when no background
    /// has that name). An unknown slot: nothing.
    void SetBackground(const std::string& state, const std::string& bgName);
    /// Displays slot `state`, loading its picture if needed, then lets go of pictures no
    /// slot refers to. An unknown slot: nothing. A picture that cannot be loaded shows
    /// an empty image (the loader logs it).
    void Show(const std::string& state);

    /// The slot's background, or null.
    std::shared_ptr<BackgroundConfig> GetState(const std::string& state) const;
    std::shared_ptr<engine::Texture> displayed() const { return m_Displayed; }

    // Authoring: run by hand, never by the game.
    /// Every background with a picture takes its file name from the picture.
    void SetTextureName();
    /// Drops every picture reference, so pictures are found by name when the game runs.
    void SetNullTextureToUseNameOnly();

    /// The slots and backgrounds from a configuration file (JSON: bgResourcesFolder,
    /// bgConfigs [{name, textureName}], bgStates [{name, bg}]); false, with a log line,
    /// when the file is missing or malformed.
    bool LoadConfig(const std::string& path);

private:
    BackgroundState* FindState(const std::string& state);
    void Load(BackgroundConfig& config);
    bool OutgrownByScreen(const std::shared_ptr<engine::Texture>& texture) const;
    void Display(std::shared_ptr<engine::Texture> texture);
    void ReleaseUnused();
    std::shared_ptr<engine::Texture> m_Displayed;
    /// The screen size each loaded picture was fitted to.
    struct LoadedFor {
        std::weak_ptr<engine::Texture> texture;
        int width = 0, height = 0;
    };
    std::vector<LoadedFor> m_LoadedFor;
};

/// The shop order of the backgrounds, kept in a spreadsheet.
class ListBackgroundConfig : public std::enable_shared_from_this<ListBackgroundConfig> {
public:
    using SheetRows = std::vector<std::vector<std::string>>;
    /// Reads the sheet at an address: its rows (header dropped) to onRows, or why not
    /// to onError, once, later or at once.
    using SheetLoader = std::function<void(const std::string& url, std::function<void(SheetRows)> onRows,
                                           std::function<void(const std::string&)> onError)>;
    using OnLoaded = std::function<void(bool)>;

    std::string sheetURL;
    std::vector<std::string> shopItemOrder;
    bool isChanged = false;

    /// The authoring tools' sheet download (the editor build installs it), or none.
    static void SetSheetLoader(SheetLoader loader);

    /// Reads the shop order from the sheet through the installed loader; onLoaded hears
    /// whether it did. Without a loader (a game build) it logs that the download is an
    /// authoring tool and changes nothing. The list must be held by a shared_ptr: an
    /// answer that comes after the list is gone changes nothing.
    void LoadDataFromSheetURL(OnLoaded onLoaded = {});
    /// The shop order from sheet rows already read (header dropped): the first cell of
    /// every row that has one.
    void ApplySheetRows(const std::vector<std::vector<std::string>>& rows);
};

} // namespace Kelvo
