#pragma once
// The sound output: one-shot clips mixed over each other.
//
// The device opens on the first play. When there is none (no driver, no
// hardware) one line is logged and every later play is silent; the game runs
// on. Tests can point SDL at its "disk" driver to capture what was mixed.
#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"

#include <functional>
#include <memory>

namespace engine {

class Audio {
public:
    static constexpr int SAMPLE_RATE = 44100;
    static constexpr int CHANNELS = 2;     ///< stereo, signed 16-bit samples
    static constexpr int VOICES = 24;      ///< one-shots that can sound at once

    /// Opens the device if it is not open and has not failed; true when sound can play.
    static bool Open();
    /// Stops every sound and closes the device; the next play tries to open it again.
    static void Close();
    static bool IsOpen();

    /// Plays `clip` once over whatever is playing, at volume 0..1. When every voice is busy
    /// the oldest sound is cut. False when nothing can sound (no device, undecodable clip).
    static bool PlayOneShot(const AudioClip& clip, float volume = 1.f);
    /// How many one-shots are sounding now.
    static int PlayingCount();

    /// Hears every one-shot asked for, whether or not a device plays it (diagnostics, tests).
    using PlayListener = std::function<void(const AudioClip&, float volume)>;
    static void SetPlayListener(PlayListener listener);
};

/// A component that plays one-shots; its own volume scales each of them.
class AudioSource : public Behaviour {
public:
    float volume = 1.f;
    bool mute = false;
    /// Nothing for a null clip, a muted source or a disabled one.
    void PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale = 1.f);
};

} // namespace engine
