#pragma once
// The GPU backend on OpenGL ES 3.0: compiles shaders, uploads meshes and textures, executes
// draw lists, blits for post-processing and reads pixels back. It needs a current GL ES 3.0
// context for its whole life (Window makes one) and must be destroyed before that context.
//
// It keeps a GPU copy of each mesh, texture and shader it has drawn, made on first use, refreshed
// when the resource's version changes and freed once the resource no longer exists
// (CollectGarbage, called once a frame by the render system). A shader that does not compile is
// logged once, with the driver's message, and its draws are skipped.
//
// Per draw list: one upload of the instance matrices and of the dynamic geometry, then per batch
// only the state that changed (program and render state, material parameters, mesh), and one
// instanced draw call.
//
// Frames in flight: EndFrame puts a fence after each frame's commands and waits for the fence of
// the frame two before, so the CPU is never more than kFramesInFlight frames ahead of the GPU.
// Without it a driver may queue frames without bound (memory grows, and a tap shows late).
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "engine/render/detail/Blitter.h"

namespace Engine {

struct DeviceStats {
    int drawCalls = 0;
    int instances = 0;
    int programBinds = 0;
    int materialBinds = 0;
    int meshBinds = 0;
    int stateChanges = 0;    // blend, cull and depth switches
    long long indices = 0;   // indices drawn, every instance counted: the vertex work of the frame
    int textureUploads = 0;  // images handed to the driver
};

class GLDevice final : public Blitter {
public:
    explicit GLDevice(Log& log);
    ~GLDevice() override;
    GLDevice(const GLDevice&) = delete;
    GLDevice& operator=(const GLDevice&) = delete;

    // Version, renderer and shading language of the context.
    std::string Describe() const;

    // The default framebuffer (the window); its size is the drawable size. HasDepth says whether
    // the window was made with a depth buffer.
    RenderTexture& ScreenTarget() { return *_screen; }
    void SetScreenSize(int width, int height);
    // An offscreen image from the pool; give it back with ReleaseTarget.
    RenderTexture& AcquireTarget(int width, int height, bool depth);
    void ReleaseTarget(const RenderTexture& target);

    // Draws into `target` from now on, over all of it; clears what is asked.
    void BeginPass(RenderTexture& target, const Color* clearColor, bool clearDepth);
    void Execute(const DrawList& list);
    // One mesh now, with the given view: for passes that draw outside a draw list (interface, text).
    void DrawMesh(const Mesh& mesh, int subMesh, const Material& material, const Matrix4& model,
                  const ViewUniforms& view);
    // Draws these vertices now, positions in world space under the view (an identity view makes
    // them clip space: -1 to 1 across the target).
    void DrawDynamic(const std::vector<DrawVertex>& vertices, const std::vector<uint32_t>& indices,
                     const Material& material, const ViewUniforms& view);

    void Blit(const RenderTexture& source, RenderTexture& destination, const Material& material) override;
    void Blit(const RenderTexture& source, RenderTexture& destination) override;

    // The pixels of `target`, rows bottom to top, alpha forced opaque.
    Texture2D ReadPixels(const RenderTexture& target);

    // Compiles `shader` now; false (and logged) when it does not build.
    bool Prepare(const Shader& shader);
    // GL programs alive: one per distinct pair of sources in use.
    int LinkedPrograms() const { return static_cast<int>(_linked.size()); }

    void CollectGarbage();

    static constexpr int kFramesInFlight = 2;
    // An image no draw has used for this many frames leaves the driver (a level's hint pictures
    // once the hint is over); used again, it is uploaded again, from its file when its pixels
    // were let go. Five seconds at 60 frames a second.
    static constexpr uint64_t kIdleTextureFrames = 300;
    // Images the driver holds for Texture2Ds now.
    int TexturesHeld() const { return static_cast<int>(_textures.size()); }
    // After the last command of a frame: fences the frame, then waits until the GPU has finished
    // the frame kFramesInFlight before this one.
    void EndFrame();
    // Fenced frames the GPU may not have finished yet (at most kFramesInFlight).
    int FramesInFlight() const;

