# A ball's bobbing (the game's PropsAnimator): its mesh rises and falls about where it started, on
# the level's clock, every frame until the ball is caught.
extends Spatial

var mesh = null
var frequency = 180.0
var amplitude = 0.15
var level = null
var _start = Vector3()
var _placed = false


# Where it stands once the level has put it there (a scattered piece is placed after it is made).
func _place():
	_placed = true
	_start = mesh.global_transform.origin


func _process(_delta):
	if not _placed:
		_place()
	var t = level.clock
	var at = mesh.global_transform
	at.origin = _start + Vector3.UP * (sin(t * 0.017453292 * frequency) * amplitude)
	mesh.global_transform = at


func stop():
	set_process(false)
	mesh.transform.origin = Vector3()
