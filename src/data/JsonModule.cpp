#include "data/JsonModule.h"

namespace Kelvo {

const JsonModule& JsonModule::Default() {
    static const JsonModule instance;
    return instance;
}

std::string JsonModule::Write(const nlohmann::ordered_json& tree) const {
    return tree.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::optional<nlohmann::ordered_json> JsonModule::Parse(std::string_view text, std::string_view what) const {
    nlohmann::ordered_json tree = nlohmann::ordered_json::parse(text.begin(), text.end(), nullptr, false);
    if (tree.is_discarded()) {
        engine::Log::Warningf("Json: {} is not valid JSON; using the default", what.empty() ? "a value" : what);
        return std::nullopt;
    }
    return tree;
}

} // namespace Kelvo
