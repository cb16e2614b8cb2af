#!/usr/bin/env python3
"""Synthesises the game's music loop into content/music/loop.ogg.

    python3 tools/make_music.py             # writes the loop
    python3 tools/make_music.py --wav F     # also writes it as a WAV, to listen to it elsewhere

Eight bars at 120 beats a minute (16 s): a plucked bass, soft off-beat chords, a bell melody and a
light kit (kick, snare, hats), all from sine waves, seeded noise and envelopes; nothing is recorded
or sampled (content/music/LICENSE.md). Mono, 44.1 kHz, Ogg Vorbis through make_sounds.py's writer.

The loop is seamless: the file is exactly eight bars long and the tails of the notes that ring past
its end are folded back onto its start, so the game can play it with a channel loop and never
hear a seam or a click. It sits low under the sound effects (a peak of about -8 dBFS).
"""
import argparse
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_sounds import RATE, write_ogg, write_wav  # noqa: E402  (the one Vorbis writer)

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "music")
BPM = 120
BEAT = 60.0 / BPM
BARS = 8
LENGTH = int(round(BARS * 4 * BEAT * RATE))
PEAK = 0.4

# C G Am F | C G F G: one chord a bar, as MIDI note numbers of the triad.
PROGRESSION = [(60, 64, 67), (55, 59, 62), (57, 60, 64), (53, 57, 60),
               (60, 64, 67), (55, 59, 62), (53, 57, 60), (55, 59, 62)]
# The melody, in eighths: a MIDI note or None for a rest, one list per bar (C major pentatonic).
MELODY = [
    [76, None, 79, None, 76, 74, 72, None],
    [74, None, 71, None, 74, None, 79, None],
    [76, None, 72, None, 69, 72, 76, None],
    [77, None, 76, 74, 72, None, None, None],
    [76, None, 79, None, 81, 79, 76, None],
    [74, None, 79, None, 83, None, 81, 79],
    [77, None, 76, None, 74, 72, 74, None],
    [71, None, 74, None, 79, None, None, None],
]


def hz(note):
    return 440.0 * 2 ** ((note - 69) / 12)


class Track:
    """A circular buffer of the loop's length: whatever rings past the end lands on the start."""

    def __init__(self):
        self.samples = [0.0] * LENGTH

    def add(self, start_seconds, voice, gain):
        start = int(round(start_seconds * RATE))
        for i, s in enumerate(voice):
            self.samples[(start + i) % LENGTH] += gain * s


def pluck(freq, seconds, harmonics, decay, attack=0.004):
    """A note whose harmonics (multiple, weight) fade under an exponential decay."""
    n = int(seconds * RATE)
    a = max(1, int(attack * RATE))
    w = 2 * math.pi * freq / RATE
    out = []
    for i in range(n):
        env = (i / a) if i < a else math.exp(-decay * (i - a) / RATE)
        out.append(env * sum(weight * math.sin(k * w * i) for k, weight in harmonics))
    fade = min(n, int(0.01 * RATE))  # every note ends at rest: no click where it stops
    for i in range(fade):
        out[n - 1 - i] *= i / fade
    return out


def kick():
    n = int(0.18 * RATE)
    out, phase = [], 0.0
    for i in range(n):
        t = i / RATE
        phase += 2 * math.pi * (45 + 90 * math.exp(-t * 30)) / RATE
        out.append(math.exp(-t * 18) * math.sin(phase))
    return out


def noise_hit(rng, seconds, decay, bright):
    """Noise under a fast decay; `bright` near 1 keeps only the hiss (a crude high-pass)."""
    n = int(seconds * RATE)
    out, last = [], 0.0
    for i in range(n):
        x = rng.uniform(-1, 1)
        out.append(math.exp(-decay * i / RATE) * (x - bright * last))
        last = x
    return out


def snare(rng):
    body = pluck(185, 0.12, ((1, 1.0),), decay=30)
    hiss = noise_hit(rng, 0.16, 22, 0.6)
    return [b * 0.5 + h * 0.7 for b, h in zip(body + [0.0] * len(hiss), hiss)]


def compose():
    rng = random.Random("music")
    track = Track()
    bar = 4 * BEAT
    eighth = BEAT / 2
    bass_voice = ((1, 1.0), (2, 0.45), (3, 0.15))
    chord_voice = ((1, 1.0), (2, 0.2), (3, 0.1))
    bell = ((1, 1.0), (2, 0.3), (4, 0.08))
    k, s = kick(), snare(rng)
    hats = [noise_hit(rng, 0.05, 70, 0.95) for _ in range(4)]
    for b, chord in enumerate(PROGRESSION):
        at = b * bar
        root = chord[0] - 24
        for step, note in enumerate([root, root, root + 12, root, root, root + 7, root + 12, root + 7]):
            track.add(at + step * eighth, pluck(hz(note), 0.3, bass_voice, decay=9), 0.55)
        for beat in range(4):  # chords on the off-beats
            for note in chord:
                track.add(at + beat * BEAT + eighth, pluck(hz(note), 0.22, chord_voice, decay=14), 0.12)
        for step, note in enumerate(MELODY[b]):
            if note is not None:
                track.add(at + step * eighth, pluck(hz(note), 0.45, bell, decay=6), 0.22)
        for beat in range(4):
            track.add(at + beat * BEAT, k if beat % 2 == 0 else s, 0.7 if beat % 2 == 0 else 0.35)
        for step in range(8):
            track.add(at + step * eighth, hats[step % len(hats)], 0.12 if step % 2 else 0.07)
    top = max(abs(x) for x in track.samples) or 1.0
    return [PEAK * x / top for x in track.samples]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--wav", help="also write the loop as a WAV file here")
    args = parser.parse_args()
    samples = compose()
    os.makedirs(OUT, exist_ok=True)
    path = os.path.join(OUT, "loop.ogg")
    write_ogg(path, samples, quality=0.4)
    print(f"{os.path.relpath(path)}: {len(samples) / RATE:.2f} s")
    if args.wav:
        write_wav(args.wav, samples)


if __name__ == "__main__":
    main()
