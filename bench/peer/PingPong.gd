# A decor piece's to-and-fro (the game's PingPongMover): up and down `magnitude` from where it
# stands, `speed` sweeps a second, on the level's clock, every frame. The piece is only turned
# about y, so up in its frame is the world's. With the level's culling on it rests while out of the
# camera's view (its place comes from the clock, so it is right again at once).
extends Spatial

const REACH = 3.0  # a decor piece, with room

var speed = 0.35
var magnitude = 0.15
var reverse = false
var level = null
var _anchor = null


func _process(_delta):
	if level.cull:
		if _anchor == null:
			_anchor = get_parent().global_transform.origin
		if not level.may_see(_anchor, REACH + abs(magnitude)):
			return
	var p = 1.0 - abs(fmod(level.clock * speed, 2.0) - 1.0)
	translation = Vector3(0, -p * magnitude if reverse else p * magnitude, 0)
