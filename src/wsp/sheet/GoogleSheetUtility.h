#pragma once
// Fills a list field of a configuration asset from sheet rows. The asset's type and
// its element type name their fields in the same member lists their JSON uses
// (a static Members() of JsonMember entries), so a column maps to the field of the
// same name in both.
//
// An import is all or nothing: the new list replaces the old one only when every
// cell converted, and the callback hears the outcome after the list is stored.
// Downloading a sheet is an authoring tool; a player build reports that instead.
#include "core/StringHelper.h"
#include "core/TypeName.h"
#include "data/JsonMembers.h"
#include "wsp/sheet/SheetCsv.h"

#include "engine/core/Log.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

namespace Kelvo {

/// A record whose fields are listed for JSON.
template <class T>
concept SheetRecord = requires { T::Members(); };

/// An enumeration with named members: EnumMembers(E{}) found by argument lookup,
/// giving pairs of name and value.
template <class E>
concept SheetNamedEnum = std::is_enum_v<E> && requires { EnumMembers(E{}); };

struct SheetImportResult {
    bool ok = false;
    int changeCount = 0;
    std::string error; ///< why it failed; empty on success
};

class GoogleSheetUtility {
public:
    using OnLoadComplete = std::function<void(bool)>;
    using OnRows = std::function<void(SheetRows)>;
    using OnError = std::function<void(const std::string&)>;

    /// What SetFieldValue did with a cell.
    enum class CellResult { Store, Skip, Fail };

    /// Editor builds: fetch the sheet through the relay and hand its rows to onComplete
    /// (the first one dropped when skipFirstLine); failures go to onError. Player builds:
    /// log that the download is an authoring tool and tell onError the same. The relay
    /// comes from the settings file at settingsPath (the build settings when empty).
    static void DownLoadCsvEditor(const std::string& url, bool skipFirstLine, OnRows onComplete, OnError onError = {},
                                  const std::string& settingsPath = {});

    /// Downloads docUrl and imports its rows into *config. The asset is held until the
    /// answer comes, so it may be let go by the caller meanwhile.
    template <SheetRecord C>
    static void ParseGoogleDocToConfig(const std::string& docUrl, std::shared_ptr<C> config,
                                       OnLoadComplete onLoadComplete = {}, const void* listToParse = nullptr) {
        DownLoadCsvEditor(
            docUrl, false,
            [config, onLoadComplete, listToParse](SheetRows rows) {
                if (config) ParseCSVToConfig(rows, *config, onLoadComplete, listToParse);
            },
            [onLoadComplete](const std::string&) {
                if (onLoadComplete) onLoadComplete(false);
            });
    }

    /// Kept for the authoring menu; reading local sheets is not offered.
    template <class C> static void ParseLocalCsvToConfig(const std::string&, C&, OnLoadComplete = {}) {}
    template <class C> static void SetDirty(C&) {}

    /// Imports csvData (header row first) into the list field of config that
    /// listToParse points at, or its first list of records when none is given.
    /// Fails, keeping the old list, on no header, on a cell that does not convert
    /// (naming row, column, header and cell), and on zero rows for a list that has some.
    template <SheetRecord C>
    static SheetImportResult ParseCSVToConfig(const SheetRows& csvData, C& config, OnLoadComplete onLoadComplete = {},
                                              const void* listToParse = nullptr) {
        SheetImportResult result;
        bool found = false;
        std::apply(
            [&](const auto&... member) {
                (TryTarget(member, config, listToParse, found, csvData, result), ...);
            },
            C::Members());
        if (!found) result.error = "it has no list of records to fill";
        const std::string name = ShortName<C>();
        if (!result.ok) engine::Log::Errorf("{}: the sheet import failed, nothing changed: {}", name, result.error);
        else engine::Log::Infof("{} Change Count: {}", name, result.changeCount);
        if (onLoadComplete) onLoadComplete(result.ok);
        return result;
    }

