/*
 * Lifts outline points into the z = 0 plane, checking the index on each read.
 */
#include "game/track/ProfileShape.h"

#include "engine/core/Errors.h"

namespace Tarvex::TrackBuilder {

Engine::Vector3 ProfileShape::operator[](int i) const {
    const Engine::Vector2& point = Engine::At(Points, i);
    return {point.x, point.y, 0};
}

}  // namespace Tarvex::TrackBuilder
