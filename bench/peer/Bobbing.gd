# A ball's bobbing (the game's PropsAnimator): its mesh rises and falls about where it started, on
# the level's clock, every frame until the ball is caught. The ball is not turned or scaled, so
# its mesh's local offset is the world's. With the level's culling on, a ball out of the camera's
# view neither bobs nor glows (the phase comes from the clock, so it is right again at once).
extends Spatial

const REACH = 1.0  # a ball and its seams, with room

var mesh = null
var glow = null
var frequency = 180.0
var amplitude = 0.15
var level = null
var _seen = true
var _anchor = null


func _process(_delta):
	if level.cull:
		if _anchor == null:
			_anchor = get_parent().global_transform.origin
		var seen = level.may_see(_anchor, REACH + abs(amplitude))
		if seen != _seen:
			_seen = seen
			if glow != null:
				glow.emitting = seen
		if not seen:
			return
	mesh.translation = Vector3(0, sin(level.clock * 0.017453292 * frequency) * amplitude, 0)


func stop():
	set_process(false)
	mesh.translation = Vector3()
