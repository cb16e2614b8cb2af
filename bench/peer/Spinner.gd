# Turning about a local axis at a steady rate, degrees a second (the game's AutoRotator). With the
# level's culling on it keeps count of the time while out of view and turns by all of it when seen.
extends Spatial

const REACH = 3.0

var degrees_per_second = Vector3(0, 90, 0)
var level = null
var _owed = 0.0


func _process(delta):
	_owed += delta
	if level.cull and not level.may_see(get_parent().global_transform.origin, REACH):
		return
	rotation_degrees += degrees_per_second * _owed
	_owed = 0.0
