#include "wsp/LevelContent.h"

#include "wsp/ListCustomLevel.h"

#include "engine/core/JsonReader.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <functional>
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

/// Thrown while one entry is read, for a rule of the content's own; the message
/// says what is wrong with the entry ("has more than one bonus tube").
struct EntryProblem {
    std::string what;
};

/// What is wrong with an entry, said after its name: a rule of the content's
/// own, or the reader's failure naming the member ("tubes[1].size should be an
/// integer, not string"). Nothing when the entry reads.
std::optional<std::string> ProblemOf(const std::function<void()>& read) {
    try {
        if (auto error = engine::TryReadJson(read)) return error->member.empty() ? error->detail : error->Message();
    } catch (const EntryProblem& p) {
        return p.what;
    }
    return std::nullopt;
}

/// An entry read as a member of its list, so a failure names it: "tubes[2].size".
template <class F> auto ReadItem(const std::string& list, size_t index, F&& read) {
    try {
        return read();
    } catch (const engine::JsonReadError& e) {
        throw e.Within(fmt::format("{}[{}]", list, index));
    } catch (const EntryProblem& p) {
        throw EntryProblem{fmt::format("{}[{}] {}", list, index, p.what)};
    }
}

constexpr engine::JsonRange<float> PLACE{-1e4f, 1e4f};

CustomTubeDesc ReadTube(const Json& j, int capacity) {
    const engine::JsonObject object(j);
    CustomTubeDesc t;
    std::vector<float> position;
    if (object.Optional("position", position)) {
        if (position.size() != 2) object.Fail("position", engine::JsonProblem::Invalid, "should be [x, y]");
        for (float v : position)
            if (v < PLACE.min || v > PLACE.max) object.Fail("position", engine::JsonProblem::OutOfRange, "is out of range");
        t.position = {position[0], position[1]};
    }
    object.Optional("rotation", t.rotation, PLACE);
    object.Optional("scale", t.scale, PLACE);
    if (t.scale <= 0) throw EntryProblem{"has a scale that is not above 0"};
    t.size = capacity;
    object.Optional("size", t.size);
    if (t.size < 1 || t.size > capacity)
        throw EntryProblem{fmt::format("has size {}; a tube holds 1 to {}", t.size, capacity)};
    object.Optional("colors", t.colors);
    object.Optional("bonus", t.bonus);
    return t;
}

CustomLevelDesc ReadCustomLevel(const Json& j, const LevelContentLimits& limits) {
    const engine::JsonObject object(j);
    CustomLevelDesc d;
    object.Optional("isBlindMode", d.isBlindMode);
    object.Optional("useDataBalls", d.useDataBalls);
    object.Optional("useTubeLayout", d.useTubeLayout);
    object.Optional("shuffleBallColor", d.shuffleBallColor);
    const Json* tubes = object.Find("tubes");
    if (!tubes || !tubes->is_array()) throw EntryProblem{"has no \"tubes\" list"};
    for (size_t i = 0; i < tubes->size(); ++i)
        d.tubes.push_back(ReadItem("tubes", i, [&] { return ReadTube((*tubes)[i], limits.tubeCapacity); }));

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
    engine::JsonResult<Json> root = engine::ParseJson(*text);
    if (!root || !root.value->is_object()) {
        engine::Log::Errorf("{}: not a JSON object; {}", path, whatIsLost);
        return std::nullopt;
    }
    return std::move(*root.value);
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
            CustomLevelDesc d;
            auto problem = ProblemOf([&] {
                const engine::JsonObject object(j);
                object.Optional("id", d.id);
                if (d.id.empty()) throw EntryProblem{"has no \"id\""};
                if (FindCustomLevel(d.id)) throw EntryProblem{"repeats an id used before"};
                std::string id = std::move(d.id);
                d = ReadCustomLevel(j, limits);
                d.id = std::move(id);
            });
            if (problem) {
                engine::Log::Errorf("{}: customLevels[{}]{} {}; the level is left out", fileName, i, Named(j), *problem);
                continue;
            }
            customLevels.push_back(std::move(d));
        }
    } else if (root.contains("customLevels")) {
        engine::Log::Errorf("{}: \"customLevels\" is not a list; no hand-made levels", fileName);
    }

    if (auto list = root.find("listSpecialLevel"); list != root.end() && list->is_array()) {
        for (size_t i = 0; i < list->size(); ++i) {
            std::string id;
            auto problem = ProblemOf([&] {
                engine::JsonObject((*list)[i]).Required("customLevel", id);
                if (!FindCustomLevel(id)) throw EntryProblem{fmt::format("names \"{}\", which is not loaded", id)};
            });
            if (problem)
                engine::Log::Errorf("{}: listSpecialLevel[{}] {}; the entry is left out", fileName, i, *problem);
            else
                specialLevels.push_back(std::move(id));
        }
    } else if (root.contains("listSpecialLevel")) {
        engine::Log::Errorf("{}: \"listSpecialLevel\" is not a list; no special levels", fileName);
    }
}

void LevelContent::ReadLevels(const Json& root, const std::string& fileName, const LevelContentLimits& limits) {
    if (root.contains("levelTutorial")) {
        LevelData tutorial;
        auto problem = ProblemOf([&] {
            engine::JsonObject(root).Required("levelTutorial", tutorial);
            if (std::string p = FindLevelDataProblem(tutorial, limits); !p.empty())
                throw EntryProblem{"levelTutorial " + p};
        });
        if (problem)
            engine::Log::Errorf("{}: {}; level 2 is generated instead", fileName, *problem);
        else
            levelTutorial = std::move(tutorial);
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
        OverrideDesc o;
        if (ProblemOf([&] { engine::JsonObject(j).Required("level", o.level, engine::JsonRange<int>{1, 1'000'000'000}); })) {
            engine::Log::Errorf("{}: listCustomLevel[{}] has no level number of 1 or more; the entry is left out",
                                fileName, i);
            continue;
        }
        byLevel[o.level].push_back(i);
        auto problem = ProblemOf([&] {
            const engine::JsonObject object(j);
            if (object.Has("customLevel")) {
                const std::string id = object.Get<std::string>("customLevel");
                const CustomLevelDesc* custom = FindCustomLevel(id);
                if (!custom) throw EntryProblem{fmt::format("names the custom level \"{}\", which is not loaded", id)};
                LevelData data = custom->ToLevelData(limits.tubeCapacity);
                ListCustomLevel::ValidateLevelData(data);
                if (std::string p = FindLevelDataProblem(data, limits); !p.empty()) throw EntryProblem{p};
                o.customLevel = custom->id;
            } else if (object.Has("data")) {
                LevelData data;
                object.Required("data", data);
                ListCustomLevel::ValidateLevelData(data);
                if (std::string p = FindLevelDataProblem(data, limits); !p.empty()) throw EntryProblem{p};
                o.data = std::move(data);
            } else {
                throw EntryProblem{"has neither data nor customLevel"};
            }
        });
        if (problem)
            engine::Log::Errorf("{}: listCustomLevel[{}] (level {}) {}; level {} is generated instead", fileName, i,
                                o.level, *problem, o.level);
        else
            read[i] = std::move(o);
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

} // namespace Kelvo::WSP
