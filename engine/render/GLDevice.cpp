/*
 * Executes draw lists on OpenGL ES 3 and owns the GL objects behind shaders, meshes, textures and
 * pooled render targets. Each resource is looked up by address in a cache that checks its life
 * token and version, so GPU copies are rebuilt after a change. BeginPass forgets the remembered GL
 * state; Execute, DrawMesh and DrawDynamic then lead to Draw, which binds only what differs from
 * the last draw. EndFrame advances the count that ages idle textures and, outside the browser,
 * limits how far the CPU runs ahead. A GL context must be current throughout, construction and
 * destruction included.
 */
#include "engine/render/GLDevice.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cstddef>

#include "engine/render/detail/BuiltinShaders.h"
#include "engine/render/detail/DriverAllocations.h"

namespace Engine {
namespace {

constexpr GLuint kModelLocation = 4;  // a_Model takes locations 4 to 7

// The version directive has to be the first thing in a shader, so the sources that follow must not
// bring their own. These three lines also count in the line numbers of the driver's messages.
const char* kPrelude = "#version 300 es\nprecision highp float;\nprecision highp int;\n";

std::string InfoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    isProgram ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length)
              : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // The reported length includes the terminating zero and may be 0; one character at least keeps
    // the buffer valid, and the loop below trims the zero again.
    std::string text(static_cast<size_t>(std::max(length, 1)), '\0');
    isProgram ? glGetProgramInfoLog(object, length, nullptr, text.data())
              : glGetShaderInfoLog(object, length, nullptr, text.data());
    while (!text.empty() && (text.back() == '\0' || text.back() == '\n')) text.pop_back();
    return text;
}

// Returns 0 on failure, with the stage and the driver's log in error; the failed shader object is
// already deleted then.
GLuint Compile(GLenum stage, const std::string& body, std::string& error) {
    GLuint shader = glCreateShader(stage);
    const char* sources[] = {kPrelude, body.c_str()};
    glShaderSource(shader, 2, sources, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        error = (stage == GL_VERTEX_SHADER ? "vertex: " : "fragment: ") + InfoLog(shader, false);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

GLuint SolidTexture(uint8_t value) {
    GLuint id = 0;
    uint8_t pixel[4] = {value, value, value, 255};
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    // The default minifying filter expects mipmaps; without this a texture with one level is
    // incomplete and samples as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return id;
}

// Acts on the texture bound to the active unit. Neither filter uses mipmaps, since the textures
// here have only their base level.
void SetSampling(FilterMode filter, WrapMode wrap) {
    GLint f = filter == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    GLint w = wrap == WrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, w);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, w);
}

