/*
 * Start and the switch's change both go through OnSoundSwitch, so they share one guard against
 * restarting.
 */
#include "game/ui/MusicPlayer.h"

void MusicPlayer::Start() { OnSoundSwitch(audioStatus->Value()); }

void MusicPlayer::OnSoundSwitch(bool on) {
    if (!on) {
        audioSource->Stop();
        return;
    }
    // A repeated "on" leaves the playing clip where it is.
    if (audioSource->IsPlaying() && audioSource->Clip() == music.Get()) return;
    audioSource->SetClip(music);
    audioSource->SetLoop(true);
    audioSource->SetVolume(Loudness());
    audioSource->Play();
}

void MusicPlayer::SetPaused(bool paused) {
    _paused = paused;
    audioSource->SetVolume(Loudness());
}