    /// Converts one cell for a field of type V. Numbers: the whole trimmed cell in the
    /// C locale, a leading '+' allowed, an empty cell 0, not finite fails; whole
    /// numbers also as a decimal whose fraction is all zeros ("1.0"). Flags: any non-empty cell is true.
    /// Text: as it is. Named enumerations: spaces removed, empty skips, a name
    /// matched case-insensitively, anything else fails. Other types: cleared.
    template <class V> static CellResult SetFieldValue(const std::string& cell, V& value) {
        if constexpr (std::is_same_v<V, bool>) {
            value = !cell.empty();
            return CellResult::Store;
        } else if constexpr (std::is_same_v<V, std::string>) {
            value = cell;
            return CellResult::Store;
        } else if constexpr (std::is_enum_v<V>) {
            if constexpr (SheetNamedEnum<V>) {
                std::string key;
                for (unsigned char c : cell)
                    if (!std::isspace(c)) key += static_cast<char>(std::tolower(c));
                if (key.empty()) return CellResult::Skip;
                for (const auto& [memberName, memberValue] : EnumMembers(V{})) {
                    std::string lower(memberName);
                    std::transform(lower.begin(), lower.end(), lower.begin(),
                                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
                    if (lower == key) {
                        value = memberValue;
                        return CellResult::Store;
                    }
                }
                return CellResult::Fail;
            } else {
                value = V{};
                return CellResult::Store;
            }
        } else if constexpr (std::is_arithmetic_v<V>) {
            std::string_view text = Trim(cell);
            if (text.empty()) {
                value = V{};
                return CellResult::Store;
            }
            // Spreadsheets write "+5" for 5, and "1.0" in a column of whole numbers.
            if (text.front() == '+') {
                text.remove_prefix(1);
                if (text.empty() || text.front() == '-' || text.front() == '+') return CellResult::Fail;
            }
            if constexpr (std::is_integral_v<V>) text = WithoutZeroFraction(text);
            V parsed{};
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed);
            if (ec != std::errc() || end != text.data() + text.size()) return CellResult::Fail;
            if constexpr (std::is_floating_point_v<V>)
                if (!std::isfinite(parsed)) return CellResult::Fail;
            value = parsed;
            return CellResult::Store;
        } else {
            value = V{};
            return CellResult::Store;
        }
    }

    /// How many records differ: the count difference plus the positions below the
    /// smaller count whose JSON differs; a missing list counts as empty.
    template <SheetRecord T>
    static int CalculateChange(const std::vector<T>* originalList, const std::vector<T>* newList) {
        if (!originalList || !newList)
            return static_cast<int>(std::max(originalList ? originalList->size() : 0, newList ? newList->size() : 0));
        const size_t common = std::min(originalList->size(), newList->size());
        int changes = static_cast<int>(std::max(originalList->size(), newList->size()) - common);
        for (size_t i = 0; i < common; ++i)
            if (RecordJson((*originalList)[i]) != RecordJson((*newList)[i])) ++changes;
        return changes;
    }

    /// A header cell as a field name: parenthesised note and spaces removed, lower case.
    static std::string HeaderKey(std::string_view header);

private:
    template <class V> struct IsList : std::false_type {};
    template <class U> struct IsList<std::vector<U>> : std::true_type {};
    /// A list whose cells each give one element (not records, not packed flags).
    template <class V> struct IsCellList : std::false_type {};
    template <class U> struct IsCellList<std::vector<U>> : std::bool_constant<!SheetRecord<U> && !std::is_same_v<U, bool>> {};

    static std::string_view Trim(std::string_view text);
    /// "12.00" as "12"; any other text as it is.
    static std::string_view WithoutZeroFraction(std::string_view text);
    static std::string Lower(std::string_view text);
    static bool IsBlank(std::string_view text) { return Trim(text).empty(); }
    static std::string Describe(size_t row, size_t column, const std::string& header, const std::string& cell,
                                const char* wanted);

