# Turned to the camera every frame (the game's LookAtCamera): glints and cards that face the eye.
# With the level's culling on, not while out of view.
extends Spatial

const REACH = 2.0

var level = null


func _process(_delta):
	var here = global_transform.origin
	if level.cull and not level.may_see(here, REACH):
		return
	var eye = level.camera.global_transform.origin
	if eye.distance_squared_to(here) > 1e-8:
		look_at(eye, Vector3.UP)
