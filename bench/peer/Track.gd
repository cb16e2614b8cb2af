# The level's Bezier track as the game measures it: cubic segments (anchor, control, control,
# anchor, ...), an arc-length table at the follower's resolution (samples j / r of each segment,
# each measured from the one before, the first from the segment's start), the road's top surface
# swept from the built-in road profile and the openings that disabled segments leave.
extends Reference

var points = []       # Vector3, offsets from the track object's position
var enabled = []      # one flag per segment
var lut_time = PoolRealArray()
var lut_dist = PoolRealArray()
var length = 0.0


func _init(stored_points, stored_flags):
	for p in stored_points:
		points.append(Vector3(p[0], p[1], p[2]))
	for f in stored_flags:
		enabled.append(bool(f))


func segment_count():
	return int((points.size() - 4) / 3) + 1


func segment_enabled(i):
	return i >= enabled.size() or enabled[i]


static func bezier(a, b, c, d, t):
	var u = 1.0 - t
	return a * (u * u * u) + b * (3.0 * u * u * t) + c * (3.0 * u * t * t) + d * (t * t * t)


static func velocity(a, b, c, d, t):
	var t2 = t * t
	return a * (6.0 * t - 3.0 * t2 - 3.0) + b * (9.0 * t2 - 12.0 * t + 3.0) + c * (6.0 * t - 9.0 * t2) + d * (3.0 * t2)


func evaluate_time(t):
	var i = clamp(int(floor(t)), 0, segment_count() - 1)
	var k = 3 * i
	return bezier(points[k], points[k + 1], points[k + 2], points[k + 3], t - i)


func evaluate_parameters(resolution):
	lut_time.resize(0)
	lut_dist.resize(0)
	var total = 0.0
	var step = 1.0 / resolution
	for s in range(segment_count()):
		var k = 3 * s
		var a = points[k]
		var b = points[k + 1]
		var c = points[k + 2]
		var d = points[k + 3]
		var previous = a
		for j in range(resolution):
			var p = bezier(a, b, c, d, step * j)
			total += previous.distance_to(p)
			previous = p
			lut_time.append(s + step * j)
			lut_dist.append(total)
	length = total


# The first table interval enclosing `value` on a never-falling key, by bisection.
static func _interval(keys, value):
	var n = keys.size()
	if n < 2 or value < keys[0] or value > keys[n - 1]:
		return -1
	var lo = 0
	var hi = n - 1
	while lo < hi:
		var mid = (lo + hi) / 2
		if keys[mid] < value:
			lo = mid + 1
		else:
			hi = mid
	return max(0, lo - 1)


static func _remap(from_keys, to_keys, i, value):
	var span = from_keys[i + 1] - from_keys[i]
	var f = 0.0 if span == 0.0 else (value - from_keys[i]) / span
	return lerp(to_keys[i], to_keys[i + 1], f)


func time_from_distance(dx):
	var i = _interval(lut_dist, dx)
	if i < 0:
		return dx / lut_dist[lut_dist.size() - 1]
	return _remap(lut_dist, lut_time, i, dx)


func distance_from_time(tx):
	var i = _interval(lut_time, tx)
	if i < 0:
		return tx * lut_dist[lut_dist.size() - 1]
	return _remap(lut_time, lut_dist, i, tx)


# Samples of runs of enabled or disabled segments at `resolution` per segment and the end anchor,
# each with a level frame: forward along the curve, right perpendicular to world up.
func runs(resolution):
	var out = []
	var step = 1.0 / resolution
	var right = Vector3.RIGHT
	var travelled = 0.0
	var previous = null
	for s in range(segment_count()):
		var on = segment_enabled(s)
		if out.empty() or out.back().enabled != on:
			out.append({"enabled": on, "first": s, "count": 0, "rings": []})
		var run = out.back()
		run.count += 1
		var k = 3 * s
		for j in range(resolution + 1):
			var t = step * j if j < resolution else 1.0
			var p = bezier(points[k], points[k + 1], points[k + 2], points[k + 3], t)
			var v = velocity(points[k], points[k + 1], points[k + 2], points[k + 3], t)
			if previous != null:
				travelled += previous.distance_to(p)
			previous = p
			if not run.rings.empty() and run.rings.back().position.distance_to(p) <= 1e-5:
				continue
			var forward = v.normalized()
			var level = Vector3.UP.cross(forward)
			if level.length() > 1e-5:
				right = level.normalized()
			run.rings.append({"position": p, "forward": forward, "right": right, "up": forward.cross(right), "v": travelled})
	return out