// The DrawVertex layout at locations 0 to 3 of the bound vertex array.
void PointVertices() {
    auto offset = [](size_t bytes) { return reinterpret_cast<const void*>(bytes); };
    GLsizei stride = sizeof(DrawVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, offset(offsetof(DrawVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, offset(offsetof(DrawVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, offset(offsetof(DrawVertex, uv)));
    glEnableVertexAttribArray(3);
    // Normalised: a byte of 255 reaches the shader as 1.0.
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, offset(offsetof(DrawVertex, color)));
    // A matrix attribute occupies four vec4 slots, one per column. The divisor of 1 advances them
    // once per instance rather than per vertex; their buffer and offset are set later by
    // PointInstances.
    for (GLuint i = 0; i < 4; ++i) {
        glEnableVertexAttribArray(kModelLocation + i);
        glVertexAttribDivisor(kModelLocation + i, 1);
    }
}

// Compares the owners, not the addresses, which works even after the resource has died. An empty
// token differs from a live one, so a fresh cache slot does not match.
bool SameResource(const std::weak_ptr<const void>& a, const std::weak_ptr<const void>& b) {
    return !a.owner_before(b) && !b.owner_before(a);
}

}  // namespace

GLDevice::GLDevice(Log& log) : _log(log) {
    GLint depthBits = 0;
    glGetIntegerv(GL_DEPTH_BITS, &depthBits);
    _screen = std::make_unique<RenderTexture>(1, 1, depthBits > 0);
    _white = SolidTexture(255);
    _black = SolidTexture(0);
    glGenBuffers(1, &_instanceBuffer);
    glGenBuffers(1, &_immediateInstance);
    glGenVertexArrays(1, &_dynamicVao);
    glGenVertexArrays(1, &_emptyVao);
    glGenBuffers(1, &_dynamicVertices);
    glGenBuffers(1, &_dynamicIndices);
    // The vertex array remembers its index buffer and the buffer each attribute reads, so both are
    // bound while it is. Later uploads refill the same buffers and need no new set-up.
    glBindVertexArray(_dynamicVao);
    glBindBuffer(GL_ARRAY_BUFFER, _dynamicVertices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _dynamicIndices);
    PointVertices();
    glBindVertexArray(0);
    for (Shader& shader : BuiltinShaders::All())
        if (shader.name == "Hidden/BlitCopy") _copyShader = std::make_unique<Shader>(std::move(shader));
}

GLDevice::~GLDevice() {
    for (auto& [key, cached] : _programs) ReleaseProgram(cached.gpu);
    for (auto& [key, cached] : _meshes) {
        glDeleteVertexArrays(1, &cached.gpu.vao);
        glDeleteBuffers(1, &cached.gpu.vertices);
        glDeleteBuffers(1, &cached.gpu.indices);
    }
    for (auto& [key, cached] : _textures) glDeleteTextures(1, &cached.gpu.id);
    for (auto& pooled : _pool) DeleteTarget(*pooled.texture);
    GLuint textures[] = {_white, _black};
    glDeleteTextures(2, textures);
    GLuint buffers[] = {_instanceBuffer, _immediateInstance, _dynamicVertices, _dynamicIndices};
    glDeleteBuffers(4, buffers);
    GLuint arrays[] = {_dynamicVao, _emptyVao};
    glDeleteVertexArrays(2, arrays);
    for (void* fence : _frameFences)
        if (fence) glDeleteSync(static_cast<GLsync>(fence));
}

std::string GLDevice::Describe() const {
    auto text = [](GLenum name) {
        const GLubyte* s = glGetString(name);
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    return text(GL_VERSION) + ", " + text(GL_RENDERER) + ", " + text(GL_SHADING_LANGUAGE_VERSION);
}

// ---------------------------------------------------------------- resource caches

template <class T, class R, class Free>
GLDevice::Cached<T>& GLDevice::Lookup(std::unordered_map<const void*, Cached<T>>& cache, const R& resource, Free&& free,
                                      bool& stale) {
    // Indexing creates an empty slot on first sight. The map keeps its elements in place when it
    // grows, so callers may hold pointers to them, as _boundProgram does.
    Cached<T>& slot = cache[&resource];
    if (!SameResource(slot.life, resource.LifeToken())) {  // new, or another resource at a reused address
        free(slot.gpu);
        slot = Cached<T>{resource.LifeToken(), 0, T{}};
    }
    // The new version is recorded at once, so stale is reported a single time: the caller must
    // rebuild then and there. A new slot starts at version 0.
    stale = slot.version != resource.Version();
    slot.version = resource.Version();
    return slot;
}

void GLDevice::CollectGarbage() {
    auto sweep = [](auto& cache, auto&& free) {
        for (auto it = cache.begin(); it != cache.end();)
            if (it->second.life.expired()) {
                free(it->second.gpu);
                it = cache.erase(it);
            } else {
                ++it;
            }
    };
    sweep(_programs, [this](Program& p) { ReleaseProgram(p); });
    sweep(_meshes, [](MeshBuffers& m) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vertices);
        glDeleteBuffers(1, &m.indices);
    });
    sweep(_textures, [](TextureObject& t) { glDeleteTextures(1, &t.id); });
    LetIdleTexturesGo();
}

void GLDevice::LetIdleTexturesGo() {
    for (auto it = _textures.begin(); it != _textures.end();) {
        // The key is the image itself, alive while its life token is (the sweep above).
        const auto* image = static_cast<const Texture2D*>(it->first);
        // An image whose pixels are gone could not be uploaded again, so its GPU copy stays
        // however long it lies unused. One let go here gets a new slot, and a fresh upload, the
        // next time TextureId sees it.
        if (image->PixelsAvailable() && _frame - it->second.gpu.lastUsed > kIdleTextureFrames) {
            glDeleteTextures(1, &it->second.gpu.id);
            it = _textures.erase(it);
        } else {
            ++it;
        }
    }
}

// ---------------------------------------------------------------- frame pacing

void GLDevice::EndFrame() {
    ++_frame;
#ifndef __EMSCRIPTEN__  // the browser paces the page's frames itself, and WebGL allows no blocking wait
    // The fences form a ring. With two slots, for example, the end of frame 2 waits for the fence
    // of frame 0, which bounds how far the CPU runs ahead of the GPU.
    void*& slot = _frameFences[_nextFence];
    if (slot) {  // the frame kFramesInFlight ago
        auto fence = static_cast<GLsync>(slot);
        constexpr GLuint64 kSecond = 1000000000;
        // Starting from the timeout value enters the loop at least once; it then waits a second at
        // a time until the fence is signalled or the wait fails, and both outcomes free the fence.
        GLenum status = GL_TIMEOUT_EXPIRED;
        while (status == GL_TIMEOUT_EXPIRED) status = glClientWaitSync(fence, GL_SYNC_FLUSH_COMMANDS_BIT, kSecond);
        if (status == GL_WAIT_FAILED) _log.Error("GL: waiting for a frame's fence failed");
        glDeleteSync(fence);
    }
    slot = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    glFlush();  // the fence must reach the GPU, or waiting for it later could wait for ever
    _nextFence = (_nextFence + 1) % kFramesInFlight;
#endif
}

int GLDevice::FramesInFlight() const {
    int pending = 0;
    for (void* fence : _frameFences) {
        if (!fence) continue;
        // A query that fails leaves this value, so the fence counts as finished. Asking for the
        // status does not wait for the GPU.
        GLint status = GL_SIGNALED;
        glGetSynciv(static_cast<GLsync>(fence), GL_SYNC_STATUS, 1, nullptr, &status);
        if (status != GL_SIGNALED) ++pending;
    }
    return pending;
}

// ---------------------------------------------------------------- programs

bool GLDevice::Prepare(const Shader& shader) {
    Program* program = UseProgram(shader);
    return program != nullptr;
}

GLDevice::Program* GLDevice::UseProgram(const Shader& shader) {
    bool stale = false;
    Cached<Program>& cached = Lookup(
        _programs, shader, [this](Program& p) { ReleaseProgram(p); }, stale);
    if (stale) {
        ReleaseProgram(cached.gpu);
        cached.gpu = {};
        BuildProgram(shader, cached.gpu);
        // Building makes the new program current and may follow the deletion of the old one, so
        // the remembered binding no longer holds.
        _boundProgram = nullptr;
    }
    Program& program = cached.gpu;
    // A failed build is remembered until the shader's version changes, so a broken shader is not
    // compiled again for each draw.
    if (program.failed) return nullptr;
    // Uniform values live in the program, so a switch sends the view values and makes BindMaterial
    // send the material's. Entries that share one linked program still count as different here,
    // which keeps one shader's values from leaking into another's draws.
    if (_boundProgram != &program) {
        glUseProgram(program.id);
        _boundProgram = &program;
        _boundMaterial = nullptr;
        ++_stats.programBinds;
        SetViewUniforms(program);
    }
    return &program;
}

void GLDevice::ReleaseProgram(Program& program) {
    auto it = _linked.find(program.sources);
    // A failed or already released entry has id 0 and gives up no share, so a second call does not
    // count twice. The GL program is deleted with its last user.
    if (program.id && it != _linked.end() && --it->second.users == 0) {
        glDeleteProgram(it->second.id);
        _linked.erase(it);
    }
    program.id = 0;
}

void GLDevice::BuildProgram(const Shader& shader, Program& program) {
    // Shaders with the same sources (differing in blending, culling or queue) share one program:
    // the driver compiles and keeps each program's code once.
    program.sources = shader.vertexSource + '\0' + shader.fragmentSource;
    // The key joins both sources with a zero byte, so that text cannot shift from one stage to the
    // other and give the same key.
    if (auto it = _linked.find(program.sources); it != _linked.end()) {
        ++it->second.users;
        Introspect(it->second.id, program);
        return;
    }
    std::string error;
    GLuint vertex = Compile(GL_VERTEX_SHADER, shader.vertexSource, error);
    GLuint fragment = vertex ? Compile(GL_FRAGMENT_SHADER, shader.fragmentSource, error) : 0;
    GLuint id = 0;
    if (vertex && fragment) {
        id = glCreateProgram();
        glAttachShader(id, vertex);
        glAttachShader(id, fragment);
        glLinkProgram(id);
        GLint ok = 0;
        glGetProgramiv(id, GL_LINK_STATUS, &ok);
        if (!ok) {
            error = "link: " + InfoLog(id, true);
            glDeleteProgram(id);
            id = 0;
        }
    }
    // Attached shaders are only marked here and go with the program; an id of 0 is ignored.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    if (!id) {
        _log.Error("shader \"{}\" does not build, its draws are skipped: {}", shader.name, error);
        program.failed = true;
        return;
    }

    _linked[program.sources] = {id, 1};
    Introspect(id, program);
}

