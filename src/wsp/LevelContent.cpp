#include "wsp/LevelContent.h"

#include "wsp/CustomLevel.h"
#include "wsp/CustomTube.h"
#include "wsp/LevelCatalogue.h"
#include "wsp/ListBallColorConfig.h"
#include "wsp/ListCustomLevel.h"
#include "wsp/ListSpecialLevel.h"
#include "wsp/Tube.h"
#include "wsp/WaterSortPuzzle.h"

#include "core/Pool.h"
#include "data/GameConfig.h"
#include "game/GamePlayGroup.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <climits>
#include <cmath>
#include <map>

namespace Kelvo::WSP {

using Json = nlohmann::ordered_json;

// ====================================================================== checks

std::string FindLevelDataProblem(const LevelData& data, const LevelContentLimits& limits) {
    if (data.numberTube < 1) return "has no tubes";
    if (data.numberTube > LevelContent::MAX_TUBES)
        return fmt::format("has {} tubes, more than {}", data.numberTube, LevelContent::MAX_TUBES);
    if (static_cast<int>(data.tubes.size()) > data.numberTube)
        return fmt::format("lists {} tubes but builds only numberTube {}", data.tubes.size(), data.numberTube);
    int balls = 0;
    for (size_t i = 0; i < data.tubes.size(); ++i) {
        const TubeData& t = data.tubes[i];
        if (t.tubeSize < 0 || t.tubeSize > limits.tubeCapacity)
            return fmt::format("tube {} has tubeSize {}; a tube holds at most {}", i, t.tubeSize, limits.tubeCapacity);
        int room = t.tubeSize != 0 ? t.tubeSize : limits.tubeCapacity;
        if (static_cast<int>(t.liquids.size()) > room)
            return fmt::format("tube {} holds {} balls but has room for {}", i, t.liquids.size(), room);
        for (int c : t.liquids)
            if (c < 0 || c >= limits.paletteCount)
                return fmt::format("tube {} has colour id {}, outside the palette of {} colours", i, c,
                                   limits.paletteCount);
        balls += static_cast<int>(t.liquids.size());
    }
    if (balls == 0) return "has no balls";
    return {};
}

LevelData CustomLevelDesc::ToLevelData(int tubeCapacity) const {
    LevelData data;
    for (const CustomTubeDesc& t : tubes)
        if (!t.bonus) data.tubes.push_back(TubeData{t.colors, t.size != 0 ? t.size : tubeCapacity});
    data.numberTube = static_cast<int>(data.tubes.size());
    return data;
}

namespace {

/// Thrown while one entry is read; the message says what is wrong with it.
struct EntryProblem {
    std::string what;
};

bool ReadBool(const Json& j, const char* key, bool fallback) {
    auto it = j.find(key);
    if (it == j.end()) return fallback;
    if (!it->is_boolean()) throw EntryProblem{fmt::format("has \"{}\" that is not true or false", key)};
    return it->get<bool>();
}

float ReadNumber(const Json& j, const char* key, float fallback, const std::string& where) {
    auto it = j.find(key);
    if (it == j.end()) return fallback;
    if (!it->is_number() || !std::isfinite(it->get<double>()) || std::fabs(it->get<double>()) > 1e4)
        throw EntryProblem{fmt::format("{} has \"{}\" that is not a usable number", where, key)};
    return it->get<float>();
}

int ReadInt(const Json& j, const char* key, int fallback, const std::string& where) {
    auto it = j.find(key);
    if (it == j.end()) return fallback;
    if (!it->is_number_integer() || it->get<long long>() < -1000000 || it->get<long long>() > 1000000)
        throw EntryProblem{fmt::format("{} has \"{}\" that is not a whole number", where, key)};
    return it->get<int>();
}

CustomTubeDesc ReadTube(const Json& j, size_t index, int capacity) {
    const std::string where = fmt::format("tube {}", index);
    if (!j.is_object()) throw EntryProblem{where + " is not an object"};
    CustomTubeDesc t;
    if (auto it = j.find("position"); it != j.end()) {
        if (!it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number())
            throw EntryProblem{where + " has a \"position\" that is not [x, y]"};
        t.position = {(*it)[0].get<float>(), (*it)[1].get<float>()};
        if (!std::isfinite(t.position.x) || !std::isfinite(t.position.y) || std::fabs(t.position.x) > 1e4 ||
            std::fabs(t.position.y) > 1e4)
            throw EntryProblem{where + " has a \"position\" out of range"};
    }
    t.rotation = ReadNumber(j, "rotation", 0, where);
    t.scale = ReadNumber(j, "scale", 1, where);
    if (t.scale <= 0) throw EntryProblem{where + " has a scale that is not above 0"};
    t.size = ReadInt(j, "size", capacity, where);
    if (t.size < 1 || t.size > capacity)
        throw EntryProblem{fmt::format("{} has size {}; a tube holds 1 to {}", where, t.size, capacity)};
    if (auto it = j.find("colors"); it != j.end()) {
        if (!it->is_array()) throw EntryProblem{where + " has \"colors\" that is not a list"};
        for (const Json& c : *it) {
            if (!c.is_number_integer() || c.get<long long>() < -1000 || c.get<long long>() > 1000)
                throw EntryProblem{where + " has a colour that is not a whole number"};
            t.colors.push_back(c.get<int>());
        }
    }
    try {
        t.bonus = ReadBool(j, "bonus", false);
    } catch (const EntryProblem& p) {
        throw EntryProblem{where + " " + p.what};
    }
    return t;
}

CustomLevelDesc ReadCustomLevel(const Json& j, const LevelContentLimits& limits) {
    if (!j.is_object()) throw EntryProblem{"is not an object"};
    CustomLevelDesc d;
    d.isBlindMode = ReadBool(j, "isBlindMode", false);
    d.useDataBalls = ReadBool(j, "useDataBalls", false);
    d.useTubeLayout = ReadBool(j, "useTubeLayout", false);
    d.shuffleBallColor = ReadBool(j, "shuffleBallColor", false);
    auto tubes = j.find("tubes");
    if (tubes == j.end() || !tubes->is_array()) throw EntryProblem{"has no \"tubes\" list"};
    for (size_t i = 0; i < tubes->size(); ++i) d.tubes.push_back(ReadTube((*tubes)[i], i, limits.tubeCapacity));

    if (!d.useDataBalls && !d.useTubeLayout)
        throw EntryProblem{"sets neither useDataBalls nor useTubeLayout, so nothing would be spawned"};
    int bonus = 0;
    for (size_t i = 0; i < d.tubes.size(); ++i) {
        if (!d.tubes[i].bonus) continue;
        if (++bonus > 1) throw EntryProblem{"has more than one bonus tube"};
        // Removing the bonus tube destroys it: balls in it would be lost.
        if (!d.tubes[i].colors.empty()) throw EntryProblem{fmt::format("has balls in its bonus tube {}", i)};
    }
    if (std::string p = FindLevelDataProblem(d.ToLevelData(limits.tubeCapacity), limits); !p.empty())
        throw EntryProblem{p};
    return d;
}

std::string Named(const Json& j) {
    if (j.is_object())
        if (auto it = j.find("id"); it != j.end() && it->is_string()) return " \"" + it->get<std::string>() + "\"";
    return {};
}

std::optional<Json> ReadFile(const std::string& path, const char* whatIsLost) {
    auto text = engine::Resources::LoadText(path);
    if (!text) {
        engine::Log::Errorf("{}: missing under {}; {}", path, engine::Resources::root(), whatIsLost);
        return std::nullopt;
    }
    auto root = Json::parse(*text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        engine::Log::Errorf("{}: not a JSON object; {}", path, whatIsLost);
        return std::nullopt;
    }
    return root;
}

} // namespace

// ====================================================================== reading

const CustomLevelDesc* LevelContent::FindCustomLevel(const std::string& id) const {
    for (const CustomLevelDesc& d : customLevels)
        if (d.id == id) return &d;
    return nullptr;
}

void LevelContent::ReadCustomLevels(const Json& root, const std::string& fileName, const LevelContentLimits& limits) {
    if (auto list = root.find("customLevels"); list != root.end() && list->is_array()) {
        for (size_t i = 0; i < list->size(); ++i) {
            const Json& j = (*list)[i];
            const std::string entry = fmt::format("customLevels[{}]{}", i, Named(j));
            try {
                auto id = j.is_object() ? j.find("id") : j.end();
                if (id == j.end() || !id->is_string() || id->get<std::string>().empty())
                    throw EntryProblem{"has no \"id\""};
                if (FindCustomLevel(id->get<std::string>())) throw EntryProblem{"repeats an id used before"};
                CustomLevelDesc d = ReadCustomLevel(j, limits);
                d.id = id->get<std::string>();
                customLevels.push_back(std::move(d));
            } catch (const EntryProblem& p) {
                engine::Log::Errorf("{}: {} {}; the level is left out", fileName, entry, p.what);
            }
        }
    } else if (root.contains("customLevels")) {
        engine::Log::Errorf("{}: \"customLevels\" is not a list; no hand-made levels", fileName);
    }

    if (auto list = root.find("listSpecialLevel"); list != root.end() && list->is_array()) {
        for (size_t i = 0; i < list->size(); ++i) {
            const Json& j = (*list)[i];
            auto id = j.is_object() ? j.find("customLevel") : j.end();
            if (id == j.end() || !id->is_string()) {
                engine::Log::Errorf("{}: listSpecialLevel[{}] names no customLevel; the entry is left out", fileName, i);
            } else if (!FindCustomLevel(id->get<std::string>())) {
                engine::Log::Errorf("{}: listSpecialLevel[{}] names \"{}\", which is not loaded; the entry is left out",
                                    fileName, i, id->get<std::string>());
            } else {
                specialLevels.push_back(id->get<std::string>());
            }
        }
    } else if (root.contains("listSpecialLevel")) {
        engine::Log::Errorf("{}: \"listSpecialLevel\" is not a list; no special levels", fileName);
    }
}

void LevelContent::ReadLevels(const Json& root, const std::string& fileName, const LevelContentLimits& limits) {
    if (auto it = root.find("levelTutorial"); it != root.end()) {
        try {
            LevelData tutorial;
            from_json(*it, tutorial);
            if (std::string p = FindLevelDataProblem(tutorial, limits); !p.empty()) throw EntryProblem{p};
            levelTutorial = std::move(tutorial);
        } catch (const LevelDataReadError& e) {
            engine::Log::Errorf("{}: levelTutorial: {}; level 2 is generated instead", fileName, e.what());
        } catch (const EntryProblem& p) {
            engine::Log::Errorf("{}: levelTutorial {}; level 2 is generated instead", fileName, p.what);
        }
    } else {
        engine::Log::Errorf("{}: no levelTutorial; level 2 is generated instead", fileName);
    }

    auto list = root.find("listCustomLevel");
    if (list == root.end()) return;
    if (!list->is_array()) {
        engine::Log::Errorf("{}: \"listCustomLevel\" is not a list; no level is replaced", fileName);
        return;
    }
    // Entries by level number, to find the repeated ones before any is kept.
    std::map<int, std::vector<size_t>> byLevel;
    std::vector<std::optional<OverrideDesc>> read(list->size());
    for (size_t i = 0; i < list->size(); ++i) {
        const Json& j = (*list)[i];
        auto level = j.is_object() ? j.find("level") : j.end();
        if (level == j.end() || !level->is_number_integer() || level->get<long long>() < 1 ||
            level->get<long long>() > 1000000000) {
            engine::Log::Errorf("{}: listCustomLevel[{}] has no level number of 1 or more; the entry is left out",
                                fileName, i);
            continue;
        }
        OverrideDesc o;
        o.level = level->get<int>();
        byLevel[o.level].push_back(i);
        const std::string entry = fmt::format("listCustomLevel[{}] (level {})", i, o.level);
        try {
            if (auto c = j.find("customLevel"); c != j.end()) {
                if (!c->is_string()) throw EntryProblem{"has a customLevel that is not an id"};
                const CustomLevelDesc* custom = FindCustomLevel(c->get<std::string>());
                if (!custom)
                    throw EntryProblem{fmt::format("names the custom level \"{}\", which is not loaded",
                                                   c->get<std::string>())};
                LevelData data = custom->ToLevelData(limits.tubeCapacity);
                ListCustomLevel::ValidateLevelData(data);
                if (std::string p = FindLevelDataProblem(data, limits); !p.empty()) throw EntryProblem{p};
                o.customLevel = custom->id;
            } else if (auto d = j.find("data"); d != j.end()) {
                LevelData data;
                from_json(*d, data);
                ListCustomLevel::ValidateLevelData(data);
                if (std::string p = FindLevelDataProblem(data, limits); !p.empty()) throw EntryProblem{p};
                o.data = std::move(data);
            } else {
                throw EntryProblem{"has neither data nor customLevel"};
            }
            read[i] = std::move(o);
        } catch (const LevelDataReadError& e) {
            engine::Log::Errorf("{}: {}: {}; level {} is generated instead", fileName, entry, e.what(), o.level);
        } catch (const EntryProblem& p) {
            engine::Log::Errorf("{}: {} {}; level {} is generated instead", fileName, entry, p.what, o.level);
        }
    }
    for (const auto& [level, entries] : byLevel) {
        if (entries.size() < 2) continue;
        std::string which;
        for (size_t k = 0; k < entries.size(); ++k) which += fmt::format("{}[{}]", k == 0 ? "" : " and ", entries[k]);
        engine::Log::Errorf("{}: listCustomLevel{} all replace level {}; level {} is generated instead", fileName,
                            which, level, level);
        for (size_t i : entries) read[i].reset();
    }
    for (auto& o : read)
        if (o) overrides.push_back(std::move(*o));
}

LevelContent LevelContent::Load(const LevelContentLimits& limits) {
    LevelContent content;
    if (auto custom = ReadFile(CUSTOM_LEVELS_FILE, "no hand-made or special levels"))
        content.ReadCustomLevels(*custom, CUSTOM_LEVELS_FILE, limits);
    if (auto levels = ReadFile(LEVELS_FILE, "no tutorial or replaced levels; every level is generated"))
        content.ReadLevels(*levels, LEVELS_FILE, limits);
    return content;
}

// ====================================================================== building

CustomLevel* BuildCustomLevel(const CustomLevelDesc& desc, engine::Transform* parent, const Tube& tubeTemplate,
                              std::shared_ptr<ListBallColorConfig> palette) {
    auto* obj = engine::SceneObject::Create("Custom-Level-" + desc.id, parent);
    auto* level = obj->AddComponent<CustomLevel>();
    level->isBlindMode = desc.isBlindMode;
    level->useDataBalls = desc.useDataBalls;
    level->useTubeLayout = desc.useTubeLayout;
    level->shuffleBallColor = desc.shuffleBallColor;
    level->listColor = std::move(palette);
    for (size_t i = 0; i < desc.tubes.size(); ++i) {
        const CustomTubeDesc& t = desc.tubes[i];
        CustomTube* tube = CustomTube::Create(fmt::format("Tube_{}", i), &obj->transform(), tubeTemplate);
        tube->transform().localPosition = {t.position.x, t.position.y, 0};
        tube->transform().localRotation = t.rotation;
        tube->transform().localScale = {t.scale, t.scale, 1};
        tube->size = t.size != 0 ? t.size : tube->size;
        tube->listColorID = t.colors;
        tube->ApplySize();
        tube->WriteToChilds();
        if (t.bonus) tube->SetMinorAddTube();
    }
    return level;
}

InstalledLevelContent InstallLevelContent(const LevelContent& content, WaterSortPuzzle& board, GamePlayGroup* gameplay,
                                          engine::Transform* parent) {
    InstalledLevelContent installed;
    board.levelTutorial = content.levelTutorial.value_or(LevelData{});

    const Tube* tpl = board.tubeTemplate ? board.tubeTemplate->GetComponent<Tube>() : nullptr;
    std::map<std::string, CustomLevel*> byId;
    if (tpl) {
        // Authored levels are shown only by the board, which copies them.
        auto* holder = engine::SceneObject::Create("CustomLevels", parent, false);
        for (const CustomLevelDesc& desc : content.customLevels) {
            CustomLevel* level = BuildCustomLevel(desc, &holder->transform(), *tpl, board.listColorReskinV3);
            byId[desc.id] = level;
            installed.customLevels.emplace_back(level);
        }
    } else if (!content.customLevels.empty()) {
        engine::Log::Error("LevelContent: the board has no tube template; no hand-made levels");
    }

    auto* list = engine::SceneObject::Create("ListCustomLevel", parent)->AddComponent<ListCustomLevel>();
    for (const OverrideDesc& o : content.overrides) {
        OverrideLevelData entry;
        entry.level = o.level;
        if (!o.customLevel.empty()) {
            auto it = byId.find(o.customLevel);
            if (it == byId.end()) continue;
            entry.customLevel = it->second;
        } else if (o.data) {
            entry.data = std::make_shared<CustomLevelData>();
            entry.data->levelData = *o.data;
        }
        list->listLevel.push_back(std::move(entry));
    }
    board.listCustomLevel = list;
    installed.listCustomLevel = list;

    const ListBallColorConfig* palette = board.listColorReskinV3.get();
    board.levelCatalogue = std::make_shared<const LevelCatalogue>(
        Pool::Get<GameConfig>(), std::make_shared<const LevelContent>(content),
        palette ? palette->Count() : INT_MAX, tpl && tpl->MaxSize() > 0 ? tpl->MaxSize() : 4);

    auto special = std::make_shared<ListSpecialLevel>();
    for (const std::string& id : content.specialLevels)
        if (auto it = byId.find(id); it != byId.end()) special->levels.push_back({nullptr, it->second});
    if (gameplay) gameplay->listSpecialLevel = special;
    installed.listSpecialLevel = special;
    return installed;
}

} // namespace Kelvo::WSP