# A ring at every stripe boundary (every `stripe` metres along the road) between two samples, as
# the game's road has them: its collider is made of the same rows.
static func with_stripe_boundaries(rings, stripe):
	if stripe <= 0:
		return rings
	var out = []
	for k in range(rings.size()):
		if k > 0:
			var a = rings[k - 1]
			var b = rings[k]
			var first = floor(a.v / stripe) + 1
			var count = int(ceil(b.v / stripe) - first)
			if count <= 64:
				for m in range(count):
					var v = (first + m) * stripe
					if v > a.v and v < b.v:
						out.append(_between(a, b, v))
		out.append(rings[k])
	return out


static func _between(a, b, v):
	var s = (v - a.v) / (b.v - a.v)
	var forward = (a.forward + (b.forward - a.forward) * s).normalized()
	var right = (a.right + (b.right - a.right) * s).normalized()
	return {"position": a.position + (b.position - a.position) * s, "forward": forward, "right": right,
		"up": forward.cross(right), "v": v}


# Triangles (three Vector3 a piece) of the road's faces that one can stand on: the road between
# the kerbs at the curve's height and the kerbs' tops, as the game's collider has them.
static func surface_triangles(rings, width, kerb_height):
	var half = width * 0.5
	var inner = half - min(0.15, half * 0.5)
	var strips = [[inner, half, kerb_height], [-inner, inner, 0.0], [-half, -inner, kerb_height]]
	var faces = PoolVector3Array()
	for r in range(1, rings.size()):
		var a = rings[r - 1]
		var b = rings[r]
		for strip in strips:
			var a0 = a.position + a.right * strip[0] + a.up * strip[2]
			var a1 = a.position + a.right * strip[1] + a.up * strip[2]
			var b0 = b.position + b.right * strip[0] + b.up * strip[2]
			var b1 = b.position + b.right * strip[1] + b.up * strip[2]
			faces.append_array(PoolVector3Array([a0, b0, b1, a0, b1, a1]))
	return faces


# The box under an opening: turned about y to the run's chord, covering the road's width, its top
# `clearance` below the run's lowest sample and `depth` tall. Returns centre, rotation and size.
static func opening_box(rings, width, clearance, depth):
	var origin = rings[0].position
	var heading = rings.back().position - origin
	heading.y = 0
	if heading.length() <= 1e-5:
		heading = Vector3(rings[0].forward.x, 0, rings[0].forward.z)
	var basis = look_basis(heading)
	var to_local = basis.inverse()
	var lo = Vector3(1e30, 1e30, 1e30)
	var hi = -lo
	var lowest = 1e30
	for ring in rings:
		lowest = min(lowest, ring.position.y)
		for x in [-width * 0.5, width * 0.5]:
			var local = to_local.xform(ring.position + ring.right * x - origin)
			lo = Vector3(min(lo.x, local.x), min(lo.y, local.y), min(lo.z, local.z))
			hi = Vector3(max(hi.x, local.x), max(hi.y, local.y), max(hi.z, local.z))
	var top = lowest - clearance - origin.y
	lo.y = top - max(0.0, depth)
	hi.y = top
	return {"centre": origin + basis.xform((lo + hi) * 0.5), "basis": basis, "size": hi - lo}


# The game's look rotation: +z along `forward`, +y as near world up as it goes.
static func look_basis(forward):
	var z = forward.normalized()
	if z.length() < 1e-5:
		return Basis()
	var x = Vector3.UP.cross(z)
	if x.length() < 1e-5:
		x = Vector3.RIGHT
	x = x.normalized()
	return Basis(x, z.cross(x), z)