void GLDevice::Introspect(unsigned id, Program& program) {
    program.id = id;
    program.viewProjection = glGetUniformLocation(id, "u_ViewProjection");
    program.cameraPosition = glGetUniformLocation(id, "u_CameraPosition");
    program.time = glGetUniformLocation(id, "u_Time");
    program.lightDirection = glGetUniformLocation(id, "u_LightDirection");
    program.lightColor = glGetUniformLocation(id, "u_LightColor");
    program.ambientSky = glGetUniformLocation(id, "u_AmbientSky");
    program.ambientGround = glGetUniformLocation(id, "u_AmbientGround");
    program.fogColor = glGetUniformLocation(id, "u_FogColor");
    program.fog = glGetUniformLocation(id, "u_Fog");

    GLint count = 0;
    glGetProgramiv(id, GL_ACTIVE_UNIFORMS, &count);
    glUseProgram(id);
    int unit = 0;
    for (GLint i = 0; i < count; ++i) {
        char name[128];
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(id, static_cast<GLuint>(i), sizeof(name), &length, &size, &type, name);
        std::string uniform(name, static_cast<size_t>(length));
        if (uniform.starts_with("u_") || uniform.find('[') != std::string::npos) continue;  // engine values, arrays
        GLint location = glGetUniformLocation(id, uniform.c_str());
        int samplerUnit = -1;
        if (type == GL_SAMPLER_2D) {
            // Sampler units are handed out in the order of the active uniforms, 0, 1 and so on,
            // and written once; BindMaterial then only has to bind textures to those units.
            samplerUnit = unit++;
            glUniform1i(location, samplerUnit);
        }
        program.material.push_back({std::move(uniform), type, location, samplerUnit});
    }
}