    template <class C> static std::string ShortName() {
        const std::string_view full = FullTypeName<C>();
        const size_t colon = full.rfind("::");
        return std::string(colon == std::string_view::npos ? full : full.substr(colon + 2));
    }

    template <SheetRecord T> static std::string RecordJson(const T& record) {
        nlohmann::ordered_json j;
        WriteMembers(j, record, T::Members());
        return j.dump();
    }

    template <class V> static constexpr const char* KindName() {
        if constexpr (std::is_floating_point_v<V>) return "number";
        else if constexpr (std::is_integral_v<V>) return "whole number";
        else if constexpr (std::is_enum_v<V>) return "member name";
        else return "value";
    }

    template <class C, class V>
    static void TryTarget(const JsonMember<C, V>& member, C& config, const void* listToParse, bool& found,
                          const SheetRows& csvData, SheetImportResult& result) {
        if constexpr (IsList<V>::value) {
            using T = typename V::value_type;
            if constexpr (SheetRecord<T>) {
                if (found) return;
                V& list = config.*(member.field);
                if (listToParse && listToParse != static_cast<const void*>(&list)) return;
                found = true;
                Import(csvData, list, result);
            }
        }
    }

    /// One column's writer into a record: the field it maps to, or none.
    template <class T> using ColumnWriter = std::function<CellResult(T&, const std::string&)>;

    template <class T> static ColumnWriter<T> WriterFor(const std::string& key, std::string& kind) {
        ColumnWriter<T> writer;
        std::apply(
            [&](const auto&... member) {
                (
                    [&] {
                        if (writer || Lower(member.name) != key) return;
                        using V = std::remove_cvref_t<decltype(std::declval<T&>().*(member.field))>;
                        auto field = member.field;
                        if constexpr (IsCellList<V>::value) {
                            using U = typename V::value_type;
                            kind = KindName<U>();
                            writer = [field](T& record, const std::string& cell) {
                                U item{};
                                const CellResult r = SetFieldValue(cell, item);
                                if (r == CellResult::Store) (record.*field).push_back(std::move(item));
                                return r;
                            };
                        } else {
                            kind = KindName<V>();
                            writer = [field](T& record, const std::string& cell) {
                                V value{};
                                const CellResult r = SetFieldValue(cell, value);
                                if (r == CellResult::Store) record.*field = std::move(value);
                                return r;
                            };
                        }
                    }(),
                    ...);
            },
            T::Members());
        return writer;
    }

    template <SheetRecord T> static void Import(const SheetRows& csvData, std::vector<T>& list, SheetImportResult& result) {
        if (csvData.empty()) {
            result.error = "the sheet is empty (no header row)";
            return;
        }
        const std::vector<std::string>& header = csvData.front();
        std::vector<ColumnWriter<T>> writers(header.size());
        std::vector<std::string> kinds(header.size());
        for (size_t c = 0; c < header.size(); ++c) writers[c] = WriterFor<T>(HeaderKey(header[c]), kinds[c]);

        std::vector<T> fresh;
        for (size_t r = 1; r < csvData.size(); ++r) {
            const std::vector<std::string>& row = csvData[r];
            T record{};
            bool anyFilled = false;
            for (size_t c = 0; c < header.size(); ++c) {
                if (!writers[c]) continue;
                static const std::string EMPTY;
                const std::string& cell = c < row.size() ? row[c] : EMPTY;
                if (!IsBlank(cell)) anyFilled = true;
                if (writers[c](record, cell) == CellResult::Fail) {
                    result.error = Describe(r + 1, c + 1, header[c], cell, kinds[c].c_str());
                    return;
                }
            }
            if (anyFilled) fresh.push_back(std::move(record));
        }
        if (fresh.empty() && !list.empty()) {
            result.error = fmt::format("the sheet has no rows; the {} records in place are kept", list.size());
            return;
        }
        result.changeCount = CalculateChange(&list, &fresh);
        list = std::move(fresh);
        result.ok = true;
    }
};

} // namespace Kelvo
