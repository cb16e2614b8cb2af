# Poisson disc points over a rectangle, as the game's decor scatterer draws them: points at least
# `radius` apart, grown from the rectangle's centre, `tries` candidates per spawn point.
extends Reference


static func points(radius, size, random, tries):
	var cell = radius / 1.4142135
	var columns = int(ceil(size.x / cell))
	var rows = int(ceil(size.y / cell))
	var grid = {}
	var out = []
	var spawns = [size * 0.5]
	while not spawns.empty():
		var index = random.range_int(0, spawns.size())
		var centre = spawns[index]
		var accepted = false
		for _i in range(tries):
			var angle = random.value() * 3.1415927 * 2
			var candidate = centre + Vector2(sin(angle), cos(angle)) * random.range_float(radius, 2 * radius)
			if not _valid(candidate, size, cell, columns, rows, radius, grid):
				continue
			out.append(candidate)
			spawns.append(candidate)
			grid[_key(candidate, cell, columns, rows)] = candidate
			accepted = true
			break
		if not accepted:
			spawns.remove(index)
	return out


static func _key(p, cell, columns, rows):
	return Vector2(min(int(p.x / cell), columns - 1), min(int(p.y / cell), rows - 1))


static func _valid(p, size, cell, columns, rows, radius, grid):
	if not (p.x >= 0 and p.x < size.x and p.y >= 0 and p.y < size.y):
		return false
	var k = _key(p, cell, columns, rows)
	for x in range(k.x - 2, k.x + 3):
		for y in range(k.y - 2, k.y + 3):
			var other = grid.get(Vector2(x, y))
			if other != null and p.distance_squared_to(other) < radius * radius:
				return false
	return true
