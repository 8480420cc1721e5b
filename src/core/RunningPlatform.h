#pragma once
// Which phone platform the game runs as. The desktop build stands in for the
// Android app (its SDK stand-ins are the Android ones), so that is the default;
// tests switch it to reach the iOS paths.
#include <optional>
#include <string>

namespace Kelvo {

class RunningPlatform {
public:
    static constexpr const char* ANDROID = "Android";
    static constexpr const char* IPHONE = "IPhonePlayer";

    static std::string Name();
    static bool IsAndroid() { return Name() == ANDROID; }
    /// Empty: back to the default.
    static void Set(std::optional<std::string> name);
};

} // namespace Kelvo
