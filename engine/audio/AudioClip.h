#pragma once
// A short sound read from an asset file (WAV). The encoded bytes are kept and
// decoded for the output device the first time the clip is played, so clips
// can be loaded before (or without) a sound device.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
public:
    /// A clip from the asset at `path` (relative to the assets folder); null with one log
    /// line naming the path when the file is missing or is not a RIFF/WAVE file.
    static std::shared_ptr<AudioClip> Load(const std::string& path);
    /// A clip from WAV bytes in memory; null when they are not a RIFF/WAVE file.
    static std::shared_ptr<AudioClip> FromBytes(std::vector<unsigned char> bytes, std::string name);

    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;
    ~AudioClip();

    const std::string& name() const { return m_Name; }
    /// Length in seconds as the file's header states it.
    float length() const { return m_Length; }

private:
    friend class Audio;
    AudioClip() = default;
    std::string m_Name;
    std::vector<unsigned char> m_Bytes;
    float m_Length = 0;
    // The decoded copy is a cache: playing a clip does not change what it is.
    mutable void* m_Chunk = nullptr; ///< decoded for the device of generation m_ChunkDevice
    mutable uint64_t m_ChunkDevice = 0;
    mutable bool m_DecodeFailed = false;
};

} // namespace engine
