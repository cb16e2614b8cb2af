#!/usr/bin/env python3
"""Draws the interface's pictures into content/art/.

    python3 tools/make_sprites.py            # writes every picture
    python3 tools/make_sprites.py --list     # names them

Every picture is drawn here from circles, boxes and lines with soft (anti-aliased) edges: nothing
is traced or copied, so the files carry no one else's rights. RGBA PNG, written with the standard
library (zlib). The output is committed; run this again only to change a picture.

- ui/: the pause button (pause and play), the sound and haptics switches (on, off, pressed).
- hints/: the frames of the tutorial hints: a finger tapping, a ball being picked up.
- fade/: the mask of the camera fade (a soft radial gradient: the edges mask first).
"""
import argparse
import math
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "art")

WHITE = (1.0, 1.0, 1.0)
DARK = (0.118, 0.161, 0.231)      # slate, the HUD's panel colour
ORANGE = (1.0, 0.478, 0.102)      # the ball
RED = (0.88, 0.11, 0.28)
SEAM = (0.23, 0.11, 0.04)


# ---------------------------------------------------------------- canvas and shapes

class Canvas:
    def __init__(self, size):
        self.size = size
        self.px = [[0.0, 0.0, 0.0, 0.0] for _ in range(size * size)]

    def paint(self, coverage, colour, alpha=1.0):
        """Blends `colour` over the picture where coverage(x, y) > 0 (x, y in 0..1, y up)."""
        n = self.size
        for j in range(n):
            y = (j + 0.5) / n
            for i in range(n):
                c = coverage((i + 0.5) / n, y) * alpha
                if c <= 0:
                    continue
                p = self.px[j * n + i]
                a = c + p[3] * (1 - c)
                for k in range(3):
                    p[k] = (colour[k] * c + p[k] * p[3] * (1 - c)) / a if a > 0 else 0
                p[3] = a

    def png(self, path):
        n = self.size
        rows = []
        for j in reversed(range(n)):  # PNG rows run top to bottom
            row = bytearray([0])
            for i in range(n):
                p = self.px[j * n + i]
                row += bytes(int(round(max(0.0, min(1.0, v)) * 255)) for v in p)
            rows.append(bytes(row))
        raw = b"".join(rows)

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

        header = struct.pack(">IIBBBBB", n, n, 8, 6, 0, 0, 0)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) +
                    chunk(b"IEND", b""))


def soft(distance, edge):
    """Coverage of a shape whose signed distance (negative inside) is `distance`."""
    return max(0.0, min(1.0, 0.5 - distance / edge))


def circle(cx, cy, r, edge=0.012):
    return lambda x, y: soft(math.hypot(x - cx, y - cy) - r, edge)


def ring(cx, cy, r, width, edge=0.012):
    return lambda x, y: soft(abs(math.hypot(x - cx, y - cy) - r) - width / 2, edge)


def box(x0, y0, x1, y1, radius=0.0, edge=0.012):
    cx, cy, hx, hy = (x0 + x1) / 2, (y0 + y1) / 2, (x1 - x0) / 2 - radius, (y1 - y0) / 2 - radius

    def cover(x, y):
        dx, dy = abs(x - cx) - hx, abs(y - cy) - hy
        outside = math.hypot(max(dx, 0), max(dy, 0))
        return soft(outside + min(max(dx, dy), 0) - radius, edge)
    return cover


def segment(ax, ay, bx, by, width, edge=0.012):
    def cover(x, y):
        vx, vy, wx, wy = bx - ax, by - ay, x - ax, y - ay
        t = max(0.0, min(1.0, (wx * vx + wy * vy) / (vx * vx + vy * vy)))
        return soft(math.hypot(wx - t * vx, wy - t * vy) - width / 2, edge)
    return cover


def polygon(points, edge=0.012):
    """A convex polygon, counter-clockwise."""
    def cover(x, y):
        d = -1e9
        for (ax, ay), (bx, by) in zip(points, points[1:] + points[:1]):
            ex, ey = bx - ax, by - ay
            length = math.hypot(ex, ey)
            d = max(d, ((x - ax) * ey - (y - ay) * ex) / length)
        return soft(d, edge)
    return cover


# ---------------------------------------------------------------- the pictures

def round_button(icon, background=DARK, alpha=0.8):
    c = Canvas(128)
    c.paint(circle(0.5, 0.5, 0.46), background, alpha)
    icon(c)
    return c


def pause_icon(c):
    c.paint(box(0.34, 0.30, 0.45, 0.70, 0.03), WHITE)
    c.paint(box(0.55, 0.30, 0.66, 0.70, 0.03), WHITE)


def play_icon(c):
    c.paint(polygon([(0.38, 0.28), (0.72, 0.5), (0.38, 0.72)]), WHITE)


