#!/usr/bin/env python3
"""Builds the level templates of content/levels/ from the short descriptions at the end of this file.

    python3 tools/make_levels.py            # checks every level, writes them and the level list
    python3 tools/make_levels.py --check    # checks and prints the table, writes nothing
    python3 tools/make_levels.py --level 4  # writes one level (the level list is written too)

A level is a turtle walk (straights, turns, climbs and gaps), then balls, obstacles and hints placed
by distance along the track in metres. The script lays the Bezier segments out (anchor, control,
control, anchor, ...; arcs of at most 45 degrees per segment), measures the curve, and places every
object on it, turned to the direction of travel. It then plays each level with a reference player
(the tuning below, one jump per hazard or raised line) and refuses a level that the reference player
cannot win or in which it misses a ball: every shipped level is winnable with all its balls.

Writes content/levels/level_NN.json, content/templates/player.json (the character, which every
level places) and content/assets/level_list.json (the level list, the tutorial list and each
level's requested ball count). The output is committed, so building the game
needs no Python. Standard library only. See docs/levels.md.
"""
import argparse
import bisect
import json
import math
import os
import sys
from random import Random

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
CONTENT = os.path.join(ROOT, "content")

# ---------------------------------------------------------------- tuning
# The character's jump comes from content/assets/player.json, so the checks use what the game uses.
GRAVITY = 9.81          # the physics default, metres per second squared
SPEED = 7.0             # PlayerController.Speed, metres per second along the track
ROAD_WIDTH = 3.0
CAPSULE_RADIUS = 0.35   # the character's solid capsule, on "hips"
CAPSULE_HEIGHT = 1.6    # end to end; its bottom rests on the road
BALL_RADIUS = 0.42      # the ball's trigger sphere
BALL_GROUND = 0.8       # centre height of a ball that the run picks up
BALL_RAISED = 2.7       # centre height of a ball that only a jump reaches
BAR_THICKNESS = 0.3
BAR_HEIGHT = 0.55       # centre height of a low bar: its top is at 0.7
GAP_CLEARANCE = 0.5     # the gap volume's top, below the road
MIN_GAP = 3.0           # a shorter gap would catch a missed jump on its far edge instead of its volume
HAZARD_SPACING = 12.0   # from one hazard to the next: a jump, a landing and a moment to look
GOAL_RUNOUT = 16.0      # the last straight holds the goal; nothing else in it
SLIDE_TIME = 0.35       # a slider's move in or out (ObstacleHorizontalAnimator.AnimationLength)
SPINNER_REACH = ROAD_WIDTH / 2 + 0.3  # half a spinner's arm
RING_REACH = 6.0        # the ring's trigger, along the road: from 0.4 m before the ring to 3 m past the end
RING_DEPTH = 8.0        # and below the road, for a runner that falls off its end
RISE_TIME = 0.4         # a riser's move up or down (ObstacleVerticalAnimator.AnimationLength)
INTRODUCTION = 3.5      # from the start of gameplay until CameraAnimations lets the run go
RELEASE_FRAME = 2 + round(INTRODUCTION * 60)  # the frame a run started by --level lets the runner go
MAX_SLOPE = 0.4         # rise per metre; the body cannot slide (x and z frozen), so this is for the eye
REACH_MARGIN = 0.08     # the reference player must overlap a ball by this much to count it
STACK_ORIGIN = (0, 1.45, 0.15)  # the nearest row of the first layer of carried balls, over the head (hips space)
STACK_ROWS = 3          # rows run ahead, away from the track camera: none comes between it and the head
STACK_SCALE = 0.75      # carried balls a little smaller: a long run's stack stays a block, not a tower
BALL_KNOCK_OFF = (6.0, 5.0, 4.5)  # a knocked-off ball's launch: out to its side, up, and less ahead than the run


def read_player_tuning():
    with open(os.path.join(CONTENT, "assets", "player.json")) as f:
        assets = {a["id"]: a for a in json.load(f)["assets"]}
    return assets["forceDirection"]["Value"][1], assets["totalJumpCount"]["Value"]


JUMP_SPEED, JUMP_COUNT = read_player_tuning()
JUMP_HEIGHT = JUMP_SPEED ** 2 / (2 * GRAVITY)   # h = v^2 / 2g
AIR_TIME = 2 * JUMP_SPEED / GRAVITY             # t = 2v / g
AIR_DISTANCE = SPEED * AIR_TIME
# The highest the character's top can get above the road: every allowed jump stacked at once.
HIGHEST_REACH = (JUMP_COUNT * JUMP_SPEED) ** 2 / (2 * GRAVITY) + CAPSULE_HEIGHT


# Animator states: the runner's (content/assets/character.json, entered on the lower-case trigger)
# and the camera rig's (content/assets/camera.json). The first of each is where a level starts.
BODY_STATES = ["Idle", "Run", "Jump", "Fall", "Dunk"]
CAMERA_SHOTS = ["Start", "Intro", "Track", "End"]


# ---------------------------------------------------------------- vectors
def add(a, b): return (a[0] + b[0], a[1] + b[1], a[2] + b[2])
def sub(a, b): return (a[0] - b[0], a[1] - b[1], a[2] - b[2])
def mul(a, s): return (a[0] * s, a[1] * s, a[2] * s)
def length(a): return math.sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2])


def heading(yaw):
    """Unit vector along the ground at `yaw` degrees (0 is +z, 90 is +x: right turns are positive)."""
    r = math.radians(yaw)
    return (math.sin(r), 0.0, math.cos(r))


def right_of(yaw):
    r = math.radians(yaw)
    return (math.cos(r), 0.0, -math.sin(r))


def bezier(p, t):
    u = 1 - t
    return add(add(mul(p[0], u * u * u), mul(p[1], 3 * u * u * t)), add(mul(p[2], 3 * u * t * t), mul(p[3], t * t * t)))


def bezier_velocity(p, t):
    u = 1 - t
    return add(add(mul(sub(p[1], p[0]), 3 * u * u), mul(sub(p[2], p[1]), 6 * u * t)), mul(sub(p[3], p[2]), 3 * t * t))


# ---------------------------------------------------------------- the track description
class Piece:
    """A stretch of track: `turn` degrees (right positive) over `length` metres, climbing `climb`."""

    def __init__(self, length, turn=0.0, climb=0.0, gap=False):
        self.length, self.turn, self.climb, self.gap = length, turn, climb, gap


def straight(length, climb=0.0):
    return Piece(length, 0.0, climb)


def turn(degrees, radius, climb=0.0):
    return Piece(abs(math.radians(degrees)) * radius, degrees, climb)


def gap(length):
    return Piece(length, gap=True)


MAX_STRAIGHT = 12.0  # metres per segment
MAX_ARC = 45.0       # degrees per segment


def lay_out(pieces):
    """Segments [(p0, p1, p2, p3), enabled] from the pieces, starting at the origin heading +z.

    Every anchor's tangent is level and along the heading; a climb follows a smoothstep over its
    piece, whose slope the controls carry so that neighbouring segments meet without a kink."""
    segments, pieces_at = [], []
    pos, yaw = (0.0, 0.0, 0.0), 0.0
    for piece in pieces:
        if piece.gap and (piece.turn or piece.climb):
            raise ValueError("a gap is straight and level")
        parts = max(1, math.ceil(abs(piece.turn) / MAX_ARC - 1e-9), math.ceil(piece.length / MAX_STRAIGHT - 1e-9))
        start_y = pos[1]

        def height(u):
            return start_y + piece.climb * (3 * u * u - 2 * u * u * u)

        def slope(u):  # metres up per metre along
            return piece.climb * 6 * u * (1 - u) / piece.length

        pieces_at.append(len(segments))
        for k in range(parts):
            u0, u1 = k / parts, (k + 1) / parts
            part_turn = piece.turn / parts
            part_length = piece.length / parts
            yaw1 = yaw + part_turn
            if part_turn == 0:
                end = add(pos, mul(heading(yaw), part_length))
                hand = part_length / 3
            else:
                radius = part_length / abs(math.radians(part_turn))
                side = 1 if part_turn > 0 else -1
                centre = add(pos, mul(right_of(yaw), side * radius))
                end = sub(centre, mul(right_of(yaw1), side * radius))
                hand = 4 / 3 * math.tan(abs(math.radians(part_turn)) / 4) * radius
            p0 = (pos[0], height(u0), pos[2])
            p3 = (end[0], height(u1), end[2])
            p1 = add(p0, add(mul(heading(yaw), hand), (0, slope(u0) * hand, 0)))
            p2 = sub(p3, add(mul(heading(yaw1), hand), (0, slope(u1) * hand, 0)))
            segments.append(((p0, p1, p2, p3), not piece.gap))
            pos, yaw = p3, yaw1
    return segments, pieces_at


class Curve:
    """The laid-out track measured by arc length, as the follower walks it."""

    SAMPLES = 256  # per segment

    def __init__(self, segments):
        self.segments = segments
        self.table = []  # (distance, segment, t)
        travelled, previous = 0.0, None
        for i, (p, _) in enumerate(segments):
            for j in range(self.SAMPLES + (1 if i == len(segments) - 1 else 0)):
                t = j / self.SAMPLES
                point = bezier(p, t)
                if previous is not None:
                    travelled += length(sub(point, previous))
                self.table.append((travelled, i, t))
                previous = point
        self.length = travelled
        self.segment_starts = [next(d for d, s, _ in self.table if s == i) for i in range(len(segments))]

    def at(self, s):
        """(segment, t) at distance `s`, clamped to the track."""
        s = min(max(s, 0.0), self.length)
        lo, hi = 0, len(self.table) - 1
        while hi - lo > 1:
            mid = (lo + hi) // 2
            if self.table[mid][0] <= s:
                lo = mid
            else:
                hi = mid
        d0, i0, t0 = self.table[lo]
        d1, i1, t1 = self.table[hi]
        if i1 != i0:
            t1, i1 = 1.0, i0
        f = 0 if d1 == d0 else (s - d0) / (d1 - d0)
        return i0, t0 + (t1 - t0) * f

    def point(self, s):
        i, t = self.at(s)
        return bezier(self.segments[i][0], t)

    def yaw(self, s):
        i, t = self.at(s)
        v = bezier_velocity(self.segments[i][0], t)
        return math.degrees(math.atan2(v[0], v[2]))

    def place(self, s, across=0.0, up=0.0):
        """World point `across` metres right of the track and `up` above the road at `s`."""
        return add(add(self.point(s), mul(right_of(self.yaw(s)), across)), (0, up, 0))

    def on_road(self, s):
        i, _ = self.at(s)
        return self.segments[i][1]

    def gaps(self):
        """(start, end) distances of every run of disabled segments."""
        runs, start = [], None
        for i, (_, enabled) in enumerate(self.segments):
            begin = self.segment_starts[i]
            if not enabled and start is None:
                start = begin
            if enabled and start is not None:
                runs.append((start, begin))
                start = None
        if start is not None:
            runs.append((start, self.length))
        return runs