void GLDevice::SetViewUniforms(const Program& p) {
    auto vec3 = [](GLint location, const Vector3& v) {
        if (location >= 0) glUniform3f(location, v.x, v.y, v.z);
    };
    if (p.viewProjection >= 0) glUniformMatrix4fv(p.viewProjection, 1, GL_FALSE, &_view.viewProjection[0][0]);
    if (p.time >= 0) glUniform1f(p.time, _view.time);
    vec3(p.cameraPosition, _view.cameraPosition);
    vec3(p.lightDirection, _view.lightDirection);
    vec3(p.lightColor, _view.lightColor);
    vec3(p.ambientSky, _view.ambientSky);
    vec3(p.ambientGround, _view.ambientGround);
    vec3(p.fogColor, _view.fogColor);
    vec3(p.fog, _view.fog);
}

// ---------------------------------------------------------------- materials and textures

void GLDevice::BindMaterial(const Program& program, const Material& material, const RenderTexture* mainTex) {
    // Remembering the address suffices because Execute, DrawMesh, DrawDynamic and BeginPass clear
    // the bound program, and the next UseProgram clears the material with it; changed values are
    // thus sent again.
    if (_boundMaterial == &material && !mainTex) return;
    // A draw with a substituted _MainTex is not remembered, or a later draw with the same material
    // would keep the substitute.
    _boundMaterial = mainTex ? nullptr : &material;
    ++_stats.materialBinds;
    const Shader* shader = material.shader();
    for (const Uniform& u : program.material) {
        switch (u.type) {
            case GL_FLOAT: glUniform1f(u.location, material.GetFloat(u.name)); break;
            case GL_FLOAT_VEC2: {
                Vector4 v = material.GetVector(u.name);
                glUniform2f(u.location, v.x, v.y);
                break;
            }
            case GL_FLOAT_VEC3: {
                Vector4 v = material.GetVector(u.name);
                glUniform3f(u.location, v.x, v.y, v.z);
                break;
            }
            case GL_FLOAT_VEC4: {
                Vector4 v = material.GetVector(u.name);
                glUniform4f(u.location, v.x, v.y, v.z, v.w);
                break;
            }
            case GL_INT:
            case GL_BOOL: glUniform1i(u.location, material.GetInt(u.name)); break;
            case GL_SAMPLER_2D: {
                const Texture* texture = mainTex && u.name == "_MainTex" ? mainTex : material.GetTexture(u.name);
                // The unit must be selected first, because TextureId binds to the active unit and
                // may upload through it.
                glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(u.unit));
                glBindTexture(GL_TEXTURE_2D, TextureId(texture, shader ? shader->FindProperty(u.name) : nullptr));
                break;
            }
            default: break;  // matrices and other types are not material parameters
        }
    }
    glActiveTexture(GL_TEXTURE0);
}

