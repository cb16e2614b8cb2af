#include "engine/audio/Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <atomic>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string_view>

#if defined(__linux__)
#include <dlfcn.h>
#endif

#include "engine/audio/AudioClip.h"

namespace Engine {

namespace {

std::atomic<int> openInstances{0};  // the mixer is one per process

// Maps 0 to 1 onto the mixer's whole steps, 0 to MIX_MAX_VOLUME (128), rounding to the nearest:
// 0.3 gives 38.4 and so 38. Callers clamp with UnitVolume first.
int MixerVolume(float volume) { return static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)); }

// NaN and negatives read as silence, anything above 1 as full volume.
float UnitVolume(float volume) { return volume > 0 ? std::min(volume, 1.0f) : 0.0f; }

// Without a sound card, ALSA reports each step of SDL's failed device search on stderr ("ALSA lib
// confmisc.c:855:(parse_card) cannot find card '0'" and seven more), just before our warning
// says it in one line; they go to the debug log instead, during the search only. The library is
// the one SDL loaded, looked up rather than linked: builds without ALSA need nothing.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err, const char* format, ...);
using AlsaSetErrorHandler = int (*)(AlsaErrorHandler);

Log* alsaLog = nullptr;  // the log of the device search under way

void AlsaToLog(const char* file, int line, const char* function, int err, const char* format, ...) {
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (alsaLog)
        alsaLog->Debug("audio: ALSA lib {}:{}:({}) {}{}{}", file, line, function, text, err ? ": " : "",
                       err ? std::strerror(err < 0 ? -err : err) : "");
}

// Sends ALSA's messages to `log` until RestoreAlsaMessages; null when SDL has not loaded ALSA.
AlsaSetErrorHandler AlsaMessagesToLog(Log& log) {
#if defined(__linux__)
    void* library = dlopen("libasound.so.2", RTLD_NOW | RTLD_NOLOAD);
    if (!library) return nullptr;
    auto set = reinterpret_cast<AlsaSetErrorHandler>(dlsym(library, "snd_lib_error_set_handler"));
    dlclose(library);  // SDL keeps it loaded
    if (set) {
        alsaLog = &log;
        set(AlsaToLog);
    }
    return set;
#else
    (void)log;
    return nullptr;
#endif
}

void RestoreAlsaMessages(AlsaSetErrorHandler set) {
    if (!set) return;
    set(nullptr);  // ALSA's own handler again
    alsaLog = nullptr;
}

}  // namespace

Audio::Audio(Log& log) : _log(log) {
    _started.reserve(kKeep);
    if (openInstances.fetch_add(1) > 0) {
        --openInstances;
        _log.Warning("audio: another Audio already owns the mixer in this process; this one stays silent");
        return;
    }
    _counted = true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        _log.Warning("audio: no audio driver ({}); the game runs silently", SDL_GetError());
        return;
    }
    _subsystem = true;
    // Nobody hears the dummy driver (headless runs and tests), and SDL waits two buffers for it
    // to drain when it closes: a short buffer makes that wait short.
    const char* driver = SDL_GetCurrentAudioDriver();
    bool heard = !driver || std::string_view(driver) != "dummy";
    AlsaSetErrorHandler alsa = AlsaMessagesToLog(_log);
    int opened = Mix_OpenAudioDevice(44100, MIX_DEFAULT_FORMAT, 2, heard ? 1024 : 128, nullptr,
                                     SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    RestoreAlsaMessages(alsa);
    if (opened != 0) {
        _log.Warning("audio: no output device ({}); the game runs silently", Mix_GetError());
        return;
    }
    _open = true;
    Mix_AllocateChannels(kChannels);
    Mix_MasterVolume(MIX_MAX_VOLUME);
    _channels.assign(kChannels, {});
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    _log.Info("audio: {} Hz, {} output channels on the \"{}\" driver", frequency, channels,
              SDL_GetCurrentAudioDriver());
}

Audio::~Audio() {
    if (_open) {
        Mix_HaltChannel(-1);
        Mix_CloseAudio();
    }
    if (_subsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (_counted) --openInstances;
}

void Audio::SetMuted(bool muted) {
    _muted = muted;
    if (_open) Mix_MasterVolume(muted ? 0 : MIX_MAX_VOLUME);
}

AudioVoice Audio::Start(const AudioClip& clip, float volume, float volumeScale, bool loop, bool oneShot,
                        uint64_t sourceId, const std::string& sourceName) {
    // Clamped before and after scaling: a volume of 3 at scale 0.5 plays at 0.5, not 1, and 0.8 at
    // scale 2 plays at 1.
    float played = UnitVolume(UnitVolume(volume) * volumeScale);
    AudioVoice voice;
    if (_open && clip.HasSamples()) {
        int channel = Mix_GroupAvailable(-1);
        if (channel >= 0) {
            Mix_Volume(channel, MixerVolume(played));  // before it starts: no blip at the old volume
            if (Mix_PlayChannel(channel, clip.Samples(), loop ? -1 : 0) == channel) {
                // Start numbers begin at 1 and are never reused, so 0 marks a channel that has not
                // been used.
                voice = {channel, ++_lastStart};
                _channels[static_cast<size_t>(channel)] = {voice.start, sourceId};
            }
        } else if (!_busyReported) {
            _busyReported = true;
            _log.Warning("audio: all {} channels are playing; \"{}\" was dropped", kChannels, clip.Name());
        }
    }
    Record({clip.Name(), sourceName, sourceId, played, oneShot ? volumeScale : 1.0f, oneShot, loop, voice.channel});
    return voice;
}

// Channels are reused, so the number alone doesn't identify a sound. A voice {3, 7} stops matching
// once start 8 takes channel 3, and its old holder can no longer halt or change the new sound.
bool Audio::Owns(const AudioVoice& voice) const {
    return _open && voice.channel >= 0 && voice.channel < kChannels &&
           _channels[static_cast<size_t>(voice.channel)].start == voice.start;
}

bool Audio::IsPlaying(const AudioVoice& voice) const { return Owns(voice) && Mix_Playing(voice.channel); }

void Audio::SetVolume(const AudioVoice& voice, float volume) {
    if (Owns(voice)) Mix_Volume(voice.channel, MixerVolume(UnitVolume(volume)));
}

void Audio::Halt(const AudioVoice& voice) {
    if (Owns(voice)) Mix_HaltChannel(voice.channel);
}

void Audio::HaltSource(uint64_t sourceId) {
    if (!_open) return;
    // A slot keeps its source after the sound ends, so Mix_Playing tells live sounds from finished
    // ones.
    for (int channel = 0; channel < kChannels; ++channel)
        if (_channels[static_cast<size_t>(channel)].source == sourceId && Mix_Playing(channel))
            Mix_HaltChannel(channel);
}

void Audio::ClearStarted() {
    _started.clear();
    _startedCount = 0;
}

void Audio::Record(AudioStart start) {
    // Full, the oldest goes first: moving the rest down costs less than a deque's block churn.
    if (_started.size() == kKeep) _started.erase(_started.begin());
    _started.push_back(std::move(start));
    ++_startedCount;
}

}  // namespace Engine
