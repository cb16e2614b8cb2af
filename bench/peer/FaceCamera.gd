# Turned to the camera every frame (the game's LookAtCamera): glints and cards that face the eye.
extends Spatial

var level = null


func _process(_delta):
	var eye = level.camera.global_transform.origin
	var here = global_transform.origin
	if eye.distance_squared_to(here) > 1e-8:
		look_at(eye, Vector3.UP)
