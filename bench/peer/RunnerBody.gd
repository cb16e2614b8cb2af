# The runner's body: free along y only. Its carrier's moves along the track reach it inside the
# physics step, as the game moves a dynamic body whose transform was moved by hand (keeping its
# velocity): the carrier's displacement since the last step and its heading.
extends RigidBody

var carried = Vector3()
var heading = Basis()


func _integrate_forces(state):
	var at = state.transform
	at.origin += carried
	at.basis = heading
	state.transform = at
	carried = Vector3()
