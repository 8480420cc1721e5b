#include "engine/audio/Audio.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"

#include <algorithm>
#include <cstring>

#if KELVO_AUDIO_SDL
#include <SDL.h>
#include <SDL_mixer.h>
#endif

namespace engine {
namespace {

uint32_t ReadU32(const unsigned char* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }
uint16_t ReadU16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

/// Seconds of sound the header promises; negative when the bytes are not a WAVE file.
float WaveLength(const std::vector<unsigned char>& b) {
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) return -1;
    uint32_t bytesPerSecond = 0, dataBytes = 0;
    bool hasFormat = false, hasData = false;
    for (size_t at = 12; at + 8 <= b.size();) {
        uint32_t size = ReadU32(&b[at + 4]);
        const unsigned char* body = &b[at + 8];
        if (std::memcmp(&b[at], "fmt ", 4) == 0 && size >= 16 && at + 8 + 16 <= b.size()) {
            bytesPerSecond = ReadU32(body + 8);
            hasFormat = ReadU16(body + 2) > 0;
        } else if (std::memcmp(&b[at], "data", 4) == 0) {
            dataBytes = static_cast<uint32_t>(std::min<size_t>(size, b.size() - at - 8));
            hasData = true;
        }
        at += 8 + size + (size & 1);
    }
    if (!hasFormat || !hasData || bytesPerSecond == 0) return -1;
    return static_cast<float>(dataBytes) / bytesPerSecond;
}

Audio::PlayListener g_Listener;

#if KELVO_AUDIO_SDL
bool g_Open = false;
bool g_Failed = false;
bool g_SubsystemStarted = false;
uint64_t g_Device = 0; // generation of the open device, so clips decoded for an older one decode again
#endif

} // namespace

// ---------------------------------------------------------------- clips

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path) {
    auto bytes = Resources::LoadBytes(path);
    if (!bytes) {
        Log::Errorf("Audio: missing sound '{}'", path);
        return nullptr;
    }
    auto clip = FromBytes(std::move(*bytes), path);
    if (!clip) Log::Errorf("Audio: '{}' is not a WAV file", path);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromBytes(std::vector<unsigned char> bytes, std::string name) {
    float length = WaveLength(bytes);
    if (length < 0) return nullptr;
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->m_Name = std::move(name);
    clip->m_Bytes = std::move(bytes);
    clip->m_Length = length;
    return clip;
}

AudioClip::~AudioClip() {
#if KELVO_AUDIO_SDL
    if (m_Chunk) {
        // A chunk still sounding must be stopped before its samples go.
        if (g_Open)
            for (int ch = 0; ch < Mix_AllocateChannels(-1); ++ch)
                if (Mix_Playing(ch) && Mix_GetChunk(ch) == m_Chunk) Mix_HaltChannel(ch);
        Mix_FreeChunk(static_cast<Mix_Chunk*>(m_Chunk));
    }
#endif
}

// ---------------------------------------------------------------- device

#if KELVO_AUDIO_SDL

bool Audio::Open() {
    if (g_Open) return true;
    if (g_Failed) return false;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        g_Failed = true;
        Log::Warningf("Audio: no sound device ({}); the game runs on silently", SDL_GetError());
        return false;
    }
    g_SubsystemStarted = true;
    if (Mix_OpenAudio(SAMPLE_RATE, AUDIO_S16SYS, CHANNELS, 1024) != 0) {
        g_Failed = true;
        Log::Warningf("Audio: no sound device ({}); the game runs on silently", Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        g_SubsystemStarted = false;
        return false;
    }
    Mix_AllocateChannels(VOICES);
    g_Open = true;
    ++g_Device;
    return true;
}

void Audio::Close() {
    if (g_Open) {
        Mix_HaltChannel(-1);
        Mix_CloseAudio();
    }
    if (g_SubsystemStarted) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    g_Open = false;
    g_Failed = false;
    g_SubsystemStarted = false;
}

bool Audio::IsOpen() { return g_Open; }

bool Audio::PlayOneShot(const AudioClip& clip, float volume) {
    if (g_Listener) g_Listener(clip, volume);
    if (!Open()) return false;
    const AudioClip& c = clip;
    if (c.m_Chunk && c.m_ChunkDevice != g_Device) {
        Mix_FreeChunk(static_cast<Mix_Chunk*>(c.m_Chunk));
        c.m_Chunk = nullptr;
        c.m_DecodeFailed = false;
    }
    if (!c.m_Chunk && !c.m_DecodeFailed) {
        SDL_RWops* rw = SDL_RWFromConstMem(c.m_Bytes.data(), static_cast<int>(c.m_Bytes.size()));
        c.m_Chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
        c.m_ChunkDevice = g_Device;
        if (!c.m_Chunk) {
            // Once per clip: a broken file would otherwise log on every tap.
            c.m_DecodeFailed = true;
            Log::Errorf("Audio: cannot decode '{}': {}", c.m_Name, Mix_GetError());
        }
    }
    if (!c.m_Chunk) return false;
    int channel = Mix_PlayChannel(-1, static_cast<Mix_Chunk*>(c.m_Chunk), 0);
    if (channel < 0) {
        int oldest = Mix_GroupOldest(-1);
        if (oldest >= 0) Mix_HaltChannel(oldest);
        channel = Mix_PlayChannel(-1, static_cast<Mix_Chunk*>(c.m_Chunk), 0);
    }
    if (channel < 0) return false;
    Mix_Volume(channel, static_cast<int>(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME + 0.5f));
    return true;
}

int Audio::PlayingCount() { return g_Open ? Mix_Playing(-1) : 0; }

#else // built without SDL: always silent

bool Audio::Open() {
    static bool said = false;
    if (!said) Log::Warning("Audio: built without a sound backend; the game runs on silently");
    said = true;
    return false;
}
void Audio::Close() {}
bool Audio::IsOpen() { return false; }
bool Audio::PlayOneShot(const AudioClip& clip, float volume) {
    if (g_Listener) g_Listener(clip, volume);
    return Open();
}
int Audio::PlayingCount() { return 0; }

#endif

void Audio::SetPlayListener(PlayListener listener) { g_Listener = std::move(listener); }

// ---------------------------------------------------------------- source

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale) {
    if (!clip || mute || !enabled()) return;
    Audio::PlayOneShot(*clip, volume * volumeScale);
}

} // namespace engine
