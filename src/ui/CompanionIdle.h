#pragma once
// The companion on the in-game companion button: its portrait asleep or awake,
// breathing while it sleeps, bobbing and blinking now and then while awake.
// The motion is scale only, so the button's layout and hit area never move.
#include "ui/ScreenBehaviour.h"

#include "engine/core/Sprite.h"

#include <memory>
#include <string>

namespace engine {
class Image;
}

namespace Kelvo {

class CompanionIdle : public ScreenBehaviour {
public:
    static constexpr float BLINK_EVERY = 3.2f, BLINK_FOR = 0.14f;

    engine::Ref<engine::Image> portrait;

    /// The character (by its shop name) and whether it is awake; pictures are drawn
    /// once per character and let go when another is put on.
    void Show(const std::string& companion, bool awake);
    const std::string& companion() const { return m_Companion; }
    bool awake() const { return m_Awake; }
    bool blinking() const { return m_Blinking; }

    void Update() override;

private:
    std::string m_Companion;
    bool m_Awake = false, m_Blinking = false;
    std::shared_ptr<engine::Sprite> m_AwakeSprite, m_BlinkSprite, m_AsleepSprite;
};

} // namespace Kelvo
