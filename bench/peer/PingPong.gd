# A decor piece's to-and-fro (the game's PingPongMover): up and down `magnitude` from where it
# stands, `speed` sweeps a second, on the level's clock, every frame.
extends Spatial

var speed = 0.35
var magnitude = 0.15
var reverse = false
var level = null
var _start = Vector3()
var _placed = false


# Where it stands once the level has put it there (a scattered piece is placed after it is made).
func _place():
	_placed = true
	_start = global_transform.origin


func _process(_delta):
	if not _placed:
		_place()
	var p = 1.0 - abs(fmod(level.clock * speed, 2.0) - 1.0)
	var at = global_transform
	at.origin = Vector3(_start.x, _start.y - p * magnitude if reverse else _start.y + p * magnitude, _start.z)
	global_transform = at
