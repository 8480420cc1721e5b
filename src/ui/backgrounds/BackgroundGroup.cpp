#include "ui/backgrounds/BackgroundGroup.h"

#include "engine/core/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

#include <algorithm>
#include <filesystem>

namespace Kelvo {

void BackgroundGroup::LocateGroup() { Pool::Set<BackgroundGroup>(this); }

BackgroundState* BackgroundGroup::FindState(const std::string& state) {
    auto it = std::find_if(bgStates.begin(), bgStates.end(), [&](const BackgroundState& s) { return s.name == state; });
    return it == bgStates.end() ? nullptr : &*it;
}

std::shared_ptr<BackgroundConfig> BackgroundGroup::GetState(const std::string& state) const {
    for (const auto& s : bgStates)
        if (s.name == state) return s.bg;
    return nullptr;
}

void BackgroundGroup::SetBackground(const std::string& state, const std::string& bgName) {
    BackgroundState* slot = FindState(state);
    if (!slot) return;
    auto it = std::find_if(bgConfigs.begin(), bgConfigs.end(), [&](const auto& c) { return c && c->name == bgName; });
    // A stale or unknown name (an old save, a removed item) shows the first background.
    if (it == bgConfigs.end()) it = bgConfigs.begin();
    slot->bg = it == bgConfigs.end() ? nullptr : *it;
}

void BackgroundGroup::Show(const std::string& state) {
    BackgroundState* slot = FindState(state);
    if (!slot) return;
    std::shared_ptr<BackgroundConfig> config = slot->bg;
    if (config && (!config->texture || OutgrownByScreen(config->texture)) && loader) Load(*config);
    Display(config ? config->texture : nullptr);
    ReleaseUnused();
}

void BackgroundGroup::Update() {
    if (!m_Displayed || !OutgrownByScreen(m_Displayed)) return;
    for (auto& config : bgConfigs)
        if (config && config->texture == m_Displayed) {
            Load(*config);
            Display(config->texture);
            return;
        }
}

void BackgroundGroup::Load(BackgroundConfig& config) {
    config.texture = nullptr; // an outgrown copy goes before the larger one comes
    // A full-screen picture is 8 MB at 1080×1920; a smaller screen never shows those pixels.
    const std::string path = (std::filesystem::path(bgResourcesFolder) / config.textureName).generic_string();
    config.texture = loader->LoadTexture2DToCover(path, engine::Screen::width, engine::Screen::height);
    std::erase_if(m_LoadedFor, [](const LoadedFor& l) { return l.texture.expired(); });
    if (config.texture) m_LoadedFor.push_back({config.texture, engine::Screen::width, engine::Screen::height});
}

bool BackgroundGroup::OutgrownByScreen(const std::shared_ptr<engine::Texture>& texture) const {
    const int w = engine::Screen::width, h = engine::Screen::height;
    if (texture->width() >= w && texture->height() >= h) return false;
    // Smaller than the screen: the file may hold more, if the screen has grown since.
    for (const LoadedFor& l : m_LoadedFor)
        if (l.texture.lock() == texture) return w > l.width || h > l.height;
    return false;
}

void BackgroundGroup::Display(std::shared_ptr<engine::Texture> texture) {
    m_Displayed = std::move(texture);
    if (!background) return;
    if (m_Displayed)
        background->sprite = engine::Sprite::Create(m_Displayed, m_Displayed->height() / std::max(worldHeight, 0.01f));
    else
        background->sprite = nullptr;
}

void BackgroundGroup::ReleaseUnused() {
    for (auto& config : bgConfigs) {
        if (!config || !config->texture) continue;
        bool used = config->texture == m_Displayed;
        for (const auto& s : bgStates) used = used || (s.bg && s.bg->texture == config->texture);
        if (!used) config->texture.reset();
    }
}

void BackgroundGroup::SetTextureName() {
    for (auto& config : bgConfigs)
        if (config && config->texture) config->textureName = std::filesystem::path(config->texture->name).filename().string();
    isChanged = true;
}

void BackgroundGroup::SetNullTextureToUseNameOnly() {
    for (auto& config : bgConfigs)
        if (config) config->texture.reset();
    isChanged = true;
}

bool BackgroundGroup::LoadConfig(const std::string& path) {
    auto json = engine::Resources::LoadJson(path);
    if (!json) return false;
    try {
        std::vector<std::shared_ptr<BackgroundConfig>> configs;
        for (const auto& c : json->at("bgConfigs")) {
            auto config = std::make_shared<BackgroundConfig>();
            config->name = c.at("name").get<std::string>();
            config->textureName = c.at("textureName").get<std::string>();
            configs.push_back(std::move(config));
        }
        std::vector<BackgroundState> states;
        for (const auto& s : json->at("bgStates")) states.push_back({s.at("name").get<std::string>(), nullptr});
        bgConfigs = std::move(configs);
        bgStates = std::move(states);
        bgResourcesFolder = json->value("bgResourcesFolder", bgResourcesFolder);
        for (const auto& s : json->at("bgStates")) SetBackground(s.at("name").get<std::string>(), s.value("bg", ""));
        return true;
    } catch (const std::exception& e) {
        engine::Log::Errorf("BackgroundGroup: '{}' is not a background list: {}", path, e.what());
        return false;
    }
}

// ---------------------------------------------------------------- shop order

namespace {
ListBackgroundConfig::SheetLoader g_SheetLoader;
}

void ListBackgroundConfig::SetSheetLoader(SheetLoader loader) { g_SheetLoader = std::move(loader); }

void ListBackgroundConfig::LoadDataFromSheetURL(OnLoaded onLoaded) {
    auto fail = [onLoaded](const std::string& why) {
        engine::Log::Errorf("ListBackgroundConfig: {}", why);
        if (onLoaded) onLoaded(false);
    };
    if (!g_SheetLoader)
        return fail("the sheet download (" + engine::Log::Escape(sheetURL) + ") must be used in the authoring editor");
    std::weak_ptr<ListBackgroundConfig> self = weak_from_this();
    if (self.expired()) return fail("a list not held by a shared_ptr cannot wait for its sheet");
    g_SheetLoader(
        sheetURL,
        [self, onLoaded, fail](SheetRows rows) {
            auto list = self.lock();
            if (!list) return;
            // As every sheet import: an empty answer never wipes what is in place.
            const bool none = std::none_of(rows.begin(), rows.end(), [](const auto& row) { return !row.empty(); });
            if (none && !list->shopItemOrder.empty())
                return fail("the sheet has no rows; the " + std::to_string(list->shopItemOrder.size()) +
                            " backgrounds in place are kept");
            list->ApplySheetRows(rows);
            engine::Log::Infof("ListBackgroundConfig: {} backgrounds in the shop order from the sheet",
                               list->shopItemOrder.size());
            if (onLoaded) onLoaded(true);
        },
        [self, fail](const std::string& why) {
            if (!self.expired()) fail("the sheet could not be read: " + why);
        });
}

void ListBackgroundConfig::ApplySheetRows(const std::vector<std::vector<std::string>>& rows) {
    std::vector<std::string> order;
    for (const auto& row : rows)
        if (!row.empty()) order.push_back(row.front());
    shopItemOrder = std::move(order);
    isChanged = true;
}

} // namespace Kelvo
