#pragma once
// The board fixture with authored content read from JSON text, the way the
// game reads its files, and the error lines logged meanwhile.
#include "BoardFixture.h"

#include "data/GameConfig.h"
#include "wsp/LevelContent.h"

#include "engine/core/Log.h"
#include "support/LogCapture.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace testboard {


class CatalogueTest : public BoardTest {
protected:
    static constexpr const char* NO_CUSTOM = R"({"customLevels": [], "listSpecialLevel": []})";

    LevelContentLimits Limits() const { return {board->listColorReskinV3 ? board->listColorReskinV3->Count() : 0, 4}; }

    LevelContent Read(const std::string& levels, const std::string& custom = NO_CUSTOM) {
        LevelContent content;
        content.ReadCustomLevels(nlohmann::ordered_json::parse(custom), LevelContent::CUSTOM_LEVELS_FILE, Limits());
        content.ReadLevels(nlohmann::ordered_json::parse(levels), LevelContent::LEVELS_FILE, Limits());
        return content;
    }

    InstalledLevelContent Install(const std::string& levels, const std::string& custom = NO_CUSTOM) {
        return InstallLevelContent(Read(levels, custom), *board, gameplay, nullptr);
    }

    void UseConfig(const std::string& json) {
        Pool::Set<GameConfig>(GameConfig::FromJson(nlohmann::ordered_json::parse(json), GameConfig::FILE_PATH));
    }
};

inline int DistinctColors(const LevelData& d) {
    std::vector<int> seen;
    for (const TubeData& t : d.tubes)
        for (int c : t.liquids)
            if (std::find(seen.begin(), seen.end(), c) == seen.end()) seen.push_back(c);
    return static_cast<int>(seen.size());
}

/// The colour ids of the board's balls, tube by tube, top first.
inline std::vector<std::vector<int>> BoardColors(const WaterSortPuzzle& board) {
    std::vector<std::vector<int>> out;
    for (const Tube* t : board.listTube) {
        out.emplace_back();
        for (const Ball* b : t->listBall) out.back().push_back(b->colorID);
    }
    return out;
}

} // namespace testboard
