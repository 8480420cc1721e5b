#pragma once
#include "data/IJsonService.h"

namespace Kelvo {

class JsonModule final : public IJsonService {
public:
    /// The instance the data services use unless given another.
    static const JsonModule& Default();

    /// Text that is not UTF-8 is written with replacement characters rather than failing.
    std::string Write(const nlohmann::ordered_json& tree) const override;
    std::optional<nlohmann::ordered_json> Parse(std::string_view text, std::string_view what) const override;

    /// The generic tree of text, or nothing (logged) when it is not JSON.
    std::optional<nlohmann::ordered_json> ToJObject(std::string_view text) const { return Parse(text, "a JSON object"); }
};

} // namespace Kelvo
