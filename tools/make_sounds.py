#!/usr/bin/env python3
"""Synthesises the game's sounds into content/sounds/.

    python3 tools/make_sounds.py            # writes every sound
    python3 tools/make_sounds.py --list     # names them

Every sound is made here from sine waves, noise and envelopes: nothing is recorded or sampled, so
the files carry no one else's rights (content/sounds/LICENSE.md). Mono, 44.1 kHz, 16-bit. The
output is committed; run this again only to change a sound. Noise uses a fixed seed, so a run
reproduces the same files.

Most sounds are WAV (the standard library writes them). The win jingle is Ogg Vorbis, so that the
game ships and tests both formats it reads; it is encoded through the system's libvorbisenc and
libogg (installed with SDL2_mixer) called with ctypes.
"""
import argparse
import ctypes
import ctypes.util
import math
import os
import random
import struct
import wave

RATE = 44100
PEAK = 0.7  # about -3 dBFS: headroom for a one-shot layered over another sound
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "sounds")


# ---------------------------------------------------------------- building blocks

def silence(seconds):
    return [0.0] * int(seconds * RATE)


def envelope(n, attack, release_shape):
    """Linear attack over `attack` seconds, then exp(-release_shape * t / length) decay."""
    a = max(1, int(attack * RATE))
    return [(i / a) if i < a else math.exp(-release_shape * (i - a) / max(1, n - a)) for i in range(n)]


def tone(seconds, freq_start, freq_end=None, harmonics=((1, 1.0),), attack=0.004, decay=4.0, sweep="exp"):
    """A (possibly gliding) tone with the given harmonics (multiple, weight) under an envelope."""
    freq_end = freq_start if freq_end is None else freq_end
    n = int(seconds * RATE)
    env = envelope(n, attack, decay)
    out, phase = [], 0.0
    for i in range(n):
        t = i / max(1, n - 1)
        f = freq_start * (freq_end / freq_start) ** t if sweep == "exp" else freq_start + (freq_end - freq_start) * t
        phase += 2 * math.pi * f / RATE
        out.append(env[i] * sum(w * math.sin(k * phase) for k, w in harmonics))
    return out


def noise(seconds, rng, decay=6.0, smooth=0.0, attack=0.001):
    """White noise through a one-pole low-pass (`smooth` 0..1, higher is darker)."""
    n = int(seconds * RATE)
    env = envelope(n, attack, decay)
    out, y = [], 0.0
    for i in range(n):
        y = smooth * y + (1 - smooth) * rng.uniform(-1, 1)
        out.append(env[i] * y)
    return out


def mix(*parts):
    """Sums (offset_seconds, samples, gain) parts into one buffer."""
    length = max(int(offset * RATE) + len(samples) for offset, samples, _ in parts)
    out = [0.0] * length
    for offset, samples, gain in parts:
        start = int(offset * RATE)
        for i, s in enumerate(samples):
            out[start + i] += gain * s
    return out


def normalise(samples):
    top = max(abs(s) for s in samples) or 1.0
    fade = int(0.003 * RATE)  # no click at the end
    out = [PEAK * s / top for s in samples]
    for i in range(min(fade, len(out))):
        out[-1 - i] *= i / fade
    return out


# ---------------------------------------------------------------- the sounds

BELL = ((1, 1.0), (2, 0.35), (3, 0.12))
SOFT = ((1, 1.0), (3, 0.18), (5, 0.06))  # a rounded, triangle-like timbre


def jump(rng):
    return mix((0, tone(0.22, 330, 820, ((1, 1.0), (2, 0.2)), attack=0.006, decay=3.5), 1.0))


def collect(rng):
    return mix((0, tone(0.09, 1318.5, harmonics=BELL, decay=3.0), 0.8),
               (0.07, tone(0.32, 1975.5, harmonics=BELL, decay=5.0), 1.0))


def hit(rng):
    return mix((0, tone(0.28, 150, 55, ((1, 1.0), (2, 0.25)), attack=0.002, decay=6.0), 1.0),
               (0, noise(0.12, rng, decay=9.0, smooth=0.85), 0.6))


def fail(rng):
    notes = [(0.0, 392.0, 0.22), (0.2, 329.6, 0.22), (0.4, 261.6, 0.5)]
    parts = [(start, tone(length, f, f * (0.97 if i == 2 else 1.0), SOFT, attack=0.01, decay=3.0), 1.0)
             for i, (start, f, length) in enumerate(notes)]
    return mix(*parts)


def win(rng):
    arpeggio = [523.25, 659.25, 783.99, 1046.5]
    parts = [(0.1 * i, tone(0.5, f, harmonics=BELL, decay=4.0), 0.8) for i, f in enumerate(arpeggio)]
    chord = [(0.42, tone(0.9, f, harmonics=SOFT, attack=0.02, decay=2.5), 0.45) for f in (523.25, 659.25, 783.99)]
    return mix(*parts, *chord)


def board_break(rng):
    parts = [(0, tone(0.25, 110, 45, attack=0.002, decay=5.0), 0.9),
             (0, noise(0.35, rng, decay=7.0, smooth=0.5), 0.7)]
    for _ in range(14):  # splinters: short bright cracks scattered over the first 0.4 s
        parts.append((rng.uniform(0.0, 0.4), noise(rng.uniform(0.02, 0.06), rng, decay=8.0, smooth=0.2),
                      rng.uniform(0.2, 0.5)))
    return mix(*parts)


def land(rng):
    """A soft thump of shoes on the road: low, short, a little grit."""
    return mix((0, tone(0.12, 140, 80, ((1, 1.0), (2, 0.3)), attack=0.002, decay=7.0), 1.0),
               (0, noise(0.07, rng, decay=10.0, smooth=0.7), 0.35))


