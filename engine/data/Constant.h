/*
 * Wraps a single value as an asset that Reflect exposes under the name "Value" and that readers
 * get by const reference, without a copy.
 */
#pragma once
// Read-only value assets.
#include "engine/core/Asset.h"
#include "engine/core/Math.h"

namespace Engine {

template <class T>
class Constant : public Asset {
public:
    const T& Value() const { return value; }

    template <class V>
    void Reflect(V& v) {
        v.Field("Value", value);
    }

    T value{};
};

class ConstInt : public Constant<int> {};
class ConstBool : public Constant<bool> {};
class ConstFloat : public Constant<float> {};
class ConstVector3 : public Constant<Vector3> {};

}  // namespace Engine