# ---------------------------------------------------------------- balls, obstacles, hints
class P:
    """A place given by piece: `metres` into piece `piece` (1 is the first) of the track description.
    Anything placed this way moves with its piece when the pieces before it change."""

    def __init__(self, piece, metres=0.0):
        self.piece, self.metres = piece, metres


def line(start, count, spacing=1.5, up=BALL_GROUND, across=0.0):
    """`count` balls along the track from `start`."""
    return lambda level: [(level.at(start) + k * spacing, across, up) for k in range(count)]


def raised(start, count, spacing=1.4):
    """A line above the run, reached by one jump that peaks over its middle."""
    return line(start, count, spacing, BALL_RAISED)


def zigzag(start, count, spacing=1.5, width=0.35):
    return lambda level: [(level.at(start) + k * spacing, width * (1 if k % 2 else -1), BALL_GROUND)
                          for k in range(count)]


def arc(centre, count=5, span=7.0):
    """Balls on the path of a jump whose top is over `centre` (a bar): one jump takes them all."""
    def place(level):
        half, middle, out = AIR_DISTANCE / 2, level.at(centre), []
        for k in range(count):
            d = span * (k / (count - 1) - 0.5)
            out.append((middle + d, 0.0, BALL_GROUND + JUMP_HEIGHT * (1 - (d / half) ** 2)))
        return out
    return place


def gap_arc(number, count=5, span=8.0):
    """An arc over the level's gap `number` (1 is the first gap), centred on it."""
    def place(level):
        start, end = level.curve.gaps()[number - 1]
        return arc((start + end) / 2, count, span)(level)
    return place


class Obstacle:
    def __init__(self, kind, at, **settings):
        self.kind, self.at, self.settings = kind, at, settings

    def top(self):
        """The highest point a jump has to clear, above the road."""
        if self.kind == "riser":
            return self.settings.get("high", 1.2) + BAR_THICKNESS / 2
        return self.settings.get("height", BAR_HEIGHT) + BAR_THICKNESS / 2


def bar(at, height=BAR_HEIGHT):
    """A static bar across the road."""
    return Obstacle("bar", at, height=height)


def slider(at, height=BAR_HEIGHT, interval=1.0):
    """A bar that slides across the road and out to the left, and back."""
    return Obstacle("slider", at, height=height, interval=interval)


def riser(at, low=0.45, high=1.2, interval=0.8):
    """A bar that rises and falls between two heights (both low enough to jump)."""
    return Obstacle("riser", at, low=low, high=high, interval=interval)


def spinner(at, speed=120, height=BAR_HEIGHT):
    """An arm that sweeps round over the road."""
    return Obstacle("spinner", at, speed=speed, height=height)


class Level:
    def __init__(self, number, track, balls, obstacles=(), hints=(), tutorial=False, share=0.8,
                 road=("#1E3A8A", "#2A4AA0"), title=""):
        self.number, self.pieces, self.tutorial, self.share, self.road, self.title = number, track, tutorial, share, road, title
        self.obstacles = list(obstacles)
        self.hints = list(hints)
        self.segments, self.pieces_at = lay_out(track)
        self.curve = Curve(self.segments)
        for o in self.obstacles:
            o.at = self.at(o.at)
        self.hints = [(self.at(where), words) for where, words in self.hints]
        self.balls = sorted(b for group in balls for b in group(self))

    def at(self, where):
        """Metres from the start of the track, for a distance or a P."""
        if isinstance(where, P):
            return self.curve.segment_starts[self.pieces_at[where.piece - 1]] + where.metres
        return where

    @property
    def name(self):
        return "Level_%02d" % self.number

    @property
    def file(self):
        return "level_%02d.json" % self.number

    def requested(self):
        """The board breaks at this count: most of the balls."""
        return max(1, int(round(self.share * len(self.balls))))

    def goal_start(self):
        return self.curve.length - GOAL_RUNOUT


# ---------------------------------------------------------------- the reference player
class Jumper:
    """Runs a level as the game does (speed along the track, one jump = a velocity change, gravity)
    and as a good player would: one jump for each hazard and raised line, timed from the tuning."""

    STEP = 0.02  # the physics step: contacts are found only there

    def __init__(self, level):
        self.level = level
        self.jumps = self.plan()

    def plan(self):
        curve = self.level.curve
        half = AIR_DISTANCE / 2
        jumps = []
        for o in self.level.obstacles:
            jumps.append(o.at - half)          # the peak over the bar
        for start, end in curve.gaps():
            jumps.append((start + end) / 2 - half)  # the peak over the middle: as much room on both sides
        for group in raised_groups(self.level.balls):
            middle = (group[0] + group[-1]) / 2
            jumps.append(middle - half)
        for centre in arc_centres(self.level.balls):
            jumps.append(centre - half)
        return sorted(set(round(j, 3) for j in jumps))

    def run(self):
        """(won, collected ball indices, why it failed)."""
        curve, balls = self.level.curve, self.level.balls
        s, bottom, vy = 0.0, 0.0, 0.0
        jumps = list(self.jumps)
        collected = set()
        grounded = True
        goal = self.level.goal_start()
        while s < curve.length:
            if jumps and s >= jumps[0]:
                jumps.pop(0)
                if grounded:
                    vy += JUMP_SPEED
                    grounded = False
            s += SPEED * self.STEP
            vy -= GRAVITY * self.STEP
            bottom += vy * self.STEP
            if curve.on_road(s) and bottom <= 0 and bottom > -0.3:
                bottom, vy, grounded = 0.0, 0.0, True
            if bottom < -GAP_CLEARANCE:
                return False, collected, "fell into the gap at %.1f m" % s
            for o in self.level.obstacles:
                if abs(s - o.at) < BAR_THICKNESS / 2 + CAPSULE_RADIUS and bottom < o.top():
                    return False, collected, "hit the %s at %.1f m" % (o.kind, o.at)
            for i, (bs, across, up) in enumerate(balls):
                if i not in collected and touches(s, bottom, bs, across, up):
                    collected.add(i)
            if s >= goal:
                return True, collected, ""
        return False, collected, "never reached the goal"


class RandomTapper:
    """A player who taps without looking, as tests/e2e/RandomTapTest.cpp plays: groups of one, two or
    three taps (60, 28 and 12 in a hundred) 0.08 to 0.3 s apart, the groups 0.3 to 2.6 s apart. Runs
    a level as the game does: taps only once the introduction is over, every allowed jump in the air,
    a bar hit costs the last ball (the run, with none), a fall into a gap ends it, the ring wins it.
    Moving obstacles move on the level's clock: a slider is across the road while closed, a riser's
    height follows its tweens, and a spinner's arm always crosses the middle of the road."""

    STEP = 0.02
    RUNS = 500

    def __init__(self, level):
        self.level = level
        self.ring = level.curve.length - 2.5 - 0.4 - CAPSULE_RADIUS  # where the capsule meets the ring

    @staticmethod
    def taps(random, until):
        out, t = [], 0.5
        while t < until:
            for _ in range(random.choices((1, 2, 3), (60, 28, 12))[0]):
                out.append(t)
                t += random.uniform(0.08, 0.3)
            t += random.uniform(0.3, 2.6)
        return out

    @staticmethod
    def cycle_position(t, move, interval, start_open):
        """0 at the resting end a slider opens to (or a riser's low), 1 at the other, for an obstacle
        that moves over `move` seconds and rests `interval` seconds at each end, starting with a move
        away from where it begins."""
        period = 2 * (move + interval)
        u = t % period
        there = min(u / move, 1.0) if u < move + interval else max(1.0 - (u - move - interval) / move, 0.0)
        return 1.0 - there if start_open else there

    def top(self, o, t, s):
        """The height a jump must clear at obstacle `o` at time `t` for a runner at `s`, or None when
        nothing is across."""
        if o.kind == "spinner":  # the arm starts across the road and turns about the middle of it
            d = s - o.at
            angle = math.radians(90 + o.settings["speed"] * t)
            return o.top() if abs(d * math.sin(angle)) < BAR_THICKNESS / 2 + CAPSULE_RADIUS else None
        if abs(s - o.at) >= BAR_THICKNESS / 2 + CAPSULE_RADIUS:
            return None
        if o.kind == "slider":
            closed = self.cycle_position(t, SLIDE_TIME, o.settings["interval"], True)  # it opens first
            return o.top() if closed > 0.56 else None  # its end covers the runner's middle from here on
        if o.kind == "riser":
            up = self.cycle_position(t, RISE_TIME, o.settings["interval"], False)
            low, high = o.settings["low"], o.settings["high"]
            return low + (high - low) * up + BAR_THICKNESS / 2
        return o.top()

    def run(self, random):
        level, curve = self.level, self.level.curve
        released = INTRODUCTION + 2 / 60.0
        taps = [t for t in self.taps(random, released + curve.length / SPEED + 5) if t >= released]
        balls = level.balls
        obstacles = sorted((o.at, k) for k, o in enumerate(level.obstacles))
        s, t, bottom, vy, jumps, carried, grounded = 0.0, released, 0.0, 0.0, 0, 0, True
        hit, collected, first_ball = set(), set(), 0
        while True:
            while taps and taps[0] <= t:
                taps.pop(0)
                if jumps < JUMP_COUNT:
                    jumps += 1
                    vy += JUMP_SPEED
            t += self.STEP
            s += SPEED * self.STEP
            vy -= GRAVITY * self.STEP
            bottom += vy * self.STEP
            # The capsule's round bottom still rests on an edge that its middle has passed.
            supported = curve.on_road(s - CAPSULE_RADIUS) or curve.on_road(s + CAPSULE_RADIUS)
            if supported and -0.3 < bottom <= 0:
                bottom, vy = 0.0, 0.0
                if not grounded:
                    jumps, grounded = 0, True
            elif bottom > 0.02:
                grounded = False
            if bottom < -GAP_CLEARANCE:
                return False
            for k in near(obstacles, s, SPINNER_REACH + CAPSULE_RADIUS):
                o = level.obstacles[k]
                if k in hit:
                    continue
                top = self.top(o, t, s)
                if top is not None and bottom < top:
                    hit.add(k)
                    if carried == 0:
                        return False
                    carried -= 1
            while first_ball < len(balls) and balls[first_ball][0] < s - 1.0:
                first_ball += 1
            for i in range(first_ball, len(balls)):
                bs, across, up = balls[i]
                if bs > s + 1.0:
                    break
                if i not in collected and touches(s, bottom, bs, across, up):
                    collected.add(i)
                    carried += 1
            if s >= self.ring:
                return True

    def win_rate(self, seed):
        random = Random(seed)
        return sum(self.run(random) for _ in range(self.RUNS)) / self.RUNS


