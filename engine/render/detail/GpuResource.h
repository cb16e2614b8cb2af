#pragma once
// Internal to engine/render; game and app code include the headers of engine/render/ outside detail/ instead.
// Base of the data that the GPU backend mirrors (meshes, textures). It carries what the backend
// needs to keep its copy honest without owning the data: a version that changes with every edit
// (the backend uploads again) and a life token that expires with the resource (the backend frees
// its copy, even when a new resource later takes the same address). Costs one shared block each.
#include <cstdint>
#include <memory>

namespace Engine {

class GpuResource {
public:
    uint64_t Version() const { return _version; }
    const std::weak_ptr<const void>& LifeToken() const { return _weak; }

protected:
    GpuResource() = default;
    // A copy is a new resource with its own life; the backend uploads it separately.
    GpuResource(const GpuResource&) : GpuResource() {}
    GpuResource& operator=(const GpuResource&) {
        Changed();
        return *this;
    }
    ~GpuResource() = default;

    void Changed() { ++_version; }

private:
    std::shared_ptr<const void> _token = std::make_shared<char>(0);
    std::weak_ptr<const void> _weak = _token;
    uint64_t _version = 1;
};

}  // namespace Engine
