# A ball's bobbing (the game's PropsAnimator): its mesh rises and falls about where it started, on
# the level's clock, every frame until the ball is caught. The ball is not turned or scaled, so
# its mesh's local offset is the world's.
extends Spatial

var mesh = null
var frequency = 180.0
var amplitude = 0.15
var level = null


func _process(_delta):
	mesh.translation = Vector3(0, sin(level.clock * 0.017453292 * frequency) * amplitude, 0)


func stop():
	set_process(false)
	mesh.translation = Vector3()
