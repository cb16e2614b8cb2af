# One play of a level, built at run time from the game's level file and the templates and assets
# it names: the road (its top surface as a trimesh collider, as the game's is), the openings' gap
# volumes, the runner (a carrier moved along the track every frame at the level's speed, and under
# it a rigid body free along y only, with its ground sensor), the balls (trigger spheres that bob
# and glow, stick to the runner and ride in a stack over its head), the bars (solid boxes that
# knock the last ball off), the hoop and ring triggers of the goal, the side decor scattered from
# the strips' seeds, and a camera that follows. Taps come from a list of distances along the track.
extends Spatial

const Track = preload("res://Track.gd")
const Random = preload("res://Random.gd")
const Poisson = preload("res://Poisson.gd")
const Content = preload("res://Content.gd")
const Bobbing = preload("res://Bobbing.gd")
const PingPong = preload("res://PingPong.gd")
const Spinner = preload("res://Spinner.gd")
const FaceCamera = preload("res://FaceCamera.gd")
const FollowCamera = preload("res://FollowCamera.gd")
const RunnerBody = preload("res://RunnerBody.gd")

const INTRO_SECONDS = 3.5  # the camera's introduction before the run is released (1 + 2 + 0.5 s)

var content = null
# Off: the parts that only move things for the eye (bobbing, decor motion, particles, the run
# clip) are built but never stepped, to show what that work costs the peer.
var visual_work = true
# On: that work is done only for what the camera may see (its view widened by MARGIN metres), as
# our engine gates it; Godot's own VisibilityEnabler needs a drawing server, which a server build
# lacks, so this is the game's own test written in GDScript.
var cull = false
const MARGIN = 2.0
var _planes = []
var clock = 0.0
var camera = null
var ended = false
var won = false
var outcome = ""
var error = ""

var track = null
var track_origin = Vector3()
var speed = 7.0
var distance = 0.0
var max_distance = 0.0
var running = false
var taps = []
var next_tap = 0
var jump_velocity = Vector3(0, 7, 0)
var total_jumps = 2
var jumps = 0
var jumps_ended = false
var grounded = false

var runner = null       # the carrier
var body = null         # the runner's rigid body
var carried = []        # balls on the runner, oldest first
var stack = {}
var bursts = {}
var counts = {"balls_caught": 0, "balls_lost": 0, "bar_hits": 0, "ground_enter": 0, "ground_exit": 0,
	"gap_enter": 0, "hoop": 0, "ring": 0, "jumps": 0, "taps": 0}
# For a mover's random direction, which the game draws from its world's source: not draw for draw
# (the world's draws before depend on the whole game), only alike.
var world_random = Random.new(12345)
var animator = null     # the runner body's
var decor_count = 0
var road_triangles = 0
var _facing = Vector3(0, 0, 1)  # the game's forward, until the runner first moves
var _meshes = {}
var _bars_hit = {}


func build(content_reader, level_path, tap_distances):
	content = content_reader
	taps = tap_distances
	var data = Content.read_json(level_path)
	if data == null:
		error = "cannot read " + level_path
		return false
	total_jumps = int(content.asset_value("totalJumpCount", 2))
	var v = content.asset_value("forceDirection", [0, 7, 0])
	jump_velocity = Vector3(v[0], v[1], v[2])
	_build_object(data.root, level_path.get_base_dir(), self)
	if camera == null:
		_make_camera({})
	if track == null or runner == null:
		error = "the level has no track or no runner"
		return false
	_place_runner()
	if body == null:
		error = "the runner has no rigid body"
		return false
	camera.place()
	return true


# ---- building

func _build_object(node, dir, parent):
	var resolved = content.resolve(node, dir)
	if resolved == null:
		error = "cannot read template " + str(node.get("template"))
		return null
	var object = resolved.object
	var name = object.get("name", "Object")
	var spatial = _node_for(object)
	spatial.name = name
	if object.has("tag"):
		spatial.add_to_group(object.tag)
	parent.add_child(spatial)
	spatial.transform = _local_transform(object.get("transform", {}))
	if not object.get("active", true):
		spatial.visible = false
		return spatial  # inactive parts (the board's pieces) are not simulated
	for c in object.get("components", []):
		_add_component(spatial, c, object)
	for child in object.get("children", []):
		_build_object(child, resolved.dir, spatial)
	_after_children(spatial)
	return spatial