unsigned GLDevice::TextureId(const Texture* texture, const ShaderProperty* declared) {
    if (auto* target = dynamic_cast<const RenderTexture*>(texture)) {
        if (!target->IsScreen()) return target->_color;
        texture = nullptr;  // the screen cannot be sampled
    }
    auto* image = dynamic_cast<const Texture2D*>(texture);
    // With no image to sample, the property's declared default picks a solid texture: below 0.5 in
    // x gives black, anything else or no declaration gives white.
    if (!image) return declared && declared->defaultValue.x < 0.5f ? _black : _white;

    bool stale = false;
    Cached<TextureObject>& cached = Lookup(
        _textures, *image, [](TextureObject& t) { glDeleteTextures(1, &t.id); }, stale);
    TextureObject& t = cached.gpu;
    // A new slot has no texture yet; stale is forced so that storage is filled whatever the
    // version comparison said.
    if (!t.id) {
        glGenTextures(1, &t.id);
        stale = true;
    }
    glBindTexture(GL_TEXTURE_2D, t.id);
    if (stale) {
        bool rgba = image->Format() == TextureFormat::RGBA8;
        // Rows are tightly packed. With the default alignment of 4, GL would expect a 5 pixel wide
        // one-byte image to take 8 bytes a row instead of 5.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, rgba ? GL_RGBA8 : GL_R8, image->Width(), image->Height(), 0,
                     rgba ? GL_RGBA : GL_RED, GL_UNSIGNED_BYTE, image->Pixels().data());
        SetSampling(image->filterMode, image->wrapMode);
        image->Uploaded();
        ++_stats.textureUploads;
    } else if (t.filter != image->filterMode || t.wrap != image->wrapMode) {
        SetSampling(image->filterMode, image->wrapMode);
    }
    t.filter = image->filterMode;
    t.wrap = image->wrapMode;
    t.lastUsed = _frame;
    return t.id;
}

// ---------------------------------------------------------------- meshes

GLDevice::MeshBuffers* GLDevice::Buffers(const Mesh& mesh) {
    auto free = [](MeshBuffers& m) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vertices);
        glDeleteBuffers(1, &m.indices);
    };
    bool stale = false;
    Cached<MeshBuffers>& cached = Lookup(_meshes, mesh, free, stale);
    if (stale) {
        Upload(mesh, cached.gpu);
        _boundMesh = nullptr;
    }
    return cached.gpu.subMeshes.empty() ? nullptr : &cached.gpu;
}

void GLDevice::Upload(const Mesh& mesh, MeshBuffers& buffers) {
    // Names and attribute set-up are made once; a later upload of a changed mesh only replaces the
    // contents of the same buffers.
    if (!buffers.vao) {
        glGenVertexArrays(1, &buffers.vao);
        glGenBuffers(1, &buffers.vertices);
        glGenBuffers(1, &buffers.indices);
        glBindVertexArray(buffers.vao);
        glBindBuffer(GL_ARRAY_BUFFER, buffers.vertices);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers.indices);
        PointVertices();
    }
    // Channels the mesh lacks get neutral values: normal up, uv 0, colour white.
    const auto& positions = mesh.Vertices();
    std::vector<DrawVertex> vertices(positions.size());
    uint32_t white = DrawVertex::Pack({1, 1, 1, 1});
    for (size_t i = 0; i < positions.size(); ++i) {
        vertices[i].position = positions[i];
        // A channel that is present is read at each vertex index, so it must be as long as the
        // positions.
        vertices[i].normal = mesh.Normals().empty() ? Vector3(0, 1, 0) : mesh.Normals()[i];
        vertices[i].uv = mesh.UVs().empty() ? Vector2(0) : mesh.UVs()[i];
        vertices[i].color = mesh.Colors().empty() ? white : DrawVertex::Pack(mesh.Colors()[i]);
    }
    std::vector<uint32_t> indices;
    indices.reserve(mesh.IndexCount());
    buffers.subMeshes.clear();
    for (int s = 0; s < mesh.SubMeshCount(); ++s) {
        const auto& triangles = mesh.Triangles(s);
        // Each range is a start and a length in the joined index buffer: sub-meshes of 6 and 12
        // indices give 0, 6 and 6, 12.
        buffers.subMeshes.push_back({static_cast<uint32_t>(indices.size()), static_cast<uint32_t>(triangles.size())});
        indices.insert(indices.end(), triangles.begin(), triangles.end());
    }
    if (vertices.empty()) buffers.subMeshes.clear();
    // The index upload goes to the buffer of the bound vertex array, so this one must be bound
    // first. Unbinding at the end keeps later index buffer binds out of it.
    glBindVertexArray(buffers.vao);
    glBindBuffer(GL_ARRAY_BUFFER, buffers.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(DrawVertex)), vertices.data(),
                 GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    glBindVertexArray(0);
}

