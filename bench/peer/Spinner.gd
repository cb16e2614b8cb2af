# Turning about a local axis at a steady rate, degrees a second (the game's AutoRotator).
extends Spatial

var degrees_per_second = Vector3(0, 90, 0)
var level = null


func _process(delta):
	rotation_degrees += degrees_per_second * delta