func _node_for(object):
	var rigid = Content.component(object, "Rigidbody")
	var sphere = Content.component(object, "SphereCollider")
	var box = Content.component(object, "BoxCollider")
	if rigid != null and not rigid.get("isKinematic", false):
		var rb = RunnerBody.new()
		rb.mass = rigid.get("mass", 1.0)
		rb.axis_lock_angular_x = true
		rb.axis_lock_angular_y = true
		rb.axis_lock_angular_z = true
		var locks = rigid.get("constraints", [])
		rb.axis_lock_linear_x = locks.has("FreezePositionX")
		rb.axis_lock_linear_z = locks.has("FreezePositionZ")
		rb.can_sleep = false
		return rb
	var collider = sphere if sphere != null else box
	if collider != null and rigid == null:
		return Area.new() if collider.get("isTrigger", false) else StaticBody.new()
	return Spatial.new()


static func _local_transform(t):
	var p = t.get("position", [0, 0, 0])
	var r = t.get("rotation", [0, 0, 0])
	var s = t.get("scale", [1, 1, 1])
	# The game's Euler order (z, then x, then y about world axes) is Godot's YXZ.
	var basis = Basis(Vector3(deg2rad(r[0]), deg2rad(r[1]), deg2rad(r[2]))) * Basis().scaled(Vector3(s[0], s[1], s[2]))
	return Transform(basis, Vector3(p[0], p[1], p[2]))


func _add_component(spatial, c, object):
	match c.get("type"):
		"MeshRenderer":
			_add_mesh(spatial, c.get("mesh", "mesh/cube"))
		"SphereCollider":
			var shape = SphereShape.new()
			shape.radius = c.get("radius", 0.5)
			_add_shape(spatial, shape, Vector3())
		"CapsuleCollider":
			var capsule = CapsuleShape.new()
			capsule.radius = c.get("radius", 0.5)
			capsule.height = max(0.0, c.get("height", 2.0) - 2.0 * capsule.radius)  # Godot's excludes the caps
			var holder = _add_shape(spatial, capsule, Vector3())
			holder.rotation_degrees = Vector3(90, 0, 0)  # Godot's capsule lies along z
		"BoxCollider":
			var boxshape = BoxShape.new()
			var size = c.get("size", [1, 1, 1])
			boxshape.extents = Vector3(size[0], size[1], size[2]) * 0.5
			var centre = c.get("center", [0, 0, 0])
			_add_shape(spatial, boxshape, Vector3(centre[0], centre[1], centre[2]))
		"TrackInfo":
			track = Track.new(c.Track._points, c.Track.get("_segmentStatus", []))
			track_origin = Vector3()
		"TrackMeshBuilder":
			_build_road(spatial, c)
		"TrackFollow":
			runner = spatial
		"PlayerController":
			speed = c.get("Speed", 7.0)
		"PropsAnimator":
			spatial.set_meta("bobbing", c)
		"PingPongMover":
			var mover = PingPong.new()
			mover.speed = c.get("speed", 1.0)
			mover.magnitude = c.get("magnitude", 1.0)
			mover.reverse = c.get("randomReverse", false) and world_random.value() > 0.5
			mover.level = self
			spatial.set_meta("mover", mover)
		"AutoRotator":
			var spin = Spinner.new()
			var axis = c.get("Speed", [0, 90, 0])
			spin.degrees_per_second = Vector3(axis[0], axis[1], axis[2])
			spatial.set_meta("mover", spin)
		"LookAtCamera":
			spatial.set_meta("facer", true)
		"ParticleSystem":
			_add_particles(spatial, c)
		"DecorScatter":
			_scatter(spatial, c)
		"Obstacle":
			spatial.add_to_group("Obstacle")
		"GapController":
			_watch(spatial, "_on_gap")
		"HoopController":
			_watch(spatial, "_on_hoop")
		"HoopRingController":
			_watch(spatial, "_on_ring")
		"PlayerGroundDetection":
			spatial.connect("body_entered", self, "_on_ground_enter")
			spatial.connect("body_exited", self, "_on_ground_exit")
		"Item":
			var release = c.get("releaseVelocity", [0, 0, 0])
			spatial.set_meta("release", Vector3(release[0], release[1], release[2]))
			_watch(spatial, "_on_ball")
		"ItemStack":
			stack = c
		"Animator":
			if object.get("name") == "Body":
				spatial.set_meta("clips", _clips(c))
		"VirtualCamera":
			if object.get("name") == "TrackCamera":
				_make_camera(c)


