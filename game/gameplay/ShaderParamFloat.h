#pragma once
// A float transition: each Update adds its step, and the value lands exactly on `finalValue` as
// soon as its magnitude would pass the target's. Towards a larger positive target that is a ramp;
// towards a target of smaller magnitude (0 included) it arrives at the first step.
#include "game/gameplay/ShaderParamInfo.h"

class ShaderParamFloat : public ShaderParamInfo<float> {
public:
    void Start() override;
    void Update(float step) override;
    bool IsCompleted() const override;
};
