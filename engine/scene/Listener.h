#pragma once
// What every listener component (SignalListener.h, detail/VariableListener.h) shares, so that
// tools can list the wiring: the signal or shared variable whose raises or changes it answers.
// No cost while the game runs; nothing calls it there.
namespace Engine {

class Asset;

class Listener {
public:
    // The asset answered, or nullptr while unassigned.
    virtual const Asset* Source() const = 0;

protected:
    ~Listener() = default;
};

}  // namespace Engine
