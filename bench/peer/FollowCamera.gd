# The track camera: behind and above the runner in its heading's frame, looking at a point ahead
# of it, both damped (the game's virtual camera with followSpace "Heading").
extends Camera

var follow = null
var look_at_node = null
var offset = Vector3(0, 5.4, -8.6)
var position_damping = 0.15
var rotation_damping = 0.12


func place():
	var target = _goal()
	global_transform = Transform(_facing(target, look_at_node.global_transform.origin), target)


func _goal():
	var heading = follow.global_transform.basis
	return follow.global_transform.origin + heading.xform(offset)


func _facing(from, to):
	# A Godot camera looks along its -z (ours along +z), so its frustum faces the target.
	return Transform().looking_at(to - from, Vector3.UP).basis if from != to else Basis()


func _process(delta):
	var at = global_transform
	var k = 1.0 - exp(-delta / max(1e-4, position_damping))
	at.origin = at.origin.linear_interpolate(_goal(), k)
	var want = Quat(_facing(at.origin, look_at_node.global_transform.origin))
	var r = 1.0 - exp(-delta / max(1e-4, rotation_damping))
	at.basis = Basis(Quat(at.basis).slerp(want, r))
	global_transform = at
