#pragma once
// A key-value store of the game's own data: the plain and the secured store.
// Objects are stored as their JSON text through the JSON service given at
// construction.
#include "data/IJsonService.h"

#include <functional>
#include <string>

namespace Kelvo {

/// What one key of a store holds: absent, readable text, or present but unreadable,
/// with why and the entry as stored, so a caller can keep it rather than let the next
/// save overwrite the only copy.
struct StoredValue {
    enum class State {
        Absent,     ///< no entry, or an empty one
        Readable,   ///< value holds the text (possibly empty)
        Unreadable, ///< why says what failed; raw is the entry as stored
    };
    State state = State::Absent;
    std::string value;
    std::string why;
    std::string raw;
};

class IDataService {
public:
    virtual ~IDataService() = default;

    virtual void SetInt(const std::string& key, int value) = 0;
    /// Stored as the integer 1 or 0.
    virtual void SetBool(const std::string& key, bool value) = 0;
    virtual void SetFloat(const std::string& key, float value) = 0;
    virtual void SetString(const std::string& key, const std::string& value) = 0;
    /// Stores the object's JSON text as a string.
    template <class T> void SetObject(const std::string& key, const T& value) { SetString(key, m_Json.ToJson(value)); }

    virtual int GetInt(const std::string& key, int defaultValue) = 0;
    /// Reads the key as an integer with -1 as default: -1 gives defaultValue, 0 false,
    /// any other value true.
    virtual bool GetBool(const std::string& key, bool defaultValue) = 0;
    virtual float GetFloat(const std::string& key, float defaultValue) = 0;
    virtual std::string GetString(const std::string& key, const std::string& defaultValue) = 0;
    /// A newly built T from the stored JSON; defaultValue when the key is absent or
    /// empty, or the JSON is null or does not fit T. Never merges into defaultValue:
    /// members missing from the JSON keep what T's constructor gives them.
    template <class T> T GetObject(const std::string& key, T defaultValue) {
        std::string text = GetString(key, std::string());
        if (text.empty()) return defaultValue;
        std::optional<T> value = m_Json.FromJson<T>(text, key);
        return value ? std::move(*value) : std::move(defaultValue);
    }

    /// What key holds, told apart (see StoredValue). Logs nothing.
    /// The plain reading: a key holding no text is unreadable, anything else readable.
    virtual StoredValue ReadStored(const std::string& key) {
        if (!HasKey(key)) return {};
        const std::string marker = "\x01";
        std::string text = GetString(key, marker);
        if (text == marker) return {StoredValue::State::Unreadable, {}, "holds a value that is not text", {}};
        return {StoredValue::State::Readable, std::move(text), {}, {}};
    }

    /// Flushes the preferences store to disk.
    virtual void Save() = 0;
    /// The local stores have nothing to load: they return at once and never call back.
    virtual void Load(std::function<void()> callback) = 0;
    virtual bool HasKey(const std::string& key) = 0;

protected:
    explicit IDataService(const IJsonService& json) : m_Json(json) {}

    const IJsonService& m_Json;
};

} // namespace Kelvo