void GLDevice::PointInstances(unsigned buffer, uint32_t first) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    // OpenGL ES 3.0 has no first-instance argument for draws, so the attribute pointers are moved
    // instead. For first = 3 the base is 3 * 64 = 192 bytes and the columns start at 192, 208, 224
    // and 240. The pointers are stored in the bound vertex array.
    size_t base = static_cast<size_t>(first) * sizeof(Matrix4);
    for (GLuint column = 0; column < 4; ++column)
        glVertexAttribPointer(kModelLocation + column, 4, GL_FLOAT, GL_FALSE, sizeof(Matrix4),
                              reinterpret_cast<const void*>(base + column * sizeof(Vector4)));
}

// ---------------------------------------------------------------- render state and passes

void GLDevice::ForgetState() {
    _boundProgram = nullptr;
    _boundMaterial = nullptr;
    _boundMesh = nullptr;
    // -1 stands for an unknown state, which makes the next ApplyState set each one.
    _blend = _cull = _depthTest = _depthWrite = -1;
}

// Every setting is compared with the last one made here, so this holds only while nothing else
// touches GL state; after that ForgetState is needed.
void GLDevice::ApplyState(const Shader& shader) {
    auto toggle = [this](int& current, int wanted, GLenum capability) {
        if (current == wanted) return;
        wanted ? glEnable(capability) : glDisable(capability);
        current = wanted;
        ++_stats.stateChanges;
    };
    toggle(_depthTest, shader.depthTest, GL_DEPTH_TEST);
    if (_depthWrite != static_cast<int>(shader.depthWrite)) {
        glDepthMask(shader.depthWrite ? GL_TRUE : GL_FALSE);
        _depthWrite = shader.depthWrite;
        ++_stats.stateChanges;
    }
    int cull = static_cast<int>(shader.cull);
    if (_cull != cull) {
        if (shader.cull == CullMode::Off) {
            glDisable(GL_CULL_FACE);
        } else {
            glEnable(GL_CULL_FACE);
            glCullFace(shader.cull == CullMode::Back ? GL_BACK : GL_FRONT);
        }
        _cull = cull;
        ++_stats.stateChanges;
    }
    int blend = static_cast<int>(shader.blend);
    if (_blend != blend) {
        switch (shader.blend) {
            case BlendMode::Opaque: glDisable(GL_BLEND); break;
            case BlendMode::Alpha:
                glEnable(GL_BLEND);
                // Alpha gets its own factors so that coverage adds up: half-transparent over
                // opaque gives 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.25 + 0.5 =
                // 0.75.
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
                break;
            case BlendMode::Additive:
                glEnable(GL_BLEND);
                glBlendFunc(GL_SRC_ALPHA, GL_ONE);
                break;
            case BlendMode::Premultiplied:
                glEnable(GL_BLEND);
                glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
                break;
        }
        _blend = blend;
        ++_stats.stateChanges;
    }
}

void GLDevice::BeginPass(RenderTexture& target, const Color* clearColor, bool clearDepth) {
    ForgetState();  // other code (the debug overlay) may have changed anything
    glBindFramebuffer(GL_FRAMEBUFFER, target._framebuffer);
    glViewport(0, 0, target.Width(), target.Height());
    glFrontFace(GL_CW);  // clockwise seen from outside, see Mesh.h
    glDepthFunc(GL_LEQUAL);
    // Clearing respects the scissor rectangle and the colour and depth masks, so each must be
    // opened before glClear; an earlier draw may have left depth writes off.
    glDisable(GL_SCISSOR_TEST);
    GLbitfield clear = 0;
    if (clearColor) {
        glClearColor(clearColor->r, clearColor->g, clearColor->b, clearColor->a);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        clear |= GL_COLOR_BUFFER_BIT;
    }
    if (clearDepth) {
        glDepthMask(GL_TRUE);
        clear |= GL_DEPTH_BUFFER_BIT;
    }
    if (clear) glClear(clear);
}

