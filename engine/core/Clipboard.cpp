#include "engine/core/Clipboard.h"

#include "engine/core/Log.h"

namespace engine {
namespace {
Clipboard::Writer g_Writer;
} // namespace

bool Clipboard::SetText(const std::string& text) {
    if (!g_Writer) {
        Log::Warning("Clipboard: none on this run; nothing was copied");
        return false;
    }
    if (!g_Writer(text)) {
        Log::Warning("Clipboard: the system did not take the text");
        return false;
    }
    return true;
}

void Clipboard::SetWriter(Writer writer) { g_Writer = std::move(writer); }

bool Clipboard::HasWriter() { return static_cast<bool>(g_Writer); }

} // namespace engine