func _add_shape(spatial, shape, offset):
	var holder = CollisionShape.new()
	holder.shape = shape
	holder.transform.origin = offset
	spatial.add_child(holder)
	return holder


func _add_mesh(spatial, id):
	if not _meshes.has(id):
		_meshes[id] = _primitive(id)
	var instance = MeshInstance.new()
	instance.mesh = _meshes[id]
	spatial.add_child(instance)


# Nothing is drawn in a server build; each piece still is a visual instance the scene moves.
static func _primitive(id):
	match id:
		"mesh/sphere":
			var s = SphereMesh.new()
			s.radius = 0.5
			s.height = 1.0
			return s
		"mesh/cylinder", "mesh/torus":
			var c = CylinderMesh.new()
			c.top_radius = 0.5
			c.bottom_radius = 0.5
			return c
		"mesh/cone":
			var k = CylinderMesh.new()
			k.top_radius = 0.0
			k.bottom_radius = 0.5
			k.height = 1.0
			return k
		"mesh/capsule":
			var p = CapsuleMesh.new()
			p.radius = 0.5
			return p
		"mesh/plane":
			var q = PlaneMesh.new()
			q.size = Vector2(10, 10)
			return q
	var cube = CubeMesh.new()
	cube.size = Vector3(1, 1, 1)
	return cube


func _add_particles(spatial, c):
	var p = CPUParticles.new()
	var life = c.get("startLifetime", {"min": 1, "max": 1})
	var speed_range = c.get("startSpeed", {"min": 1, "max": 1})
	var size = c.get("startSize", {"min": 0.1, "max": 0.1})
	p.lifetime = life.max
	p.lifetime_randomness = 1.0 - life.min / max(1e-4, life.max)
	var looping = c.get("looping", true)
	# Godot emits `amount` a lifetime; the game's looping systems give a rate per second.
	p.amount = max(1, int(round(c.get("rateOverTime", 10) * (life.min + life.max) * 0.5))) if looping else int(c.get("maxParticles", 16))
	p.one_shot = not looping
	p.explosiveness = 0.0 if looping else 1.0
	p.emitting = looping and c.get("playOnAwake", true) and visual_work
	p.local_coords = c.get("simulationSpace", "Local") != "World"
	p.emission_shape = CPUParticles.EMISSION_SHAPE_SPHERE
	p.emission_sphere_radius = c.get("radius", 0.5)
	p.direction = Vector3.UP
	p.spread = 180.0
	p.initial_velocity = speed_range.max
	p.initial_velocity_random = 1.0 - speed_range.min / max(1e-4, speed_range.max)
	p.scale_amount = size.max
	p.scale_amount_random = 1.0 - size.min / max(1e-4, size.max)
	p.gravity = Vector3(0, -9.81 * c.get("gravityModifier", 0.0), 0)
	var ramp = Gradient.new()
	var keys = c.get("colorOverLifetime", [])
	if keys.size() >= 2:
		ramp.offsets = PoolRealArray([keys[0].time, keys[keys.size() - 1].time])
		var a = keys[0].color
		var b = keys[keys.size() - 1].color
		ramp.colors = PoolColorArray([Color(a[0], a[1], a[2], a[3]), Color(b[0], b[1], b[2], b[3])])
		p.color_ramp = ramp
	var quad = QuadMesh.new()
	quad.size = Vector2(1, 1)
	p.mesh = quad
	spatial.add_child(p)
	if not looping:
		bursts[spatial.name] = p
	spatial.set_meta("particles", p)


func _watch(area, handler):
	area.connect("body_entered", self, handler, [area])