def near(placed, s, reach):
    """Indices of the (distance, index) pairs, sorted by distance, within `reach` of `s`."""
    lo = bisect.bisect_left(placed, (s - reach, -1))
    out = []
    for at, k in placed[lo:]:
        if at >= s + reach:
            break
        out.append(k)
    return out


def frange(start, stop, step):
    """start, start + step, ... up to stop (inclusive), from max(start, 0)."""
    s = max(start, 0.0)
    while s <= stop:
        yield s
        s += step
    yield stop


def touches(s, bottom, ball_s, across, up):
    """Whether the capsule standing at `s` with its bottom at `bottom` overlaps the ball's sphere."""
    low, high = bottom + CAPSULE_RADIUS, bottom + CAPSULE_HEIGHT - CAPSULE_RADIUS
    dy = up - min(max(up, low), high)
    return math.sqrt((ball_s - s) ** 2 + across ** 2 + dy ** 2) <= CAPSULE_RADIUS + BALL_RADIUS - REACH_MARGIN


def raised_groups(balls):
    """Runs of neighbouring raised balls (those only a jump reaches)."""
    groups = []
    for s, _, up in balls:
        if up < BALL_RAISED - 0.01 or up > BALL_RAISED + 0.01:
            continue
        if groups and s - groups[-1][-1] < 2.0:
            groups[-1].append(s)
        else:
            groups.append([s])
    return groups


def arc_centres(balls):
    """The middle of every arc: its highest ball, between two lower ones."""
    centres = []
    for k in range(1, len(balls) - 1):
        s, _, up = balls[k]
        if BALL_GROUND + 0.5 < up and abs(up - BALL_RAISED) > 0.01 and up >= balls[k - 1][2] and up > balls[k + 1][2]:
            centres.append(s)
    return centres


# ---------------------------------------------------------------- checks
def check(level):
    """Problems that make a level unfair, unwinnable or unlike the game's rules; empty when fine."""
    problems = []
    curve = level.curve
    segments = len(level.segments)
    if not 8 <= segments <= 30:
        problems.append("%d segments; a level has 8 to 30" % segments)
    last = level.pieces[-1]
    if last.turn or last.climb or last.gap or last.length < GOAL_RUNOUT:
        problems.append("the last piece must be a level straight of at least %.0f m for the goal" % GOAL_RUNOUT)
    for k, piece in enumerate(level.pieces):
        steepest = 1.5 * abs(piece.climb) / piece.length
        if steepest > MAX_SLOPE:
            problems.append("piece %d climbs %.1f m in %.0f m: a slope of %.2f, at most %.2f (make it at least %.0f m)"
                            % (k + 1, piece.climb, piece.length, steepest, MAX_SLOPE,
                               math.ceil(1.5 * abs(piece.climb) / MAX_SLOPE)))
    hazards = sorted([o.at for o in level.obstacles] + [g[0] for g in curve.gaps()])
    for start, end in curve.gaps():
        if end - start < MIN_GAP:
            problems.append("gap at %.1f m is %.1f m long; at least %.1f" % (start, end - start, MIN_GAP))
        if end - start > 0.6 * AIR_DISTANCE:
            problems.append("gap at %.1f m is %.1f m long; a jump covers %.1f m" % (start, end - start, AIR_DISTANCE))
    for o in level.obstacles:
        if o.top() > 0.6 * JUMP_HEIGHT:
            problems.append("%s at %.1f m reaches %.2f m; a jump rises %.2f m" % (o.kind, o.at, o.top(), JUMP_HEIGHT))
        if not curve.on_road(o.at):
            problems.append("%s at %.1f m stands over a gap" % (o.kind, o.at))
    for a, b in zip(hazards, hazards[1:]):
        if b - a < HAZARD_SPACING:
            problems.append("hazards at %.1f and %.1f m are closer than %.0f m" % (a, b, HAZARD_SPACING))
    if hazards and hazards[-1] > level.goal_start():
        problems.append("a hazard at %.1f m is inside the goal's run-out" % hazards[-1])
    if not hazards:
        problems.append("no hazard")
    elif level.balls and level.balls[0][0] < hazards[0] and hazards[0] not in [g[0] for g in curve.gaps()]:
        problems.append("the first hazard (%.1f m) comes after a ball: a run without input must fail there" % hazards[0])
    if level.number >= 3 and not curve.gaps():
        problems.append("levels from 3 on have a gap")
    for s, across, up in level.balls:
        if abs(across) > 0.45:
            problems.append("ball at %.1f m is %.2f m off the line the character runs" % (s, across))
        if s > level.goal_start() or s < 3:
            problems.append("ball at %.1f m is outside the run" % s)
        if up <= BALL_GROUND + 0.01 and not curve.on_road(s):
            problems.append("ball at %.1f m sits low over a gap" % s)
    won, collected, why = Jumper(level).run()
    if not won:
        problems.append("the reference player " + why)
    elif len(collected) != len(level.balls):
        missed = ["%.1f" % level.balls[i][0] for i in range(len(level.balls)) if i not in collected]
        problems.append("the reference player misses the balls at %s m" % ", ".join(missed))
    return problems


def curve_problems(levels, rates):
    """The curve a player climbs: each level is won by the random tapper less often than the one
    before, and asks for more balls."""
    problems = []
    for before, level in zip(levels, levels[1:]):
        if rates[level.number] >= rates[before.number]:
            problems.append("%s: a random tapper wins %.0f%% of runs, not fewer than %s's %.0f%%"
                            % (level.name, 100 * rates[level.number], before.name, 100 * rates[before.number]))
        if level.requested() <= before.requested():
            problems.append("%s: asks for %d balls, not more than %s's %d"
                            % (level.name, level.requested(), before.name, before.requested()))
    return problems


# ---------------------------------------------------------------- what a player sees
MIN_CONTRAST = 3.0      # every hazard and every ball against its road (WCAG's ratio for large shapes)
MIN_DECOR_DIFFERENCE = 20.0  # CIE76 colour difference between a decor colour and a collectible's


def relative_luminance(color):
    """WCAG 2 relative luminance of '#RRGGBB' (an alpha byte is ignored)."""
    channels = [int(color.lstrip("#")[i:i + 2], 16) / 255 for i in (0, 2, 4)]
    r, g, b = [c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4 for c in channels]
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast_ratio(a, b):
    la, lb = relative_luminance(a), relative_luminance(b)
    return (max(la, lb) + 0.05) / (min(la, lb) + 0.05)


