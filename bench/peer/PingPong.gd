# A decor piece's to-and-fro (the game's PingPongMover): up and down `magnitude` from where it
# stands, `speed` sweeps a second, on the level's clock, every frame. The piece is only turned
# about y, so up in its frame is the world's.
extends Spatial

var speed = 0.35
var magnitude = 0.15
var reverse = false
var level = null


func _process(_delta):
	var p = 1.0 - abs(fmod(level.clock * speed, 2.0) - 1.0)
	translation = Vector3(0, -p * magnitude if reverse else p * magnitude, 0)