def speaker(c):
    c.paint(box(0.22, 0.41, 0.34, 0.59, 0.02), WHITE)
    c.paint(polygon([(0.30, 0.41), (0.50, 0.25), (0.50, 0.75), (0.30, 0.59)]), WHITE)


def sound_on(c):
    speaker(c)
    for r in (0.12, 0.22):
        arc = ring(0.50, 0.5, r, 0.05)
        c.paint(lambda x, y, arc=arc: arc(x, y) if x > 0.55 and abs(y - 0.5) < (x - 0.5) * 1.4 else 0, WHITE)


def struck(c):
    c.paint(segment(0.24, 0.24, 0.76, 0.76, 0.075), RED)


def phone(c):
    c.paint(box(0.38, 0.24, 0.62, 0.76, 0.05), WHITE)
    c.paint(box(0.42, 0.32, 0.58, 0.68, 0.015), DARK)


def vibration_on(c):
    phone(c)
    for side in (-1, 1):
        for k, (x, h) in enumerate(((0.70, 0.16), (0.79, 0.10))):
            xx = 0.5 + side * (x - 0.5)
            c.paint(segment(xx, 0.5 - h, xx, 0.5 + h, 0.045), WHITE)


def make_ui():
    return {
        "ui/pause_up": round_button(pause_icon),
        "ui/pause_down": round_button(play_icon),
        "ui/sound_on": round_button(sound_on),
        "ui/sound_off": round_button(lambda c: (speaker(c), struck(c))),
        "ui/vibration_on": round_button(vibration_on),
        "ui/vibration_off": round_button(lambda c: (phone(c), struck(c))),
        "ui/switch_pressed": round_button(lambda c: None, background=(0.45, 0.55, 0.7), alpha=0.9),
    }


def finger(c, press):
    """A fingertip from below, pressing down by `press` (0 up, 1 down), with its ripple."""
    y = 0.62 - 0.08 * press
    if press > 0.5:
        c.paint(ring(0.5, 0.46, 0.10 + 0.18 * (press - 0.5), 0.03), WHITE, 1.5 - press)
    c.paint(box(0.40, y - 0.44, 0.60, y, 0.10), WHITE)
    c.paint(box(0.445, y - 0.11, 0.555, y - 0.02, 0.04), (0.85, 0.88, 0.93))  # the nail


def ball(c, x, y, r=0.11):
    c.paint(circle(x, y, r), ORANGE)
    c.paint(segment(x - r, y, x + r, y, 0.018), SEAM)
    c.paint(segment(x, y - r, x, y + r, 0.018), SEAM)


def runner(c, x):
    c.paint(circle(x, 0.52, 0.07), WHITE)                       # head
    c.paint(box(x - 0.06, 0.22, x + 0.06, 0.44, 0.05), WHITE)  # body


def hint_canvas():
    """A hint frame: a dark disc behind the drawing, so it reads over a bright track."""
    c = Canvas(320)
    c.paint(circle(0.5, 0.5, 0.48), DARK, 0.55)
    return c


def make_hints():
    pictures = {}
    for i, press in enumerate((0.0, 0.35, 1.0, 0.75)):
        c = hint_canvas()
        finger(c, press)
        pictures[f"hints/tap_{i + 1}"] = c
    # The runner comes to a ball, the ball jumps onto its back, and the count goes up.
    for i, (rx, bx, by) in enumerate(((0.28, 0.68, 0.32), (0.42, 0.68, 0.32), (0.56, 0.60, 0.58), (0.56, 0.56, 0.72))):
        c = hint_canvas()
        c.paint(box(0.12, 0.16, 0.88, 0.20, 0.02), WHITE, 0.6)     # the track
        runner(c, rx)
        ball(c, bx, by)
        pictures[f"hints/ball_{i + 1}"] = c
    return pictures


def make_fade():
    c = Canvas(128)
    # Grey from the centre (0: masked last) to the corners (1: masked first).
    c.paint(lambda x, y: 1.0, (0, 0, 0))
    for p, j in zip(c.px, range(len(c.px))):
        x, y = (j % 128 + 0.5) / 128, (j // 128 + 0.5) / 128
        v = min(1.0, math.hypot(x - 0.5, y - 0.5) / 0.7072)
        p[0] = p[1] = p[2] = v
        p[3] = 1.0
    return {"fade/radial_mask": c}


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--list", action="store_true", help="name the pictures and stop")
    args = parser.parse_args()
    pictures = {**make_ui(), **make_hints(), **make_fade()}
    for name, canvas in pictures.items():
        if args.list:
            print(name)
            continue
        canvas.png(os.path.join(OUT, name + ".png"))
        print("wrote", name + ".png")


if __name__ == "__main__":
    main()