func _make_camera(c):
	camera = FollowCamera.new()
	var o = c.get("followOffset", [0, 5.4, -8.6])
	camera.offset = Vector3(o[0], o[1], o[2])
	camera.position_damping = c.get("positionDamping", 0.15)
	camera.rotation_damping = c.get("rotationDamping", 0.12)
	camera.name = "PeerCamera"
	# The lens of the game scene's main camera: vertical field of view and clip planes.
	var scene = Content.read_json(content.root + "/scenes/game.json")
	var lens = _find_component({"children": scene.get("objects", [])} if scene != null else {}, "Camera")
	if lens != null:
		camera.fov = lens.get("fieldOfView", 60)
		camera.near = lens.get("nearClipPlane", 0.3)
		camera.far = lens.get("farClipPlane", 1000)


static func _find_component(object, type):
	var found = Content.component(object, type)
	if found != null:
		return found
	for child in object.get("children", []):
		found = _find_component(child, type)
		if found != null:
			return found
	return null


# Decor strips: Poisson disc points from the strip's seed, each a random piece of the game's decor
# set turned to a random heading, as the game scatters them.
func _scatter(spatial, c):
	var set = content.asset("decorSet")
	if set == null:
		return
	var random = Random.new(int(c.get("seed", 1)))
	var region = c.get("regionSize", [10, 10])
	var holder = Spatial.new()
	holder.name = "Decor"
	spatial.add_child(holder)
	for p in Poisson.points(c.get("radius", 3.0), Vector2(region[0], region[1]), random, int(c.get("numSamplesBeforeRejection", 30))):
		var piece = set.decor[random.range_int(0, set.decor.size())]
		var copy = _build_object(piece, content.root + "/assets", holder)
		copy.transform = Transform(Basis(Vector3.UP, deg2rad(random.range_float(0.0, 360.0))), Vector3(p.x, 0, p.y))
		decor_count += 1


# The runner body's states and their clips as Godot animations by state name.
func _clips(c):
	var out = {}
	for state in c.get("states", []):
		var clip = content.asset(state.get("clip", ""))
		if clip != null:
			out[state.name] = _animation(clip)
	return out


# One linear value track a curve: the game's local Euler angles, positions and scales as Godot's
# rotation_degrees, translation and scale.
func _animation(clip):
	var anim = Animation.new()
	anim.length = clip.get("length", 1.0)
	anim.loop = clip.get("loop", false)
	var properties = {"localEulerAngles": "rotation_degrees", "localPosition": "translation", "localScale": "scale"}
	for curve in clip.get("curves", []):
		var parts = curve.property.split(".")
		if not properties.has(parts[0]):
			continue
		var track = anim.add_track(Animation.TYPE_VALUE)
		anim.track_set_path(track, NodePath(curve.path + ":" + properties[parts[0]] + ":" + parts[1]))
		anim.track_set_interpolation_type(track, Animation.INTERPOLATION_LINEAR)
		for key in curve.curve.get("keys", []):
			anim.track_insert_key(track, key.time, key.value)
	return anim


func _after_children(spatial):
	if spatial.has_meta("bobbing"):
		var c = spatial.get_meta("bobbing")
		var bob = Bobbing.new()
		bob.name = "Bobbing"
		bob.mesh = spatial.get_node("Mesh")
		bob.frequency = c.get("Frequency", 180.0)
		bob.amplitude = c.get("Amplitude", 0.15)
		bob.level = self
		if spatial.has_node("Glow"):
			bob.glow = spatial.get_node("Glow").get_meta("particles")
		spatial.add_child(bob)
		bob.set_process(visual_work)
	if spatial.has_meta("clips"):
		animator = AnimationPlayer.new()
		animator.name = "Animator"
		spatial.add_child(animator)
		var clips = spatial.get_meta("clips")
		for state in clips:
			animator.add_animation(state, clips[state])
		_animate("Idle")
	if spatial.has_meta("mover"):
		# The motion moves the piece; its parts hang under it.
		var mover = spatial.get_meta("mover")
		mover.name = "Motion"
		mover.level = self
		for part in spatial.get_children():
			spatial.remove_child(part)
			mover.add_child(part)
		spatial.add_child(mover)
		mover.set_process(visual_work)
	if spatial.has_meta("facer"):
		var facer = FaceCamera.new()
		facer.level = self
		facer.name = "Facing"
		for part in spatial.get_children():
			spatial.remove_child(part)
			facer.add_child(part)
		spatial.add_child(facer)
		facer.set_process(visual_work)


