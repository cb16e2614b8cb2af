# Plays a level of the game `--plays` times and prints the frames per second of the played frames
# (from the first frame after the level is built up to the frame in which it ends; building and
# freeing it are not timed). Arguments (after Godot's own):
#   --content=DIR   the game's content folder (default: two folders up from this project)
#   --level=N       the level number (default 3)
#   --taps=FILE     tap distances along the track in metres, as the game's autoplay plans them
#   --plays=N       how many times to play the level (default 3)
#   --visual=0      leave out the work that only moves things for the eye (default 1: all of it)
#   --cull=1        do that work only for what the camera may see, as our engine does (default 0:
#                   for everything, as a Godot server build does)
# Output, one line a play and a last line a script reads:
#   peer play 1: frames 1580 steps 1317 seconds 0.1463 frames_per_second 10800.0 win balls 28 ...
#   PEER_RESULT frames_per_second=... frames_per_level=... steps_per_level=... frame_us=...
#               physics_us=... plays=... wins=...
# (frame_us: wall clock per played frame; physics_us: the part of it from a frame's first physics
# step to its idle part, per frame)
# Exit 0 when every play reached the goal; 2 when the scene could not be built; 3 when a play
# ended otherwise.
extends Node

const Content = preload("res://Content.gd")
const Level = preload("res://Level.gd")

var options = {"content": "", "level": "3", "taps": "", "plays": "3", "visual": "1", "cull": "0"}
var content = null
var level_path = ""
var taps = []
var level = null
var play = 0
var timing = false
var frames = 0
var steps = 0
var t0 = 0
var physics_usec = 0
var _steps_began = -1  # when the first physics step of this frame began
var totals = {"frames": 0, "steps": 0, "usec": 0, "physics_usec": 0, "wins": 0}
var results = []


func _ready():
	Engine.target_fps = 0
	Engine.iterations_per_second = 50
	for arg in OS.get_cmdline_args():
		if arg.begins_with("--") and arg.find("=") > 0:
			var kv = arg.substr(2).split("=", true, 1)
			if options.has(kv[0]):
				options[kv[0]] = kv[1]
	var root = options.content
	if root == "":
		root = ProjectSettings.globalize_path("res://").plus_file("../../content")
	content = Content.new(root)
	level_path = root.plus_file("levels/level_%02d.json" % int(options.level))
	if not _read_taps(options.taps):
		return
	print("peer: Godot %s, physics server %s, %d physics steps a second, level %s, %d taps" % [
		Engine.get_version_info().string, PhysicsServer.get_class(),
		Engine.iterations_per_second, level_path, taps.size()])


func _read_taps(path):
	if path == "":
		return true
	var file = File.new()
	if file.open(path, File.READ) != OK:
		_fail(2, "cannot read the taps file " + path)
		return false
	for word in file.get_as_text().split(" ", false):
		for w in word.split("\n", false):
			if w.is_valid_float():
				taps.append(float(w))
	file.close()
	return true


func _fail(code, message):
	printerr("peer: " + message)
	print("PEER_ERROR " + message)
	get_tree().quit(code)
	set_process(false)
	set_physics_process(false)


# The first node in the tree: its physics callback opens each step, its frame callback opens the
# frame's idle part, so the time from a frame's first step to its idle part is that frame's physics
# (contact callbacks, the scripts' physics callbacks and the physics server's steps).
func _physics_process(_delta):
	if timing:
		steps += 1
		if _steps_began < 0:
			_steps_began = OS.get_ticks_usec()


func _process(_delta):
	if _steps_began >= 0:
		physics_usec += OS.get_ticks_usec() - _steps_began
		_steps_began = -1
	if timing:
		frames += 1
		if level.ended or frames >= 30000:
			_finish_play()
		return
	if level != null:
		level.queue_free()
		level = null
		return
	if play >= int(options.plays):
		_report()
		return
	_start_play()


func _start_play():
	play += 1
	level = Level.new()
	level.name = "Level"
	level.visual_work = options.visual != "0"
	level.cull = options.cull == "1"
	add_child(level)
	if not level.build(content, level_path, taps):
		_fail(2, "the scene failed to build: " + level.error)
		return
	frames = 0
	steps = 0
	physics_usec = 0
	timing = true
	t0 = OS.get_ticks_usec()


func _finish_play():
	var usec = OS.get_ticks_usec() - t0
	timing = false
	totals.frames += frames
	totals.steps += steps
	totals.usec += usec
	totals.physics_usec += physics_usec
	if level.won:
		totals.wins += 1
	print("peer play %d: frames %d steps %d seconds %.4f frames_per_second %.1f %s balls %d distance %.1f/%.1f m decor %d road_triangles %d contacts %s" % [
		play, frames, steps, usec / 1e6, frames / (usec / 1e6), level.outcome if level.ended else "unfinished",
		level.carried.size(), level.distance, level.max_distance, level.decor_count, level.road_triangles,
		to_json(level.counts)])


func _report():
	set_process(false)
	var seconds = totals.usec / 1e6
	var n = int(options.plays)
	print("PEER_RESULT frames_per_second=%.1f frames_per_level=%.1f steps_per_level=%.1f frame_us=%.3f physics_us=%.3f plays=%d wins=%d" % [
		totals.frames / max(1e-9, seconds), float(totals.frames) / n, float(totals.steps) / n,
		float(totals.usec) / max(1, totals.frames), float(totals.physics_usec) / max(1, totals.frames), n, totals.wins])
	get_tree().quit(0 if totals.wins == n else 3)