def fall(rng):
    """The drop into a gap: a falling whistle over a rush of air."""
    return mix((0, tone(0.7, 900, 160, ((1, 1.0), (2, 0.15)), attack=0.02, decay=2.5), 0.7),
               (0, noise(0.7, rng, decay=2.0, smooth=0.93, attack=0.08), 0.8))


def swish(rng):
    """Through the hoop: a rising rush of air and a bright ping."""
    return mix((0, noise(0.3, rng, decay=4.0, smooth=0.8, attack=0.12), 0.8),
               (0.16, tone(0.35, 1567.98, harmonics=BELL, decay=5.0), 0.6))


def button(rng):
    return mix((0, tone(0.06, 1200, 900, ((1, 1.0), (2, 0.15)), attack=0.001, decay=7.0), 1.0))


SOUNDS = {
    "jump.wav": jump,
    "collect.wav": collect,
    "hit.wav": hit,
    "fail.wav": fail,
    "win.ogg": win,
    "board_break.wav": board_break,
    "button.wav": button,
    "land.wav": land,
    "fall.wav": fall,
    "swish.wav": swish,
}


# ---------------------------------------------------------------- writers

def write_wav(path, samples):
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(b"".join(struct.pack("<h", int(round(s * 32767))) for s in samples))


class OggPacket(ctypes.Structure):
    _fields_ = [("packet", ctypes.c_void_p), ("bytes", ctypes.c_long), ("b_o_s", ctypes.c_long),
                ("e_o_s", ctypes.c_long), ("granulepos", ctypes.c_int64), ("packetno", ctypes.c_int64)]


class OggPage(ctypes.Structure):
    _fields_ = [("header", ctypes.c_void_p), ("header_len", ctypes.c_long),
                ("body", ctypes.c_void_p), ("body_len", ctypes.c_long)]


def load(name, fallback):
    return ctypes.CDLL(ctypes.util.find_library(name) or fallback)


def write_ogg(path, samples, quality=0.5):
    vorbis, vorbisenc, ogg = load("vorbis", "libvorbis.so.0"), load("vorbisenc", "libvorbisenc.so.2"), load("ogg", "libogg.so.0")
    vorbis.vorbis_analysis_buffer.restype = ctypes.POINTER(ctypes.POINTER(ctypes.c_float))
    # The library's state structs are opaque here; generous buffers hold them.
    info, comment, dsp, block, stream = (ctypes.create_string_buffer(16384) for _ in range(5))
    vorbis.vorbis_info_init(info)
    if vorbisenc.vorbis_encode_init_vbr(info, ctypes.c_long(1), ctypes.c_long(RATE), ctypes.c_float(quality)) != 0:
        raise RuntimeError("libvorbisenc refused the settings")
    vorbis.vorbis_comment_init(comment)
    vorbis.vorbis_comment_add_tag(comment, b"ENCODER", b"tools/make_sounds.py")
    vorbis.vorbis_analysis_init(dsp, info)
    vorbis.vorbis_block_init(dsp, block)
    ogg.ogg_stream_init(stream, ctypes.c_int(20240611))

    page, packet = OggPage(), OggPacket()
    with open(path, "wb") as out:
        def write_pages(flush):
            step = ogg.ogg_stream_flush if flush else ogg.ogg_stream_pageout
            while step(stream, ctypes.byref(page)) != 0:
                out.write(ctypes.string_at(page.header, page.header_len))
                out.write(ctypes.string_at(page.body, page.body_len))

        headers = [OggPacket() for _ in range(3)]
        vorbis.vorbis_analysis_headerout(dsp, comment, *(ctypes.byref(h) for h in headers))
        for h in headers:
            ogg.ogg_stream_packetin(stream, ctypes.byref(h))
        write_pages(flush=True)  # the audio starts on a fresh page

        def encode_ready_blocks():
            while vorbis.vorbis_analysis_blockout(dsp, block) == 1:
                vorbis.vorbis_analysis(block, None)
                vorbis.vorbis_bitrate_addblock(block)
                while vorbis.vorbis_bitrate_flushpacket(dsp, ctypes.byref(packet)) == 1:
                    ogg.ogg_stream_packetin(stream, ctypes.byref(packet))
                    write_pages(flush=False)

        for start in range(0, len(samples), 1024):
            chunk = samples[start:start + 1024]
            buffer = vorbis.vorbis_analysis_buffer(dsp, ctypes.c_int(len(chunk)))
            for i, s in enumerate(chunk):
                buffer[0][i] = s
            vorbis.vorbis_analysis_wrote(dsp, ctypes.c_int(len(chunk)))
            encode_ready_blocks()
        vorbis.vorbis_analysis_wrote(dsp, ctypes.c_int(0))  # end of stream
        encode_ready_blocks()
        write_pages(flush=True)

    ogg.ogg_stream_clear(stream)
    vorbis.vorbis_block_clear(block)
    vorbis.vorbis_dsp_clear(dsp)
    vorbis.vorbis_comment_clear(comment)
    vorbis.vorbis_info_clear(info)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--list", action="store_true", help="print the sound names and stop")
    args = parser.parse_args()
    if args.list:
        print("\n".join(SOUNDS))
        return
    os.makedirs(OUT, exist_ok=True)
    for name, make in SOUNDS.items():
        samples = normalise(make(random.Random(name)))
        path = os.path.join(OUT, name)
        (write_ogg if name.endswith(".ogg") else write_wav)(path, samples)
        print(f"{os.path.relpath(path)}: {len(samples) / RATE:.2f} s")


if __name__ == "__main__":
    main()
