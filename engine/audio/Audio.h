#pragma once
// Sound output through SDL2_mixer: opens SDL's audio device, plays clips for audio sources on the
// mixer's channels, mutes everything at once (the game going to the background), and records every
// start.
//
// Promises:
// - The device is whatever SDL_AUDIODRIVER picks; tests and CI use "dummy", which consumes sound at
//   real speed, so clips play and finish as on a phone. Without any device this is logged once and
//   every play is silent; the game runs the same and the record is kept the same.
// - Started(): each start of a clip (a source's own clip or a one-shot): the clip, the source, the
//   volume, and whether it loops; tests and the debug overlay read it. The last kKeep are kept.
// - A source's own clip and each one-shot take a free channel of kChannels; with none free the new
//   sound is dropped (logged once) and recorded with channel -1.
// Owns the mixer, which is process-wide: one Audio at a time per process (a second one stays
// silent and says so). Main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/System.h"

namespace Engine {

class AudioClip;

struct AudioStart {
    std::string clip;    // AudioClip::Name()
    std::string source;  // the name of the source's game object
    uint64_t sourceId;   // tells apart sources of the same name
    float volume;        // what plays: the source's volume times the scale, in [0, 1]
    float volumeScale;   // the one-shot's scale; 1 for the source's own clip
    bool oneShot;
    bool loop;
    int channel;  // -1 when nothing could play (no device, no samples, no free channel)
};

// One sound started by Start: the channel it took and which start on that channel it was.
struct AudioVoice {
    int channel = -1;
    uint64_t start = 0;
};

class Audio final : public System {
public:
    static constexpr int kChannels = 32;
    static constexpr size_t kKeep = 512;

    explicit Audio(Log& log);
    ~Audio() override;
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    bool IsOpen() const { return _open; }
    // Silences every sound, playing or to come, without stopping any; unmuting brings them back.
    void SetMuted(bool muted);
    bool IsMuted() const { return _muted; }

    // ---- for AudioSource
    uint64_t NewSourceId() { return ++_lastSourceId; }
    AudioVoice Start(const AudioClip& clip, float volume, float volumeScale, bool loop, bool oneShot, uint64_t sourceId,
                     const std::string& sourceName);
    bool IsPlaying(const AudioVoice& voice) const;
    void SetVolume(const AudioVoice& voice, float volume);
    void Halt(const AudioVoice& voice);
    // Halts every sound of the source: its own clip and its one-shots.
    void HaltSource(uint64_t sourceId);

    // ---- the record
    const std::vector<AudioStart>& Started() const { return _started; }
    // Every start since construction, including those no longer kept.
    long long StartedCount() const { return _startedCount; }
    void ClearStarted();

private:
    struct Channel {
        uint64_t start = 0;
        uint64_t source = 0;
    };
    bool Owns(const AudioVoice& voice) const;
    void Record(AudioStart start);

    Log& _log;
    bool _counted = false;
    bool _subsystem = false;
    bool _open = false;
    bool _muted = false;
    bool _busyReported = false;
    std::vector<Channel> _channels;
    uint64_t _lastStart = 0;
    uint64_t _lastSourceId = 0;
    std::vector<AudioStart> _started;  // room for kKeep from the start: recording allocates nothing
    long long _startedCount = 0;
};

}  // namespace Engine