func _build_road(spatial, c):
	var width = c.get("width", 2.0)
	var kerb = c.get("kerbHeight", 0.1)
	var road = StaticBody.new()
	road.name = "TrackCollider"
	road.add_to_group("Track")
	spatial.add_child(road)
	var faces = PoolVector3Array()
	for run in track.runs(int(c.get("resolution", 16))):
		if run.enabled:
			var rings = Track.with_stripe_boundaries(run.rings, c.get("stripeLength", 1.5))
			faces.append_array(Track.surface_triangles(rings, width, kerb))
		else:
			_gap_volume(spatial, Track.opening_box(run.rings, width, c.get("gapClearance", 0.5), c.get("gapDepth", 5.0)))
	var shape = ConcavePolygonShape.new()
	shape.set_faces(faces)
	_add_shape(road, shape, Vector3())
	var mesh = ArrayMesh.new()
	var arrays = []
	arrays.resize(Mesh.ARRAY_MAX)
	arrays[Mesh.ARRAY_VERTEX] = faces
	mesh.add_surface_from_arrays(Mesh.PRIMITIVE_TRIANGLES, arrays)
	var shown = MeshInstance.new()
	shown.name = "TrackMesh"
	shown.mesh = mesh
	spatial.add_child(shown)
	road_triangles = faces.size() / 3


func _gap_volume(spatial, box):
	var area = Area.new()
	area.name = "TrackGap"
	var shape = BoxShape.new()
	shape.extents = box.size * 0.5
	_add_shape(area, shape, Vector3())
	spatial.add_child(area)
	area.transform = Transform(box.basis, box.centre)
	_watch(area, "_on_gap")


func _place_runner():
	track_origin = runner.get_parent().get_node("Track").transform.origin if runner.get_parent().has_node("Track") else Vector3()
	track.evaluate_parameters(1024)
	max_distance = track.length
	body = _find_body(runner)
	if body == null:
		return
	body.set_as_toplevel(true)
	body.contact_monitor = true
	body.contacts_reported = 8
	body.connect("body_entered", self, "_on_runner_contact")
	add_child(camera)
	camera.follow = runner
	camera.look_at_node = runner.get_node("CameraTarget") if runner.has_node("CameraTarget") else runner
	_move(0.0)


static func _find_body(node):
	for child in node.get_children():
		if child is RigidBody:
			return child
		var found = _find_body(child)
		if found != null:
			return found
	return null


# ---- playing (the level's clock and the runner, every frame)

# Whether a sphere may be in the camera's view, from the planes of the last frame's view.
func may_see(centre, radius):
	for plane in _planes:
		if plane.distance_to(centre) > radius + MARGIN:
			return false
	return true


func _process(delta):
	clock += delta
	if cull:
		_planes = camera.get_frustum()
	if ended:
		return
	if not running and clock >= INTRO_SECONDS:
		running = true
		_animate("Run")
	if running:
		_tap_when_due()
		_move(speed * delta)
	_settle_stack(delta)


func _tap_when_due():
	if next_tap < taps.size() and distance >= taps[next_tap]:
		counts.taps += 1
		while next_tap < taps.size() and taps[next_tap] <= distance:
			next_tap += 1
		_jump()


func _jump():
	jumps += 1
	if jumps > total_jumps or jumps_ended:
		return
	counts.jumps += 1
	body.apply_central_impulse(jump_velocity * body.mass)
	_burst("JumpDust")
	_animate("Jump")


func _move(step):
	var old = runner.global_transform.origin
	distance = clamp(distance + step, 0.0, max_distance)
	var position = track.evaluate_time(track.time_from_distance(distance)) + track_origin
	var heading = Vector3(position.x - old.x, 0, position.z - old.z)
	if heading.length() != 0:
		_facing = heading
	var turned = Track.look_basis(_facing)
	runner.global_transform = Transform(turned, position)
	# The body is moved by hand as far as its carrier went, keeping its height and velocity, as the
	# game syncs a dynamic body whose transform was moved; physics then only lifts and drops it.
	body.carried += position - old
	body.heading = turned


