#include "ui/LocalizationWrapper.h"

#include "engine/core/Application.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <map>

namespace Kelvo {

std::vector<LocalizationWrapper::TextTransInfo> LocalizationWrapper::listTextTransInfo;

std::string LocalizationWrapper::CurrentLanguage() {
    static const std::map<std::string, std::string> names = {
        {"ar", "Arabic"},  {"de", "German"},     {"en", "English"},    {"es", "Spanish"},  {"fr", "French"},
        {"hi", "Hindi"},   {"id", "Indonesian"}, {"it", "Italian"},    {"ja", "Japanese"}, {"ko", "Korean"},
        {"nl", "Dutch"},   {"pl", "Polish"},     {"pt", "Portuguese"}, {"ru", "Russian"},  {"th", "Thai"},
        {"tr", "Turkish"}, {"uk", "Ukrainian"},  {"vi", "Vietnamese"}, {"zh", "Chinese"},
    };
    auto it = names.find(engine::Application::systemLanguage());
    return it == names.end() ? "Unknown" : it->second;
}

void LocalizationWrapper::Translation(engine::Text* text, const std::string& term, const std::string& suffix,
                                      const std::string& prefix) {
    Translation(text, {{prefix, false}, {term, true}, {suffix, false}});
}

void LocalizationWrapper::Translation(engine::Text* text, std::vector<LocalizeContent> listContent) {
    if (!text) return;
    auto& list = listTextTransInfo;
    list.erase(std::remove_if(list.begin(), list.end(), [](const TextTransInfo& info) { return !info.textTrans; }),
               list.end());
    auto it = std::find_if(list.begin(), list.end(), [text](const TextTransInfo& info) { return info.textTrans.Get() == text; });
    if (it == list.end()) {
        list.push_back({engine::Ref<engine::Text>(text), {}});
        it = list.end() - 1;
    }
    it->listContent = std::move(listContent);
    std::string shown;
    for (const LocalizeContent& part : it->listContent) shown += part.isLocalize ? GetTranslation(part.content) : part.content;
    text->text = shown;
}

} // namespace Kelvo
