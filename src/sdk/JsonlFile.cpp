#include "sdk/JsonlFile.h"

#include "core/Secrets.h"
#include "engine/core/Log.h"

#include <filesystem>

namespace Kelvo::Sdk {

void JsonlFile::Write(const nlohmann::ordered_json& line) {
    if (m_Path.empty()) return;
    std::string text = Secrets::Scrub(line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
    std::lock_guard lock(m_Mutex);
    if (m_Failed) return;
    if (!m_Out.is_open()) {
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(m_Path).parent_path(), ec);
        m_Out.open(m_Path, std::ios::app | std::ios::binary);
        if (!m_Out) {
            m_Failed = true;
            engine::Log::Warningf("SDK output {} cannot be written; its events are not kept", m_Path);
            return;
        }
    }
    m_Out << text << '\n';
    m_Out.flush();
}

} // namespace Kelvo::Sdk