void GLDevice::Execute(const DrawList& list) {
    _view = list.View();
    _boundProgram = nullptr;  // view uniforms are per program: set them again
    const auto& instances = list.Instances();
    // SortAndBatch gives each batch at least one matrix, so no matrices means no batches.
    if (instances.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(Matrix4)), instances.data(),
                 GL_STREAM_DRAW);
    if (!list.DynamicIndices().empty()) {
        glBindVertexArray(_dynamicVao);
        glBindBuffer(GL_ARRAY_BUFFER, _dynamicVertices);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.DynamicVertices().size() * sizeof(DrawVertex)),
                     list.DynamicVertices().data(), GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.DynamicIndices().size() * sizeof(uint32_t)),
                     list.DynamicIndices().data(), GL_STREAM_DRAW);
        _boundMesh = nullptr;
    }
    for (const DrawBatch& batch : list.Batches()) Draw(batch, _instanceBuffer);
    glBindVertexArray(0);
}

void GLDevice::Draw(const DrawBatch& batch, unsigned instanceBuffer) {
    Program* program = UseProgram(*batch.shader);
    if (!program) return;
    ApplyState(*batch.shader);
    BindMaterial(*program, *batch.material, nullptr);
    uint32_t firstIndex = batch.firstIndex, indexCount = batch.indexCount;
    // The address of _dynamicVao serves as the identity of the dynamic geometry, since no mesh can
    // share it.
    const void* geometry = &_dynamicVao;
    unsigned vao = _dynamicVao;
    if (batch.mesh) {
        MeshBuffers* buffers = Buffers(*batch.mesh);
        if (!buffers || batch.subMesh >= static_cast<int>(buffers->subMeshes.size())) return;
        std::tie(firstIndex, indexCount) = buffers->subMeshes[static_cast<size_t>(batch.subMesh)];
        geometry = batch.mesh;
        vao = buffers->vao;
    }
    if (_boundMesh != geometry) {
        glBindVertexArray(vao);
        _boundMesh = geometry;
        ++_stats.meshBinds;
    }
    // This comes after the vertex array is bound, since that is where the pointers are kept, and
    // is repeated for each draw because firstInstance differs between batches.
    PointInstances(instanceBuffer, batch.firstInstance);
    IgnoredDriverAllocations driver;
    // The offset is in bytes: a first index of 6 becomes 24.
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(indexCount), GL_UNSIGNED_INT,
                            reinterpret_cast<const void*>(static_cast<size_t>(firstIndex) * sizeof(uint32_t)),
                            static_cast<GLsizei>(batch.instanceCount));
    ++_stats.drawCalls;
    _stats.instances += static_cast<int>(batch.instanceCount);
    _stats.indices += static_cast<long long>(indexCount) * batch.instanceCount;
}

void GLDevice::DrawMesh(const Mesh& mesh, int subMesh, const Material& material, const Matrix4& model,
                        const ViewUniforms& view) {
    if (!material.shader()) return;
    _view = view;
    // Forces UseProgram to send the new view values even if the same program is still in use.
    _boundProgram = nullptr;
    // A buffer of its own for the single matrix leaves the matrices that Execute uploaded
    // untouched.
    glBindBuffer(GL_ARRAY_BUFFER, _immediateInstance);
    glBufferData(GL_ARRAY_BUFFER, sizeof(Matrix4), &model[0][0], GL_STREAM_DRAW);
    Draw({material.shader(), &material, &mesh, subMesh, 0, 1, 0, 0, false}, _immediateInstance);
    glBindVertexArray(0);
    _boundMesh = nullptr;  // unbound: the next draw of the same mesh binds it again
}

void GLDevice::DrawDynamic(const std::vector<DrawVertex>& vertices, const std::vector<uint32_t>& indices,
                           const Material& material, const ViewUniforms& view) {
    if (!material.shader() || indices.empty()) return;
    _view = view;
    _boundProgram = nullptr;
    Matrix4 identity(1);
    glBindBuffer(GL_ARRAY_BUFFER, _immediateInstance);
    glBufferData(GL_ARRAY_BUFFER, sizeof(Matrix4), &identity[0][0], GL_STREAM_DRAW);
    glBindVertexArray(_dynamicVao);
    glBindBuffer(GL_ARRAY_BUFFER, _dynamicVertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(DrawVertex)), vertices.data(),
                 GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STREAM_DRAW);
    _boundMesh = nullptr;
    Draw({material.shader(), &material, nullptr, 0, 0, 1, 0, static_cast<uint32_t>(indices.size()), false},
         _immediateInstance);
    glBindVertexArray(0);
    _boundMesh = nullptr;
}

// ---------------------------------------------------------------- targets and blits