def lab(color):
    """CIE L*a*b* (D65) of '#RRGGBB'."""
    channels = [int(color.lstrip("#")[i:i + 2], 16) / 255 for i in (0, 2, 4)]
    r, g, b = [c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4 for c in channels]
    xyz = ((0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047, 0.2126 * r + 0.7152 * g + 0.0722 * b,
           (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883)
    f = [t ** (1 / 3) if t > 0.008856 else 7.787 * t + 16 / 116 for t in xyz]
    return 116 * f[1] - 16, 500 * (f[0] - f[1]), 200 * (f[1] - f[2])


def colour_difference(a, b):
    return math.dist(lab(a), lab(b))


def read_materials(folder=os.path.join(CONTENT, "assets")):
    """Material id -> colour, from every asset file."""
    colours = {}
    for name in sorted(os.listdir(folder)):
        if name.endswith(".json"):
            with open(os.path.join(folder, name)) as f:
                for asset in json.load(f).get("assets", []):
                    if asset.get("type") == "Material":
                        colours[asset["id"]] = asset.get("color", "#FFFFFF")[:7]
    return colours


def walk(o):
    yield o
    for c in o.get("children", []):
        yield from walk(c)


def drawn(o, materials):
    """(mesh, colour) of every renderer in `o` and below."""
    out = []
    for node in walk(o):
        for c in node.get("components", []):
            if c["type"] == "MeshRenderer":
                out += [(c["mesh"], materials[m]) for m in c["materials"]]
    return out


def hitting_parts(obstacle):
    """The parts of an obstacle that knock a ball off: those with an Obstacle component."""
    return [n for n in walk(obstacle) if any(c["type"] == "Obstacle" for c in n.get("components", []))]


def look_problems(level, template, materials, decor):
    """A hazard or a ball that hardly shows on its road, or decor that could pass for a ball."""
    problems = []
    roads = list(level.road)
    children = {c.get("name"): c for c in template["root"]["children"]}
    for obstacle in children["Obstacles"].get("children", []):
        for part in hitting_parts(obstacle):
            for _, colour in drawn(part, materials):
                for road in roads:
                    ratio = contrast_ratio(colour, road)
                    if ratio < MIN_CONTRAST:
                        problems.append("%s's %s on the road's %s: contrast %.2f, at least %.1f"
                                        % (obstacle["name"].split("_")[0], colour, road, ratio, MIN_CONTRAST))
    balls = children["Balls"].get("children", [])
    shapes, colours = set(), set()
    for ball in balls:
        body = next(c for c in ball["children"] if c["name"] == "Mesh")
        for c in body["components"]:
            for road in roads:
                colour = materials[c["materials"][0]]
                ratio = contrast_ratio(colour, road)
                if ratio < MIN_CONTRAST:
                    problems.append("the balls' %s on the road's %s: contrast %.2f, at least %.1f"
                                    % (colour, road, ratio, MIN_CONTRAST))
        for mesh, colour in drawn(ball, materials):
            shapes.add(mesh)
            colours.add(colour)
    for piece, parts in decor:
        for mesh, colour in parts:
            if mesh in shapes:
                problems.append("decor %s uses %s, a shape of the balls" % (piece, mesh))
            for ball_colour in sorted(colours):
                if colour_difference(colour, ball_colour) < MIN_DECOR_DIFFERENCE:
                    problems.append("decor %s's %s is too close to the balls' %s" % (piece, colour, ball_colour))
    return sorted(set(problems))


def read_decor(materials):
    """(template, [(mesh, colour)]) for each piece of the decor set."""
    with open(os.path.join(CONTENT, "assets", "decor.json")) as f:
        assets = json.load(f)["assets"]
    pieces = []
    for entry in next(a for a in assets if a["id"] == "decorSet")["decor"]:
        path = os.path.normpath(os.path.join(CONTENT, "assets", entry["template"]))
        with open(path) as f:
            pieces.append((os.path.basename(path), drawn(json.load(f)["root"], materials)))
    return pieces


# ---------------------------------------------------------------- scene data
def r3(v):
    return [round(v[0], 4), round(v[1], 4), round(v[2], 4)]


def obj(name, position=None, yaw=None, scale=None, components=(), children=(), **extra):
    o = {"name": name}
    o.update(extra)
    transform = {}
    if position is not None:
        transform["position"] = r3(position)
    if yaw is not None:
        transform["rotation"] = [0, round(yaw, 3), 0]
    if scale is not None:
        transform["scale"] = r3(scale) if isinstance(scale, tuple) else [scale, scale, scale]
    if transform:
        o["transform"] = transform
    if components:
        o["components"] = list(components)
    if children:
        o["children"] = list(children)
    return o


def local(name, position=(0, 0, 0), rotation=None, scale=None, components=(), children=(), **extra):
    o = obj(name, position, None, scale, components, children, **extra)
    if rotation is not None:
        o.setdefault("transform", {})["rotation"] = list(rotation)
    return o


def shape(name, mesh, material, position=(0, 0, 0), scale=None, rotation=None, children=()):
    return local(name, position, rotation, scale, [renderer(mesh, material)], children)


def renderer(mesh, material):
    return {"type": "MeshRenderer", "mesh": "mesh/" + mesh, "materials": ["mat/" + material]}


def listener(signal, *calls, kind="SignalListener"):
    return {"type": kind, "signal": signal, "response": list(calls)}


def call(target, handler, *argument):
    c = {"target": target, "handler": handler}
    if argument:
        c["argument"] = argument[0]
    return c


class Builder:
    """Turns a checked level into its template."""

    def __init__(self, level):
        self.level, self.curve, self.root = level, level.curve, level.name

    def path(self, *names):
        return "/".join((self.root,) + names)

    def build(self):
        children = [self.track(), self.player(), self.balls(), self.obstacles(), goal_effects(self, self.goal()),
                    self.item_manager(), self.cameras()]
        if self.level.hints:
            children.append(self.hints())
        if self.level.tutorial:
            children.append(jump_guides(self))
        children.append(side_decor(self))
        return {"root": obj(self.root, children=children)}

    def track(self):
        points = [r3(self.level.segments[0][0][0])]
        for p, _ in self.level.segments:
            points += [r3(p[1]), r3(p[2]), r3(p[3])]
        road, stripe = self.level.road
        return obj("Track", components=[
            {"type": "TrackInfo", "Track": {"_points": points, "_segmentStatus": [e for _, e in self.level.segments]}},
            {"type": "TrackMeshBuilder", "material": "mat/road", "width": ROAD_WIDTH, "thickness": 0.6,
             "kerbHeight": 0.15, "resolution": 16, "color": road, "stripeColor": stripe, "stripeLength": 2.0,
             "gapVolumeTemplate": {"template": "../templates/gap_volume.json"}, "gapClearance": GAP_CLEARANCE,
             "gapDepth": 6}])

    def player(self):
        return {"template": "../templates/player.json", "set": {
            "#TrackFollow": {"TrackInfo": self.path("Track")},
            "#AnimationController": {"virtualCamera": self.path("Cameras", "EndCamera") + "#VirtualCamera"}}}

    @staticmethod
    def player_template():
        """content/templates/player.json: the character and its wiring, placed by every level, which sets
        what lies outside it (the track it follows, the camera of its dunk)."""
        hips = CAPSULE_HEIGHT / 2 + 0.02
        body_animator = "Player/Character/hips/Body#Animator"
        body = local("Body", components=[
            {"type": "Animator", "entryState": "Idle",
             "states": [{"name": state, "clip": "anim/" + state.lower()} for state in BODY_STATES],
             "transitions": [{"to": state, "trigger": state.lower()} for state in BODY_STATES[1:]]},
            # Runs once the introduction lets go and again on landing; leaps on every jump (PlayerJump's onJump).
            listener("introAnimationOver", call(body_animator, "SetTrigger", "run")),
            {"type": "SharedBoolListener", "variable": "isGrounded",
             "whenTrue": [call(body_animator, "SetTrigger", "run")]},
            listener("OnLevelFail", call(body_animator, "SetTrigger", "fall")),
            listener("onEndLevelReached", call(body_animator, "SetTrigger", "dunk"))], children=[
            local("Upper", children=[
                shape("Torso", "cube", "shirt", (0, 0.1, 0), (0.6, 0.7, 0.34)),
                shape("Number", "cube", "shirt_trim", (0, 0.12, -0.175), (0.36, 0.36, 0.02)),
                shape("Head", "sphere", "skin", (0, 0.68, 0), 0.42, children=[
                    shape("Cap", "sphere", "shirt_trim", (0, 0.22, -0.05), (1.02, 0.6, 1.02)),
                    shape("EyeL", "sphere", "eye", (-0.2, 0.08, 0.44), 0.16),
                    shape("EyeR", "sphere", "eye", (0.2, 0.08, 0.44), 0.16)]),
                local("ArmL", (-0.39, 0.38, 0), children=[shape("Mesh", "cube", "skin", (0, -0.28, 0), (0.16, 0.58, 0.18))]),
                local("ArmR", (0.39, 0.38, 0), children=[shape("Mesh", "cube", "skin", (0, -0.28, 0), (0.16, 0.58, 0.18))])]),
            shape("Shorts", "cube", "shorts", (0, -0.3, 0), (0.62, 0.2, 0.36)),
            local("LegL", (-0.16, -0.32, 0), children=[
                shape("Mesh", "cube", "skin", (0, -0.22, 0), (0.2, 0.44, 0.2)),
                shape("Shoe", "cube", "shoe", (0, -0.44, 0.05), (0.22, 0.1, 0.32))]),
            local("LegR", (0.16, -0.32, 0), children=[
                shape("Mesh", "cube", "skin", (0, -0.22, 0), (0.2, 0.44, 0.2)),
                shape("Shoe", "cube", "shoe", (0, -0.44, 0.05), (0.22, 0.1, 0.32))])])
        hips_path = "Player/Character/hips"
        hips_object = local("hips", (0, hips, 0), tag="Player", components=[
            # Only its height is its own: the track follower moves the parent, and world x and z come from there.
            {"type": "Rigidbody", "mass": 60, "angularDrag": 0,
             "constraints": ["FreezeRotation", "FreezePositionX", "FreezePositionZ"]},
            {"type": "CapsuleCollider", "radius": CAPSULE_RADIUS, "height": CAPSULE_HEIGHT},
            {"type": "PlayerJump", "forceDirection": "forceDirection", "playerRigidbody": hips_path + "#Rigidbody",
             "onJump": [call(body_animator, "SetTrigger", "jump"), call(hips_path + "/JumpDust#ParticleBurstEmitter", "Emit")]},
            listener("onJumpRequested", call(hips_path + "#PlayerJump", "JumpRequested")),
            # The dunk clip places the hips from the ring on: gravity no longer pulls at them.
            listener("onEndLevelReached", call(hips_path + "#Rigidbody", "SetKinematic", True)),
            # From the hoop on, taps no longer jump: a jump at the ring would spoil the dunk.
            listener("onHoopReached", call(hips_path + "#PlayerJump", "EndJumps")),
            # The feedback of the run's events (their sounds and haptics are the game scene's Feedback).
            {"type": "SharedBoolListener", "variable": "isGrounded",
             "whenTrue": [call(hips_path + "/LandingDust#ParticleBurstEmitter", "Emit")]},
            listener("onObstacleHit", call(hips_path + "/HitFlash#ParticleBurstEmitter", "Emit"),
                     call(hips_path + "/HitSparks#ParticleBurstEmitter", "Emit")),
            listener("onGapEnter", call(hips_path + "/FallStreaks#ParticleBurstEmitter", "Emit"))],
            children=[
                local("GroundSensor", (0, -CAPSULE_HEIGHT / 2, 0), components=[
                    {"type": "SphereCollider", "isTrigger": True, "radius": 0.22},
                    {"type": "PlayerGroundDetection", "isGrounded": "isGrounded"}]),
                body, jump_dust(), landing_dust(), hit_flash(), hit_sparks(), fall_streaks()])
        here = "Player"
        character = local("Character", components=[
            # The dunk: off during the run, handed the character at the ring (AnimationController).
            {"type": "Animator", "enabled": False, "entryState": "Idle",
             "states": [{"name": "Idle"}, {"name": "Dunk", "clip": "anim/dunk_leap"}],
             "transitions": [{"to": "Dunk", "trigger": "dunk"}]},
            # Held in place: the runner carries it along the track and the clip lifts it.
            {"type": "Rigidbody", "isKinematic": True, "useGravity": False, "constraints": ["FreezeAll"]}],
            children=[hips_object])
        return obj("Player", components=[
            {"type": "TrackFollow", "LookForward": True},
            # Waits for the camera's introduction.
            {"type": "PlayerController", "Speed": SPEED, "enabled": False},
            listener("introAnimationOver", call(here + "#PlayerController", "SetEnabled", True)),
            # A failed run stops where it failed: nothing further down the track can still win it.
            listener("OnLevelFail", call(here + "#PlayerController", "SetEnabled", False)),
            {"type": "AnimationController", "hips": hips_path, "playerAnimator": here + "/Character#Animator"},
            listener("onEndLevelReached", call(here + "#AnimationController", "TriggerEndAnimation")),
            listener("onItemCollected", call(here + "/CollectPop#ParticleBurstEmitter", "EmitAt"),
                     kind="ObjectSignalListener")],
            children=[character, local("CameraTarget", (0, 0.6, 8.0)), collect_pop()])

    def balls(self):
        balls = []
        for k, (s, across, up) in enumerate(self.level.balls):
            name = "Ball_%02d" % (k + 1)
            here = self.path("Balls", name)
            balls.append(obj(name, self.curve.place(s, across, up), self.curve.yaw(s), tag="Item", components=[
                {"type": "SphereCollider", "isTrigger": True, "radius": BALL_RADIUS},
                {"type": "Item", "onItemCollected": "onItemCollected", "fxGlow": here + "/Glow",
                 "releaseVelocity": list(BALL_KNOCK_OFF)},
                {"type": "PropsAnimator", "Mesh": here + "/Mesh", "Frequency": 180, "Amplitude": 0.15}],
                children=[
                    shape("Mesh", "sphere", "ball", scale=0.62, children=[
                        shape("Seam", "torus", "ball_seam", scale=(1.28, 2.0, 1.28)),
                        shape("Seam2", "torus", "ball_seam", rotation=[90, 0, 0], scale=(1.28, 2.0, 1.28))]),
                    local("Glow", components=[glow()])]))
        return obj("Balls", children=balls)

    def obstacles(self):
        out = []
        for k, o in enumerate(self.level.obstacles):
            name = "%s_%02d" % (o.kind.capitalize(), k + 1)
            out.append(getattr(self, o.kind)(name, o))
        return obj("Obstacles", children=out)

    def standing(self, name, o, components, children):
        return obj(name, self.curve.place(o.at), self.curve.yaw(o.at), components=components, children=children)

    @staticmethod
    def bar_body(name, material, position, scale):
        # Static (no body): it follows its animator, and the character, held to its parent along the
        # road, runs on through it; the contact still reaches Obstacle.
        return local(name, position, scale=scale, components=[
            {"type": "BoxCollider"},
            {"type": "Obstacle", "onObstacleHit": "onObstacleHit"},
            renderer("cube", material)])

    def posts(self, height):
        half = ROAD_WIDTH / 2 + 0.05
        return [shape("PostL", "cylinder", "post", (-half, height / 2, 0), (0.14, height / 2, 0.14)),
                shape("PostR", "cylinder", "post", (half, height / 2, 0), (0.14, height / 2, 0.14))]

    def bar(self, name, o):
        h = o.settings["height"]
        width = ROAD_WIDTH + 0.1
        return self.standing(name, o, [], [
            self.bar_body("Obstacle_Bar", "bar", (0, h, 0), (width, BAR_THICKNESS, BAR_THICKNESS))] + self.posts(h + 0.15))

    def slider(self, name, o):
        h = o.settings["height"]
        return self.standing(name, o, [
            {"type": "ObstacleHorizontalAnimator", "AnimationLength": SLIDE_TIME, "Interval": o.settings["interval"]}], [
            self.bar_body("Obstacle_Bar", "slider", (0, h, 0), (ROAD_WIDTH - 0.2, BAR_THICKNESS, BAR_THICKNESS)),
            shape("Rail", "cube", "post", (-2.2, 0.05, 0), (7.0, 0.1, 0.5))])

    def riser(self, name, o):
        s = o.settings
        return self.standing(name, o, [
            {"type": "ObstacleVerticalAnimator", "AnimationLength": RISE_TIME, "Interval": s["interval"],
             "MinimumHeight": s["low"], "MaximumHeight": s["high"]}], [
            self.bar_body("Obstacle_Bar", "riser", (0, s["low"], 0), (ROAD_WIDTH + 0.1, BAR_THICKNESS, BAR_THICKNESS))]
            + self.posts(s["high"] + 0.3))

    def spinner(self, name, o):
        h = o.settings["height"]
        return self.standing(name, o, [{"type": "ObstacleRotatingAnimator", "Speed": o.settings["speed"]}], [
            self.bar_body("Mesh", "spinner", (0, h, 0), (2 * SPINNER_REACH, BAR_THICKNESS, BAR_THICKNESS)),
            shape("Hub", "cylinder", "post", (0, h / 2, 0), (0.3, h / 2 + 0.1, 0.3))])

    def goal_volume_height(self):
        """The goal's triggers reach above any jump, also one taken from higher road before the goal:
        a run that jumps over them would end nowhere."""
        end = self.curve.length
        above = max(self.curve.point(s)[1] for s in frange(end - 2 * AIR_DISTANCE - GOAL_RUNOUT, end, 0.5))
        return math.ceil(HIGHEST_REACH + above - self.curve.point(end)[1] + 1.0)

    def goal(self):
        """The hoop to run through, the ring under the basket, and the board behind it."""
        end = self.curve.length
        hoop_s, ring_s = end - 9.0, end - 2.5
        tall = self.goal_volume_height()
        board = self.path("Goal", "Board")
        pieces = []
        for row in range(2):
            for column in range(3):
                pieces.append(local("Piece_%d" % (row * 3 + column + 1), (-1.1 + 1.1 * column, 0.5 - row * 1.0, 0),
                                    scale=(1.08, 0.98, 0.14), components=[
                    {"type": "BoxCollider"},
                    {"type": "Rigidbody", "mass": 0.02, "isKinematic": True, "useGravity": False},
                    renderer("cube", "board" if (row + column) % 2 else "board_edge")]))
        requested = "requestedItems_%02d" % self.level.number
        return obj("Goal", children=[
            obj("Hoop", self.curve.place(hoop_s), self.curve.yaw(hoop_s), components=[
                {"type": "BoxCollider", "isTrigger": True, "center": [0, tall / 2, 0], "size": [ROAD_WIDTH, tall, 0.6]},
                {"type": "HoopController", "onHoopReached": "onHoopReached", "fullBoard": board + "/FullBoard",
                 "boardPiecesParent": board + "/Pieces",
                 "boardPieces": [board + "/Pieces/" + p["name"] + "#Rigidbody" for p in pieces]},
                listener("breakBoard", call(self.path("Goal", "Hoop") + "#HoopController", "ExplodeBoard"))],
                # A ring half sunk into the road: an arch over it, wide enough to clear the kerbs.
                children=[shape("Ring", "torus", "hoop", (0, 0.3, 0), (7.0, 7.0, 7.0), rotation=[90, 0, 0])]),
            obj("Ring", self.curve.place(ring_s), self.curve.yaw(ring_s), components=[
                # From the ring to past the end of the road, wide and from below the road: whatever way the
                # runner reaches the end (over the ring, off the end of the road), the run is won there.
                {"type": "BoxCollider", "isTrigger": True, "center": [0, (tall - RING_DEPTH) / 2, RING_REACH / 2 - 0.4],
                 "size": [3 * ROAD_WIDTH, tall + RING_DEPTH, RING_REACH]},
                {"type": "HoopRingController", "onEndLevelReached": "onEndLevelReached"}],
                children=[shape("Rim", "torus", "rim", (0, 3.3, 1.0), (2.4, 1.2, 2.4)),
                          shape("Net", "cylinder", "net", (0, 2.9, 1.0), (0.75, 0.35, 0.75))]),
            # The digits and the target are on the intact board, so they go when it breaks.
            obj("Board", self.curve.place(end + 0.4, 0, 4.3), self.curve.yaw(end), children=[
                local("FullBoard", components=[
                    {"type": "BoardNumberController", "itemsCollected": "collectedItemsCount",
                     "requestedItemsCount": requested, "breakBoard": "breakBoard"},
                    listener("onHoopReached", call(board + "/FullBoard#BoardNumberController", "SetPoints"))], children=[
                    shape("Panel", "cube", "board", scale=(3.3, 2.0, 0.15), children=[
                        shape("Frame", "cube", "board_edge", (0, 0, 0.6), (1.08, 1.1, 0.4))]),
                    digit("Number_1", -0.45), digit("Number_2", 0.45),
                    local("Goal", (0, -0.78, -0.2), components=[
                        text("GOAL %d" % self.level.requested(), 0.32, "#1F2937")])]),
                local("Pieces", active=False, children=pieces),
                shape("Pole", "cylinder", "post", (0, -3.6, 0.5), (0.2, 2.6, 0.2))]),
            obj("EndFocus", self.curve.place(end - 1.5, 0, 3.0)),
            obj("Confetti", self.curve.place(ring_s, 0, 3.0), self.curve.yaw(ring_s), components=[
                confetti(), listener("OnLevelWin", call(self.path("Goal", "Confetti") + "#ParticleSystem", "Play"))])])

    def item_manager(self):
        here = self.path("ItemManager") + "#ItemManager"
        return obj("ItemManager", components=[
            {"type": "ItemManager", "collectedItemsCount": "collectedItemsCount", "onGameOver": "onGameOver"},
            # The carried balls in layers over the runner's head, where the track camera sees them.
            {"type": "ItemStack", "itemManager": here, "origin": list(STACK_ORIGIN),
             "rows": STACK_ROWS, "spacing": round(0.62 * STACK_SCALE, 3), "layerHeight": round(0.6 * STACK_SCALE, 3),
             "carriedScale": STACK_SCALE},
            listener("onItemCollected", call(here, "AddItem"), kind="ObjectSignalListener"),
            listener("onObstacleHit", call(here, "LoseItem"))])

    def cameras(self):
        """The rig: an animator whose states "Start", "Intro", "Track" and "End" each switch one shot
        on (content/assets/camera.json), and CameraAnimations stepping it through them."""
        rig = self.path("Cameras")
        first = self.first_hazard()
        start = self.curve.place(0)
        return obj("Cameras", components=[
            {"type": "Animator", "entryState": "Start",
             "states": [{"name": shot, "clip": "cam/" + shot.lower()} for shot in CAMERA_SHOTS],
             "transitions": [{"to": shot, "trigger": shot.lower()} for shot in CAMERA_SHOTS[1:]]},
            {"type": "CameraAnimations", "cameraAnimator": rig + "#Animator",
             "trackCamera": rig + "/TrackCamera#VirtualCamera", "introAnimationOver": "introAnimationOver"},
            listener("OnGameplayStart", call(rig + "#CameraAnimations", "GoToIntro")),
            listener("onHoopReached", call(rig + "#CameraAnimations", "GoToEnd"),
                     call(rig + "#CameraAnimations", "DetachTracKCamera"))],
            children=[
                # The first frame of a level: the runner, close, over its shoulder.
                obj("StartCamera", add(start, (1.3, 2.2, -3.6)), components=[
                    {"type": "VirtualCamera", "lookAt": self.path("Player"), "lookAtOffset": [0, 1.1, 0]}]),
                # High over the start, looking down the road to the first hazard.
                obj("IntroCamera", add(start, (0, 11.0, -9.5)), active=False, components=[
                    {"type": "VirtualCamera", "lookAt": rig + "/IntroFocus"}]),
                obj("IntroFocus", self.curve.place(first * 0.5)),
                obj("TrackCamera", add(start, (0, 5.4, -8.6)), active=False, components=[
                    {"type": "VirtualCamera", "follow": self.path("Player"),
                     "lookAt": self.path("Player", "CameraTarget"), "followOffset": [0, 5.4, -8.6],
                     "followSpace": "Heading", "positionDamping": 0.15, "rotationDamping": 0.12}]),
                # Beside and behind the runner up to the dunk, which AnimationController points it at. Wide
                # and high enough to pass outside the arch (radius 2.8 m, tube 0.7 m, 6.5 m before the ring),
                # and close enough to be past it when the board breaks, a second after the hoop.
                obj("EndCamera", self.curve.place(self.curve.length - 12, 4.5, 2.0), active=False, components=[
                    {"type": "VirtualCamera", "follow": self.path("Player", "Character", "hips"),
                     "lookAt": self.path("Goal", "EndFocus"), "followOffset": [4.5, 2.0, -4.0],
                     "followSpace": "Heading", "lookAtOffset": [0, 0.6, 0], "positionDamping": 0.35,
                     "rotationDamping": 0.25}])])

    def first_hazard(self):
        """Metres to the first obstacle or gap."""
        return min([o.at for o in self.level.obstacles] + [g[0] for g in self.curve.gaps()])

    def hints(self):
        out = []
        for k, (s, words) in enumerate(self.level.hints):
            # Painted on the road: the camera reads it ahead, the runner runs over it.
            hint = obj("Hint_%d" % (k + 1), self.curve.place(s, 0, 0.03), components=[text(words, 0.7, "#FFFFFF")])
            hint["transform"]["rotation"] = [90, round(self.curve.yaw(s), 3), 0]
            out.append(hint)
        return obj("Hints", children=out)



# ---------------------------------------------------------------- goal effects
def child(o, name):
    return next(c for c in o["children"] if c["name"] == name)


def goal_effects(builder, goal):
    """The arch glows up as the runner passes it and fades again, the basket's rim lights up on a
    win, the board's pieces fall no faster than a cap, and the confetti plays through its
    controller."""
    hoop, ring, board = child(goal, "Hoop"), child(goal, "Ring"), child(goal, "Board")
    arch = builder.path("Goal", "Hoop", "Ring")
    child(hoop, "Ring")["components"] += [
        {"type": "ShaderAnimator", "shaderParams": [{"param": "_Emission", "finalValue": 0.9}]},
        {"type": "MaterialFloatPropertySetter", "propertyName": "_Emission", "duration": 0.8, "ease": "OutQuad",
         "renderer": arch + "#MeshRenderer"},
        {"type": "TimerHelper", "duration": 1.2, "callback": [call(arch + "#MaterialFloatPropertySetter", "SetFloatTween", 0)]},
        listener("onHoopReached", call(arch + "#ShaderAnimator", "StartTransition", "_Emission"),
                 call(arch + "#TimerHelper", "StartTimer"))]
    rim = builder.path("Goal", "Ring", "Rim")
    child(ring, "Rim")["components"] += [
        {"type": "MaterialFloatPropertySetter", "propertyName": "_Emission", "duration": 0.5, "ease": "OutBack",
         "renderer": rim + "#MeshRenderer"},
        listener("OnLevelWin", call(rim + "#MaterialFloatPropertySetter", "SetFloatTween", 0.7))]
    for piece in child(board, "Pieces")["children"]:
        piece["components"].append({"type": "RigidbodyVelocityLimiter", "maxVelocity": 14})
    hoop["children"].append(effect("Sparkle", (0, 2.5, 0), *sparkle_burst(
        [(0, [1, 1, 0.8, 1]), (0.5, [1, 0.4, 0.65, 1]), (1, [0.5, 0.8, 1, 0])], 64, 40)))
    hoop["components"].append(listener("onHoopReached", call(builder.path("Goal", "Hoop", "Sparkle") +
                                                              "#ParticleBurstEmitter", "Emit")))
    # The chips fly when the pieces do: they come on with the pieces at the explosion, and burst
    # once their own system and emitter are awake (the callbacks come last on the object).
    chips = effect("Chips", (0, 0, -0.3), *sparkle_burst(
        [(0, [1, 1, 1, 1]), (0.6, [0.55, 0.7, 1, 1]), (1, [0.3, 0.45, 0.9, 0])], 48, 36, speed=(4.0, 8.0), gravity=1.0))
    chips["components"].append({"type": "LifecycleCallbacks", "EnabledCallback": [
        call(builder.path("Goal", "Board", "Pieces", "Chips") + "#ParticleBurstEmitter", "Emit")]})
    child(board, "Pieces")["children"].append(chips)
    confetti = child(goal, "Confetti")
    confetti["components"] = [c for c in confetti["components"] if c["type"] != "SignalListener"] + [
        {"type": "ParticlesController"},
        listener("OnLevelWin", call(builder.path("Goal", "Confetti") + "#ParticlesController", "Play"))]
    return goal


# ---------------------------------------------------------------- jump guides (tutorial levels)
GUIDE_RESOLUTION = 12


def jump_guides(builder):
    """A dotted arc of the jump at each of the reference player's take-offs, shown while the
    character is on the ground and hidden in the air, so a first-time player sees where a tap
    lands before trying it."""
    level, curve = builder.level, builder.curve
    speed = math.hypot(SPEED, JUMP_SPEED)
    angle = math.degrees(math.atan2(JUMP_SPEED, SPEED))
    guides, shows, hides = [], [], []
    for k, s in enumerate(Jumper(level).jumps):
        name = "Guide_%d" % (k + 1)
        arc = builder.path("JumpGuides", name, "Arc") + "#Trajectory"
        shows.append(call(arc, "ShowTrajectory"))
        hides.append(call(arc, "HideTrajectory"))
        guides.append(obj(name, curve.place(s, 0, 0.05), curve.yaw(s), children=[local("Arc", components=[
            {"type": "LineRenderer", "useWorldSpace": False, "startWidth": 0.05, "endWidth": 0.05,
             "startColor": [1, 1, 1, 0.6], "endColor": [1, 1, 1, 0.15]},
            {"type": "Trajectory", "resolution": GUIDE_RESOLUTION, "speed": round(speed, 4), "angle": round(angle, 4),
             "isTrajectoryVisible": True, "deltaTransparencyTrajectory": "trajectoryDotFade",
             "maxTransparencyTrajectory": "trajectoryDotFloor", "dotRadiusTrajectory": "trajectoryDotRadius",
             "dotPrefab": {"template": "../templates/trajectory_dot.json"}}])]))
    return obj("JumpGuides", components=[
        {"type": "SharedBoolListener", "variable": "isGrounded", "whenTrue": shows, "whenFalse": hides}],
        children=guides)


# ---------------------------------------------------------------- side decor
DECOR_RADIUS = 3.2      # least distance between two pieces; each piece fits in a circle of 1.5 m
DECOR_FOOTPRINT = 1.5
DECOR_INNER = ROAD_WIDTH / 2 + 2.2   # from the centreline to the near edge of a strip
DECOR_WIDTH = 7.0
DECOR_HEIGHT = -0.6     # below the road's surface: balloons rise past it, clouds hang under it
DECOR_CLEARANCE = ROAD_WIDTH / 2 + 0.5  # no piece's circle comes closer to the centreline


class Strip:
    """A rectangle beside a straight piece, in the ground plane: origin, heading and size."""

    def __init__(self, origin, yaw, width, length):
        self.origin, self.yaw, self.width, self.length = origin, yaw, width, length

    def corners(self, grow=0.0):
        right, ahead = right_of(self.yaw), heading(self.yaw)
        out = []
        for x, z in ((-grow, -grow), (self.width + grow, -grow), (self.width + grow, self.length + grow),
                     (-grow, self.length + grow)):
            p = add(add(self.origin, mul(right, x)), mul(ahead, z))
            out.append((p[0], p[2]))
        return out

    def distance(self, point):
        """Ground-plane distance from `point` to the rectangle (0 inside)."""
        right, ahead = right_of(self.yaw), heading(self.yaw)
        d = sub(point, self.origin)
        x = d[0] * right[0] + d[2] * right[2]
        z = d[0] * ahead[0] + d[2] * ahead[2]
        dx = max(0.0, -x, x - self.width)
        dz = max(0.0, -z, z - self.length)
        return math.hypot(dx, dz)


def separated(a, b):
    """True when two convex ground-plane polygons do not overlap (separating axis test)."""
    for poly in (a, b):
        for i in range(len(poly)):
            (x1, z1), (x2, z2) = poly[i], poly[(i + 1) % len(poly)]
            nx, nz = z2 - z1, x1 - x2
            pa = [nx * x + nz * z for x, z in a]
            pb = [nx * x + nz * z for x, z in b]
            if max(pa) < min(pb) or max(pb) < min(pa):
                return True
    return False


def decor_strips(level):
    """Strips beside the straight pieces, both sides, away from the start and the goal, kept
    clear of the road everywhere (turns fold the road back towards a strip) and of each other."""
    curve = level.curve
    samples = [curve.place(i * 0.5) for i in range(int(curve.length / 0.5) + 1)]
    strips = []
    for piece, first in zip(level.pieces, level.pieces_at):
        if piece.gap or piece.turn:
            continue
        s0 = curve.segment_starts[first]
        if s0 < 12.0 or s0 + piece.length > level.goal_start() - 4.0:
            continue
        yaw = curve.yaw(s0 + 0.01)
        for side in (1, -1):
            near = DECOR_INNER if side > 0 else -(DECOR_INNER + DECOR_WIDTH)
            strip = Strip(curve.place(s0, near, DECOR_HEIGHT), yaw, DECOR_WIDTH, piece.length)
            if any(strip.distance(p) < DECOR_CLEARANCE + DECOR_FOOTPRINT for p in samples):
                continue
            grown = strip.corners(DECOR_FOOTPRINT)
            if all(separated(grown, other.corners(DECOR_FOOTPRINT)) for other in strips):
                strips.append(strip)
    return strips


def side_decor(builder):
    """Balloons, spinning rings and clouds scattered beside the road by DecorScatter (Poisson disc
    points, seeded per strip so a level looks the same on every run)."""
    out = []
    for k, strip in enumerate(decor_strips(builder.level)):
        out.append(obj("Strip_%02d" % (k + 1), strip.origin, strip.yaw, components=[
            {"type": "DecorScatter", "regionSize": [strip.width, round(strip.length, 4)], "radius": DECOR_RADIUS,
             "seed": builder.level.number * 100 + k + 1}]))
    return obj("SideDecor", children=out)


def digit(name, x):
    return local(name, (x, 0.1, -0.1), components=[text("0", 1.3, "#E11D48")])


def text(words, size, color):
    return {"type": "Text", "text": words, "font": "font/bold", "fontSize": size, "alignment": "MiddleCenter",
            "horizontalOverflow": "Overflow", "verticalOverflow": "Overflow", "color": color, "raycastTarget": False}


def glow():
    return {"type": "ParticleSystem", "duration": 1, "looping": True, "maxParticles": 16,
            "startLifetime": {"min": 0.5, "max": 0.9}, "startSpeed": {"min": 0.1, "max": 0.4},
            "startSize": {"min": 0.06, "max": 0.14}, "startColor": "#FFE9A8",
            "colorOverLifetime": [{"time": 0, "color": [1, 1, 1, 1]}, {"time": 1, "color": [1, 1, 1, 0]}],
            "rateOverTime": 8, "shape": "Sphere", "radius": 0.4, "simulationSpace": "World"}


def confetti():
    return {"type": "ParticleSystem", "duration": 2, "looping": False, "playOnAwake": False, "maxParticles": 200,
            "startLifetime": {"min": 1.2, "max": 2.2}, "startSpeed": {"min": 4, "max": 8},
            "startSize": {"min": 0.12, "max": 0.24}, "startColor": "#FFFFFF",
            "colorOverLifetime": [{"time": 0, "color": "#FFD23F"}, {"time": 0.5, "color": "#FF5FA2"},
                                  {"time": 1, "color": [0.4, 0.8, 1, 0]}],
            "gravityModifier": 0.6, "rateOverTime": 0, "bursts": [{"time": 0, "count": 120}],
            "shape": "Cone", "angle": 35, "radius": 0.3}


# ---------------------------------------------------------------- feedback effects
# One world-space system per event, fired by a ParticleBurstEmitter: its particles stay where the
# event happened while the runner runs on, and a burst over a burst still alive adds to it.
def burst_system(max_particles, lifetime, speed, size, colours, gravity=0.0, shape="Sphere", radius=0.2, angle=25,
                 grow=None):
    system = {"type": "ParticleSystem", "duration": 1, "looping": False, "playOnAwake": False,
              "maxParticles": max_particles, "startLifetime": {"min": lifetime[0], "max": lifetime[1]},
              "startSpeed": {"min": speed[0], "max": speed[1]}, "startSize": {"min": size[0], "max": size[1]},
              "startColor": "#FFFFFF",
              "colorOverLifetime": [{"time": t, "color": c} for t, c in colours],
              "gravityModifier": gravity, "rateOverTime": 0, "shape": shape, "radius": radius, "angle": angle,
              "simulationSpace": "World"}
    if grow:
        system["sizeOverLifetime"] = {"keys": [{"time": 0, "value": grow[0]}, {"time": 1, "value": grow[1]}]}
    return system


def effect(name, position, system, count, rotation=None, offset=None):
    emitter = {"type": "ParticleBurstEmitter", "count": count}
    if offset:
        emitter["offset"] = list(offset)
    return local(name, position, rotation, components=[system, emitter])


DUST = [(0, [0.93, 0.9, 0.84, 0.8]), (1, [0.93, 0.9, 0.84, 0])]


def jump_dust():
    """A puff at the feet as the runner leaves the road."""
    return effect("JumpDust", (0, -CAPSULE_HEIGHT / 2 + 0.05, 0),
                  burst_system(40, (0.3, 0.5), (1.0, 2.4), (0.2, 0.34), DUST, gravity=-0.05, radius=0.25,
                               grow=(0.6, 1.6)), 10)


def landing_dust():
    """A flat ring of dust out from the feet as the runner lands."""
    return effect("LandingDust", (0, -CAPSULE_HEIGHT / 2 + 0.05, 0),
                  burst_system(60, (0.35, 0.6), (2.5, 4.0), (0.22, 0.4), DUST, shape="Cone", radius=0.3, angle=88,
                               grow=(0.7, 1.8)), 16, rotation=[-90, 0, 0])


def hit_flash():
    """A white-red flash over the runner and sparks off it: the hit reads at a glance."""
    return effect("HitFlash", (0, 0.2, 0),
                  burst_system(4, (0.22, 0.22), (0, 0), (2.6, 2.6),
                               [(0, [1, 1, 1, 0.95]), (0.35, [1, 0.35, 0.35, 0.7]), (1, [1, 0.2, 0.2, 0])],
                               radius=0.01, grow=(0.6, 1.3)), 1)


def hit_sparks():
    return effect("HitSparks", (0, 0.3, 0),
                  burst_system(48, (0.3, 0.55), (4.0, 7.5), (0.12, 0.22),
                               [(0, [1, 0.95, 0.6, 1]), (0.5, [1, 0.45, 0.3, 1]), (1, [1, 0.3, 0.3, 0])],
                               gravity=0.8, radius=0.3, grow=(1, 0.3)), 16)


def fall_streaks():
    """Streaks rushing up past the runner as it drops into a gap."""
    return effect("FallStreaks", (0, -0.2, 0),
                  burst_system(30, (0.45, 0.7), (5.0, 8.0), (0.1, 0.2),
                               [(0, [0.85, 0.93, 1, 0.9]), (1, [0.85, 0.93, 1, 0])],
                               gravity=-0.6, shape="Cone", radius=0.6, angle=15, grow=(1, 0.4)), 24,
                  rotation=[-90, 0, 0])


def collect_pop():
    """A pop of gold and white where a ball is caught (moved there by EmitAt)."""
    return effect("CollectPop", (0, 0, 0),
                  burst_system(120, (0.35, 0.55), (3.0, 5.5), (0.2, 0.36),
                               [(0, [1, 1, 0.9, 1]), (0.4, [1, 0.85, 0.35, 1]), (1, [1, 0.6, 0.2, 0])],
                               radius=0.45, grow=(1.2, 0.3)), 20)


def sparkle_burst(colours, max_particles, count, speed=(3.0, 6.0), gravity=0.3):
    """A system and its burst size for a moment of the goal."""
    return burst_system(max_particles, (0.6, 1.1), speed, (0.14, 0.28), colours, gravity=gravity, radius=0.6,
                        grow=(1, 0.3)), count


# ---------------------------------------------------------------- writing
def dumps(value, indent=0):
    """JSON that reads in a diff: what fits in a line stays on one, the rest one member per line."""
    pad = "  " * indent
    flat = json.dumps(rounded(value))
    if len(flat) + len(pad) <= 110:
        return flat
    if isinstance(value, dict):
        if not value:
            return "{}"
        items = ['%s  %s: %s' % (pad, json.dumps(k), dumps(v, indent + 1)) for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + pad + "}"
    if isinstance(value, list):
        if all(not isinstance(v, (dict, list)) for v in value):
            flat = json.dumps(value)
            if len(flat) <= 100:
                return flat
        if all(isinstance(v, list) and all(not isinstance(x, (dict, list)) for x in v) for v in value):
            rows = [json.dumps(v) for v in value]
            lines, row = [], ""
            for r in rows:
                if row and len(row) + len(r) + 2 > 100:
                    lines.append(row)
                    row = ""
                row = r if not row else row + ", " + r
            lines.append(row)
            return "[\n" + ",\n".join(pad + "  " + l for l in lines) + "\n" + pad + "]"
        if all(not isinstance(v, (dict, list)) for v in value):
            return json.dumps(value)
        return "[\n" + ",\n".join(pad + "  " + dumps(v, indent + 1) for v in value) + "\n" + pad + "]"
    if isinstance(value, float):
        return json.dumps(round(value, 4))
    return json.dumps(value)


def rounded(value):
    if isinstance(value, float):
        return round(value, 4)
    if isinstance(value, list):
        return [rounded(v) for v in value]
    if isinstance(value, dict):
        return {k: rounded(v) for k, v in value.items()}
    return value


def write(path, value):
    text_out = dumps(value) + "\n"
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(text_out)


def level_list(levels):
    assets = [
        {"id": "levelSet", "type": "ObjectList",
         "items": [{"template": "../levels/" + level.file} for level in levels]},
        {"id": "skippableLevelsIndex", "type": "IntList",
         "items": [i for i, level in enumerate(levels) if level.tutorial]}]
    for level in levels:
        assets.append({"id": "requestedItems_%02d" % level.number, "type": "ConstInt", "Value": level.requested()})
    return {"assets": assets}


def table(levels, rates):
    print("jump: %.1f m/s up -> %.2f m high, %.2f s in the air, %.1f m at %.1f m/s; %d jumps before landing"
          % (JUMP_SPEED, JUMP_HEIGHT, AIR_TIME, AIR_DISTANCE, SPEED, JUMP_COUNT))
    print("level  segments  length  balls  goal  tapper  bars sliders risers spinners  gaps (m)")
    for level in levels:
        kinds = [o.kind for o in level.obstacles]
        gaps = " ".join("%.1f" % (e - s) for s, e in level.curve.gaps())
        print("%5d  %8d  %5.0fm  %5d  %4d  %5.0f%%  %4d %7d %6d %8d  %s%s" % (
            level.number, len(level.segments), level.curve.length, len(level.balls), level.requested(),
            100 * rates[level.number],
            kinds.count("bar"), kinds.count("slider"), kinds.count("riser"), kinds.count("spinner"), gaps or "-",
            "  (tutorial)" if level.tutorial else ""))


def layout(level):
    """Where each piece of the track description starts, for placing things by distance."""
    for k, (piece, first) in enumerate(zip(level.pieces, level.pieces_at)):
        kind = "gap" if piece.gap else "turn %+.0f" % piece.turn if piece.turn else "straight"
        climb = " climb %+.1f" % piece.climb if piece.climb else ""
        print("piece %2d  %-10s %5.1f m%s  starts at %6.1f m" % (k + 1, kind, piece.length, climb,
                                                                level.curve.segment_starts[first]))
    print("length %.1f m; goal run-out from %.1f m" % (level.curve.length, level.goal_start()))


def taps(level):
    """The reference player's jumps for `dunkdash --headless --level N --input FILE` (docs/scripted-input.md).

    A run started at a level begins running once the camera's introduction is over, on frame
    RELEASE_FRAME; a tap on frame f jumps in that frame."""
    print("# level %d: the reference player's jumps (tools/make_levels.py --taps %d)" % (level.number, level.number))
    for s in Jumper(level).jumps:
        print("%df tap 50%% 50%%  # %.1f m" % (RELEASE_FRAME + math.ceil(s / SPEED * 60), s))
    end = RELEASE_FRAME + math.ceil((level.curve.length - 2.5) / SPEED * 60) + 150
    print("%df tap 50%% 50%%  # the win screen" % end)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--check", action="store_true", help="check and print the table; write nothing")
    parser.add_argument("--level", type=int, help="write only this level (1-based)")
    parser.add_argument("--layout", type=int, metavar="N", help="print where level N's pieces and gaps start")
    parser.add_argument("--taps", type=int, metavar="N",
                        help="print the reference player's taps for level N as a scripted input file")
    args = parser.parse_args()
    if args.layout:
        layout(LEVELS[args.layout - 1])
        return 0
    if args.taps:
        taps(LEVELS[args.taps - 1])
        return 0
    failed = False
    materials = read_materials()
    decor = read_decor(materials)
    for level in LEVELS:
        for problem in check(level) + look_problems(level, Builder(level).build(), materials, decor):
            print("%s: %s" % (level.name, problem), file=sys.stderr)
            failed = True
    rates = {level.number: RandomTapper(level).win_rate(level.number) for level in LEVELS}
    for problem in curve_problems(LEVELS, rates):
        print(problem, file=sys.stderr)
        failed = True
    table(LEVELS, rates)
    if failed:
        return 1
    if args.check:
        return 0
    for level in LEVELS:
        if args.level is None or args.level == level.number:
            write(os.path.join(CONTENT, "levels", level.file), Builder(level).build())
    write(os.path.join(CONTENT, "templates", "player.json"), {"root": Builder.player_template()})
    write(os.path.join(CONTENT, "assets", "level_list.json"), level_list(LEVELS))
    return 0


# ---------------------------------------------------------------- the levels
# Distances are metres along the track from its start. A run covers 7 m a second; a jump 10 m.
# The first hazard of every level comes before its first ball (or is a gap): a run without input
# fails there. The goal fills the last straight.
LEVELS = [
    Level(1, tutorial=True, share=0.7, title="First tap", road=("#1E3A8A", "#2A4AA0"),
          track=[straight(24), straight(12), turn(-35, 26), straight(14), turn(35, 26), straight(22)],
          obstacles=[bar(18, height=0.45), bar(52)],
          # "TAP TO JUMP" is the hint overlay's (beside the runner until the first jump), not the road's.
          hints=[(40, "JUMP FOR\nTHE BALLS!")],
          balls=[line(25, 5), arc(52), line(64, 6)]),
    Level(2, tutorial=True, share=0.75, title="High balls", road=("#134E5E", "#1B5F70"),
          track=[straight(22), turn(40, 24), straight(16), turn(-60, 22), straight(12, climb=1.5), straight(14),
                 turn(25, 30), straight(22)],
          obstacles=[bar(16, height=0.9), bar(60), bar(96)],
          # "COLLECT THE BALLS" is the overlay's until the first ball; the road says only how to reach them.
          hints=[(27, "JUMP FOR\nHIGH BALLS!")],
          balls=[raised(36, 3), arc(60), line(68, 4), raised(80, 4), arc(96)]),
    Level(3, share=0.75, title="Mind the gap", road=("#3B237A", "#4A2F91"),
          track=[straight(18), gap(3.0), straight(14), turn(-45, 24), straight(16), turn(45, 24, climb=2.0),
                 straight(12), gap(3.0), straight(12), turn(30, 28), straight(22)],
          obstacles=[bar(P(4, 10.5)), bar(P(6, 9.7))],
          hints=[(7, "JUMP THE\nGAP!")],
          balls=[gap_arc(1), line(27, 4), arc(P(4, 10.5)), line(P(5, 1.7), 5), arc(P(6, 9.7)), line(P(7, 1), 3),
                 gap_arc(2), line(P(9, 6.6), 5)]),
    Level(4, share=0.75, title="Sliding bars", road=("#7A2E12", "#8C3818"),
          track=[straight(16), straight(14), turn(50, 22, climb=2.5), straight(14), turn(-50, 22), gap(5.9),
                 straight(14), straight(14), turn(40, 28, climb=-2.5), straight(12), straight(22)],
          obstacles=[bar(14), slider(P(3, 10)), riser(P(5, 3)), bar(P(9, 2)), slider(P(10, 4))],
          balls=[line(20, 4), arc(P(3, 10)), line(P(4, 0), 4), arc(P(5, 3)), gap_arc(1), raised(P(7, 12.8), 3),
                 arc(P(9, 2)), line(P(9, 9), 4), arc(P(10, 4))]),
    Level(5, share=0.8, title="Up and down", road=("#0F4C66", "#165A78"),
          track=[straight(20), turn(-40, 33, climb=3.0), straight(12), gap(3.5), straight(14),
                 turn(60, 22, climb=-3.0), straight(12), straight(12), gap(4.0), straight(12), turn(-30, 28),
                 straight(12), straight(24)],
          obstacles=[bar(14), bar(P(2, 12)), riser(P(6, 4)), slider(P(7, 6)), riser(P(11, 8))],
          balls=[line(20, 3), arc(P(2, 12)), line(P(3, 0), 3), gap_arc(1), line(P(5, 3), 4), arc(P(6, 4), 3),
                 raised(P(6, 14), 3), arc(P(7, 6)), line(P(8, 0), 4), gap_arc(2), line(P(10, 3), 3),
                 arc(P(11, 8), 3), line(P(12, 0), 3)]),
    Level(6, share=0.8, title="Spinners", road=("#6B1F4F", "#80295F"),
          track=[straight(18), turn(45, 22), straight(14), turn(-45, 22), gap(4.5), straight(14),
                 turn(-60, 22, climb=2.5), straight(12), gap(5.0), straight(14), turn(50, 24, climb=-2.5),
                 straight(12), straight(24)],
          obstacles=[spinner(14), bar(P(3, 0.7)), spinner(P(4, 2.7)), slider(P(7, 5)), riser(P(7, 21)),
                     spinner(P(10, 10)), riser(P(11, 14))],
          balls=[line(20, 3), arc(P(3, 0.7)), arc(P(4, 2.7), 3), gap_arc(1), line(P(6, 4), 4), arc(P(7, 5), 3),
                 arc(P(7, 21), 3), gap_arc(2), line(P(10, 3), 2), arc(P(10, 10)), arc(P(11, 14), 3),
                 line(P(12, 0), 4), line(P(12, 6.5), 5)]),
    Level(7, share=0.8, title="Switchbacks", road=("#273244", "#344155"),
          track=[straight(16), turn(70, 20), straight(12), turn(-70, 20, climb=3.0), straight(14), gap(5.5),
                 straight(12), turn(-60, 22), straight(12), turn(60, 22, climb=-3.0), straight(12), gap(5.5),
                 straight(14), turn(45, 24), straight(24)],
          obstacles=[bar(12), slider(P(2, 14)), spinner(P(3, 7.6)), riser(P(4, 13.6)), slider(P(8, 3.8)),
                     spinner(P(8, 19.8)), bar(P(10, 2.7)), riser(P(10, 18.7)), spinner(P(14, 2.2)),
                     slider(P(14, 16.2))],
          balls=[line(P(2, 2), 3), arc(P(2, 14), 3), arc(P(3, 7.6), 3), arc(P(4, 13.6)), line(P(4, 19.6), 4),
                 raised(P(5, 3.1), 3), gap_arc(1), line(P(7, 3.8), 3), arc(P(8, 3.8), 3), arc(P(8, 19.8), 3),
                 arc(P(10, 2.7)), arc(P(10, 18.7), 3), gap_arc(2), line(P(13, 4.2), 4), arc(P(14, 2.2), 3),
                 arc(P(14, 16.2), 3)]),
    Level(8, share=0.8, title="Long way round", road=("#5C420A", "#6B4E0E"),
          track=[straight(14), turn(90, 22), gap(4.0), straight(14), turn(-90, 22, climb=3.5), straight(14),
                 gap(3.5), straight(14), turn(-70, 24, climb=-3.5), straight(12), turn(70, 24), gap(3.5),
                 straight(16), straight(24)],
          obstacles=[riser(12), spinner(P(2, 14)), slider(P(5, 4.4)), bar(P(5, 20.4)), spinner(P(6, 1.9)),
                     riser(P(9, 0)), slider(P(9, 15.9)), spinner(P(10, 2.6)), bar(P(11, 12)), riser(P(13, 13.6))],
          balls=[line(17, 3), arc(P(2, 14), 3), raised(P(2, 23), 3), gap_arc(1), line(P(4, 4.4), 4),
                 arc(P(5, 4.4), 3), arc(P(5, 20.4)), arc(P(6, 1.9), 3), gap_arc(2), line(P(8, 1.9), 4),
                 arc(P(9, 0), 3), arc(P(9, 15.9), 3), arc(P(10, 2.6), 3), line(P(10, 8.6), 4), arc(P(11, 12)),
                 gap_arc(3), line(P(13, 3.6), 3), arc(P(13, 13.6), 3)]),
    Level(9, share=0.85, title="Roller coaster", road=("#1E3F8F", "#294DA3"),
          track=[straight(14), turn(-45, 30, climb=3.0), straight(10), gap(5.0), straight(10),
                 turn(60, 22, climb=-3.0), gap(3.5), straight(12), turn(-70, 22, climb=3.5), straight(12), gap(3.5),
                 straight(14), turn(45, 34, climb=-3.5), straight(10), gap(3.5), straight(14), turn(-30, 28),
                 straight(24)],
          obstacles=[bar(12), slider(P(2, 14)), riser(P(6, 8)), bar(P(9, 6)), spinner(P(9, 22)),
                     slider(P(13, 4)), riser(P(13, 20)), spinner(P(17, 2))],
          balls=[line(17, 3), arc(P(2, 14), 3), raised(P(3, 0.8), 3), gap_arc(1), line(P(5, 3), 3),
                 arc(P(6, 8)), gap_arc(2), line(P(8, 3), 3), arc(P(9, 6), 3), arc(P(9, 22)), line(P(10, 1), 3),
                 gap_arc(3), line(P(12, 3.5), 3), arc(P(13, 4), 3), arc(P(13, 20)), gap_arc(4),
                 line(P(16, 3), 3), arc(P(17, 2)), line(P(18, 0), 3)]),
    Level(10, share=0.85, title="Grand final", road=("#7F1D1D", "#942424"),
          track=[straight(14), turn(60, 22, climb=2.5), straight(12), gap(5.5), straight(12),
                 turn(-90, 22, climb=-2.5), straight(12), gap(5.5), straight(12), turn(60, 26, climb=3.5),
                 straight(12), gap(5.5), straight(12), turn(-60, 26, climb=-3.5), straight(12), gap(5.5),
                 straight(14), turn(45, 24), straight(24)],
          obstacles=[riser(12), spinner(P(2, 14)), slider(P(6, 4)), bar(P(6, 20)), spinner(P(7, 0)),
                     riser(P(10, 2)), slider(P(10, 18)), spinner(P(14, 2)), bar(P(14, 18)), riser(P(18, 2)),
                     spinner(P(18, 16))],
          balls=[line(17, 3), arc(P(2, 14), 3), raised(P(3, 1.6), 3), gap_arc(1), line(P(5, 3), 3),
                 arc(P(6, 4), 3), arc(P(6, 20)), arc(P(7, 0), 3), gap_arc(2), line(P(9, 3), 3), arc(P(10, 2), 3),
                 arc(P(10, 18)), raised(P(11, 1.5), 3), gap_arc(3), line(P(13, 3), 3), arc(P(14, 2), 3),
                 arc(P(14, 18)), gap_arc(4), line(P(17, 3), 3), arc(P(18, 2), 3), arc(P(18, 16)),
                 line(P(19, 3), 3)]),
]


if __name__ == "__main__":
    sys.exit(main())
