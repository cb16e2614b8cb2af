# The game's seeded random source, draw for draw: a 32-bit Mersenne Twister, floats from 24 bits
# over 2^24 - 1 (both ends reached) and ints by Lemire's method, as the game draws them, so that a
# decor strip scattered from the same seed gets the same pieces in the same places.
extends Reference

const N = 624
const M = 397
const MASK = 0xFFFFFFFF

var _mt = []  # a plain Array: PoolIntArray holds 32-bit signed ints
var _index = N


func _init(seed_value):
	_mt.resize(N)
	_mt[0] = seed_value & MASK
	for i in range(1, N):
		var prev = _mt[i - 1]
		_mt[i] = (1812433253 * (prev ^ (prev >> 30)) + i) & MASK
	_index = N


func _twist():
	for i in range(N):
		var y = (_mt[i] & 0x80000000) | (_mt[(i + 1) % N] & 0x7FFFFFFF)
		var v = _mt[(i + M) % N] ^ (y >> 1)
		if y & 1:
			v ^= 0x9908B0DF
		_mt[i] = v
	_index = 0


func next_u32():
	if _index >= N:
		_twist()
	var y = _mt[_index]
	_index += 1
	y ^= y >> 11
	y ^= (y << 7) & 0x9D2C5680
	y ^= (y << 15) & 0xEFC60000
	y ^= y >> 18
	return y & MASK


func value():
	return float(next_u32() & 0xFFFFFF) / 16777215.0


func range_float(lo, hi):
	return lo + (hi - lo) * value()


# An int in [lo, hi).
func range_int(lo, hi):
	if hi <= lo:
		return lo
	var span = hi - lo
	var product = next_u32() * span
	var low = product & MASK
	if low < span:
		var threshold = ((1 << 32) - span) % span
		while low < threshold:
			product = next_u32() * span
			low = product & MASK
	return lo + (product >> 32)