void GLDevice::SetScreenSize(int width, int height) {
    // The screen object is replaced in place, so references to it stay good; sizes below 1, as
    // from a minimised window, become 1.
    if (width == _screen->Width() && height == _screen->Height()) return;
    *_screen = RenderTexture(std::max(1, width), std::max(1, height), _screen->HasDepth());
}

void GLDevice::CreateTarget(RenderTexture& target) {
    glGenTextures(1, &target._color);
    glBindTexture(GL_TEXTURE_2D, target._color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, target.Width(), target.Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    SetSampling(FilterMode::Bilinear, WrapMode::Clamp);
    glGenFramebuffers(1, &target._framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, target._framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target._color, 0);
    if (target.HasDepth()) {
        glGenRenderbuffers(1, &target._depth);
        glBindRenderbuffer(GL_RENDERBUFFER, target._depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, target.Width(), target.Height());
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, target._depth);
    }
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        _log.Error("render target {}x{} is incomplete", target.Width(), target.Height());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GLDevice::DeleteTarget(RenderTexture& target) {
    // GL ignores the name 0, so targets without depth need no special case. Zeroing the names
    // makes a second call harmless.
    glDeleteFramebuffers(1, &target._framebuffer);
    glDeleteTextures(1, &target._color);
    glDeleteRenderbuffers(1, &target._depth);
    target._framebuffer = target._color = target._depth = 0;
}

RenderTexture& GLDevice::AcquireTarget(int width, int height, bool depth) {
    for (auto& pooled : _pool) {
        const RenderTexture& t = *pooled.texture;
        // Only an exact match is reused, and its old pixels are still in it: the caller has to
        // clear or cover them.
        if (!pooled.inUse && t.Width() == width && t.Height() == height && t.HasDepth() == depth) {
            pooled.inUse = true;
            return *pooled.texture;
        }
    }
    // Free images of other sizes are left over from before a resize.
    std::erase_if(_pool, [this](PooledTarget& pooled) {
        if (pooled.inUse) return false;
        DeleteTarget(*pooled.texture);
        return true;
    });
    auto texture = std::make_unique<RenderTexture>(std::max(1, width), std::max(1, height), depth);
    CreateTarget(*texture);
    // The pool owns targets through pointers, so the reference returned stays valid while the pool
    // grows.
    _pool.push_back({std::move(texture), true});
    return *_pool.back().texture;
}

// Marks the target as free but keeps its GL objects for the next AcquireTarget; a target not from
// the pool is ignored.
void GLDevice::ReleaseTarget(const RenderTexture& target) {
    for (auto& pooled : _pool)
        if (pooled.texture.get() == &target) pooled.inUse = false;
}

void GLDevice::BlitWith(const Shader& shader, const Material* material, const RenderTexture& source,
                        RenderTexture& destination) {
    // The window cannot be bound as a texture, and sampling an image while drawing into it is
    // undefined in GL.
    if (source.IsScreen() || &source == &destination) {
        _log.Error("blit from {} is not possible", source.IsScreen() ? "the screen" : "an image into itself");
        return;
    }
    BeginPass(destination, nullptr, false);
    Program* program = UseProgram(shader);
    if (!program) return;
    ApplyState(shader);
    // Used when no material is given, carrying the shader alone. It dies with this call, which
    // leaves no stale pointer because a bind with a source image is not remembered.
    Material copy(&shader);
    BindMaterial(*program, material ? *material : copy, &source);
    glBindVertexArray(_emptyVao);
    IgnoredDriverAllocations driver;
    // Three vertices without attributes: the vertex shader has to make its corners itself, and the
    // empty vertex array satisfies the draw call.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    ++_stats.drawCalls;
}

void GLDevice::Blit(const RenderTexture& source, RenderTexture& destination, const Material& material) {
    if (const Shader* shader = material.shader()) BlitWith(*shader, &material, source, destination);
}

void GLDevice::Blit(const RenderTexture& source, RenderTexture& destination) {
    BlitWith(*_copyShader, nullptr, source, destination);
}

Texture2D GLDevice::ReadPixels(const RenderTexture& target) {
    Texture2D image(target.Width(), target.Height());
    std::vector<uint8_t> pixels(image.Pixels().size());
    glBindFramebuffer(GL_FRAMEBUFFER, target._framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Waits until the GPU has finished the drawing; rows arrive from the bottom up.
    glReadPixels(0, 0, target.Width(), target.Height(), GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // Every fourth byte, at 3, 7, 11 and so on, is alpha; it is forced to 255 so the picture is
    // opaque whatever blending left there.
    for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    image.SetPixels(std::move(pixels));
    return image;
}

}  // namespace Engine