# Carried balls glide to their places in the stack and shrink to the carried size.
func _settle_stack(delta):
	if carried.empty():
		return
	var across = int(stack.get("columns", 3))
	var ahead = int(stack.get("rows", 2))
	var max_layers = int(stack.get("maxLayers", 4))
	var widen = 0
	while max_layers > 0 and (across + widen) * (ahead + widen) * max_layers < carried.size():
		widen += 1
	var shrink = float(across) / float(across + widen)
	across += widen
	ahead += widen
	var o = stack.get("origin", [0, 1.3, 0])
	var origin = Vector3(o[0], o[1], o[2])
	var gap = stack.get("spacing", 0.62) * shrink
	var layer_height = stack.get("layerHeight", 0.56) * shrink
	var k = 1.0 - exp(-stack.get("settleRate", 14.0) * delta)
	var size = Vector3.ONE * (stack.get("carriedScale", 1.0) * shrink)
	for i in range(carried.size()):
		var ball = carried[i]
		var per_layer = across * ahead
		var slot = origin + Vector3((i % across - 0.5 * (across - 1)) * gap, (i / per_layer) * layer_height, (i % per_layer / across) * gap)
		var t = ball.transform
		var scale = t.basis.get_scale()
		t.origin = t.origin + (slot - t.origin) * k
		t.basis = Basis().scaled(scale + (size - scale) * k)
		ball.transform = t


# The body's animator goes to a state as the game's triggers move it ("run", "jump").
func _animate(state):
	if animator != null and visual_work and animator.has_animation(state):
		animator.play(state)


func _burst(name):
	if bursts.has(name) and visual_work:
		bursts[name].restart()
		bursts[name].emitting = true


# ---- contacts

func _is_runner(other):
	return other == body


func _on_ground_enter(other):
	if other.is_in_group("Track") and not grounded:
		grounded = true
		counts.ground_enter += 1
		jumps = 0
		_burst("LandingDust")
		if running:
			_animate("Run")


func _on_ground_exit(other):
	if other.is_in_group("Track") and grounded:
		grounded = false
		counts.ground_exit += 1


func _on_ball(other, ball):
	if not _is_runner(other) or ended or ball.has_meta("caught"):
		return
	ball.set_meta("caught", true)
	call_deferred("_catch", ball)


func _catch(ball):
	counts.balls_caught += 1
	if ball.has_node("Bobbing"):
		ball.get_node("Bobbing").stop()
	if ball.has_node("Glow"):
		ball.get_node("Glow").get_meta("particles").emitting = false
	ball.monitoring = false
	var at = ball.global_transform
	ball.get_parent().remove_child(ball)
	body.add_child(ball)
	ball.global_transform = at
	carried.append(ball)
	_burst("CollectPop")


func _on_runner_contact(other):
	if other.is_in_group("Obstacle") and not _bars_hit.has(other):
		_bars_hit[other] = true
		counts.bar_hits += 1
		_burst("HitSparks")
		call_deferred("_lose_ball")


# The last ball flies off on its own body; with none left the run is over.
func _lose_ball():
	if carried.empty():
		_end(false, "game over")
		return
	var ball = carried.pop_back()
	counts.balls_lost += 1
	var launch = ball.get_meta("release")
	if ball.transform.origin.x < 0:
		launch.x = -launch.x
	launch = body.global_transform.basis.xform(launch)
	var at = ball.global_transform.orthonormalized()
	var flying = RigidBody.new()
	flying.name = ball.name
	var shape = SphereShape.new()
	shape.radius = 0.42
	_add_shape(flying, shape, Vector3())
	ball.get_parent().remove_child(ball)
	add_child(flying)
	flying.global_transform = at
	ball.transform = Transform()
	flying.add_child(ball)
	flying.linear_velocity = launch


func _on_gap(other, _area):
	if _is_runner(other) and not ended:
		counts.gap_enter += 1
		_end(false, "gap")


func _on_hoop(other, _area):
	if _is_runner(other) and counts.hoop == 0:
		counts.hoop += 1
		jumps_ended = true
		var v = body.linear_velocity
		v.y = min(v.y, 0.0)
		body.linear_velocity = v
		_burst("Sparkle")


func _on_ring(other, _area):
	if _is_runner(other) and counts.ring == 0:
		counts.ring += 1
		_end(true, "win")


func _end(is_win, why):
	if ended:
		return
	ended = true
	won = is_win
	outcome = why
