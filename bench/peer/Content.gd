# Reads the game's content folder: level and template files (a template reference is
# {"template": "relative/path.json", "set": {...}}), and the data assets of content/assets by id.
extends Reference

var root = ""
var assets = {}


func _init(content_root):
	root = content_root
	var dir = Directory.new()
	if dir.open(root + "/assets") != OK:
		return
	dir.list_dir_begin(true, true)
	var name = dir.get_next()
	while name != "":
		if name.ends_with(".json"):
			var data = read_json(root + "/assets/" + name)
			if data != null and data.has("assets"):
				for asset in data.assets:
					if asset.has("id"):
						assets[asset.id] = asset
		name = dir.get_next()
	dir.list_dir_end()


static func read_json(path):
	var file = File.new()
	if file.open(path, File.READ) != OK:
		return null
	var parsed = JSON.parse(file.get_as_text())
	file.close()
	if parsed.error != OK:
		push_error("%s:%d: %s" % [path, parsed.error_line, parsed.error_string])
		return null
	return parsed.result


# The object a node of scene data stands for: itself, or its template's root with the
# reference's name and transform (when given) over it. A reference's "set" is not applied: it
# wires the template's references to the level, which the peer makes by itself.
func resolve(node, base_dir):
	if not node.has("template"):
		return {"object": node, "dir": base_dir}
	var path = base_dir + "/" + node.template
	var data = read_json(path)
	if data == null:
		return null
	var object = data.root.duplicate(true)
	for key in ["name", "transform", "active", "tag"]:
		if node.has(key):
			object[key] = node[key]
	return {"object": object, "dir": path.get_base_dir()}


func asset(id):
	return assets.get(id)


func asset_value(id, fallback):
	var a = assets.get(id)
	if a == null:
		return fallback
	if a.has("Value"):
		return a.Value
	if a.has("InitialValue"):
		return a.InitialValue
	return fallback


static func component(object, type):
	for c in object.get("components", []):
		if c.get("type") == type:
			return c
	return null


static func child(object, name):
	for c in object.get("children", []):
		if c.get("name") == name:
			return c
	return null
