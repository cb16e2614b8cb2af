#pragma once
// One named material parameter's transition, as scene data lists it: from `initialValue` (which
// Start restores) towards `finalValue`, by steps that the owner hands to Update. The generic
// record does nothing; typed records (ShaderParamFloat) say how a step moves the value.
#include <string>

template <class T>
class ShaderParamInfo {
public:
    virtual ~ShaderParamInfo() = default;

    std::string param;
    // The declared length of the transition; the float form does not read it.
    float duration = 1;
    T initialValue{};
    T finalValue{};

    virtual void Start() {}
    virtual void Update(T) {}
    virtual bool IsCompleted() const { return false; }
    virtual T CurrentValue() const { return currentValue; }

    template <class V>
    void Reflect(V& v) {
        v.Field("param", param);
        v.Field("duration", duration);
        v.Field("initialValue", initialValue);
        v.Field("finalValue", finalValue);
    }

protected:
    T currentValue{};
};