    const DeviceStats& Stats() const { return _stats; }
    void ResetStats() { _stats = {}; }

private:
    struct Uniform {
        std::string name;
        unsigned type;
        int location;
        int unit;  // samplers
    };
    struct Program {
        unsigned id = 0;
        std::string sources;  // the key in _linked
        bool failed = false;
        int viewProjection = -1, cameraPosition = -1, time = -1;
        int lightDirection = -1, lightColor = -1, ambientSky = -1, ambientGround = -1;
        int fogColor = -1, fog = -1;
        std::vector<Uniform> material;
    };
    struct MeshBuffers {
        unsigned vao = 0, vertices = 0, indices = 0;
        std::vector<std::pair<uint32_t, uint32_t>> subMeshes;  // first index, count
    };
    struct TextureObject {
        unsigned id = 0;
        FilterMode filter = FilterMode::Bilinear;
        WrapMode wrap = WrapMode::Clamp;
        uint64_t lastUsed = 0;  // the device's frame
    };
    template <class T>
    struct Cached {
        std::weak_ptr<const void> life;
        uint64_t version = 0;
        T gpu;
    };
    struct PooledTarget {
        std::unique_ptr<RenderTexture> texture;
        bool inUse = false;
    };

    Program* UseProgram(const Shader& shader);
    void BuildProgram(const Shader& shader, Program& program);
    void Introspect(unsigned id, Program& program);
    void ReleaseProgram(Program& program);
    void SetViewUniforms(const Program& program);
    void BindMaterial(const Program& program, const Material& material, const RenderTexture* mainTex);
    unsigned TextureId(const Texture* texture, const ShaderProperty* declared);
    MeshBuffers* Buffers(const Mesh& mesh);
    void Upload(const Mesh& mesh, MeshBuffers& buffers);
    void PointInstances(unsigned buffer, uint32_t first);
    void ApplyState(const Shader& shader);
    void ForgetState();
    void Draw(const DrawBatch& batch, unsigned instanceBuffer);
    void CreateTarget(RenderTexture& target);
    void LetIdleTexturesGo();
    void DeleteTarget(RenderTexture& target);
    void BlitWith(const Shader& shader, const Material* material, const RenderTexture& source,
                  RenderTexture& destination);
    template <class T, class R, class Free>
    Cached<T>& Lookup(std::unordered_map<const void*, Cached<T>>& cache, const R& resource, Free&& free, bool& stale);

    Log& _log;
    std::unique_ptr<RenderTexture> _screen;
    std::vector<PooledTarget> _pool;
    std::unordered_map<const void*, Cached<Program>> _programs;
    struct LinkedProgram {
        unsigned id = 0;
        int users = 0;
    };
    std::unordered_map<std::string, LinkedProgram> _linked;  // by vertex and fragment source
    std::unordered_map<const void*, Cached<MeshBuffers>> _meshes;
    std::unordered_map<const void*, Cached<TextureObject>> _textures;
    std::unique_ptr<Shader> _copyShader;

    unsigned _white = 0, _black = 0;
    unsigned _instanceBuffer = 0, _immediateInstance = 0;
    unsigned _dynamicVao = 0, _dynamicVertices = 0, _dynamicIndices = 0;
    unsigned _emptyVao = 0;
    uint64_t _frame = 0;                       // frames ended
    void* _frameFences[kFramesInFlight] = {};  // GLsync of the last frames, oldest at _nextFence
    [[maybe_unused]] int _nextFence = 0;       // unused in the browser, which waits on no fence

    // What the context has bound now, so that unchanged state is not set again.
    ViewUniforms _view;
    const Program* _boundProgram = nullptr;
    const Material* _boundMaterial = nullptr;
    const void* _boundMesh = nullptr;
    int _blend = -1, _cull = -1, _depthTest = -1, _depthWrite = -1;
    DeviceStats _stats;
};

}  // namespace Engine
