// Materials: named parameters of every type, the shader registry, and the rule that a
// renderer's GetMaterial gives it a copy of its own while GetSharedMaterial does not.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/ShaderRegistry.h"
#include "engine/render/Texture2D.h"
#include "tests/support/TestWorld.h"

using namespace Engine;

// A read takes the value set on the material if there is one, then the default declared by its
// shader, and otherwise zero. Setting a name the shader does not declare is allowed and makes
// HasProperty true for it.
TEST(Material, ParametersReadBackByNameWithShaderDefaultsAndConversions) {
    ShaderRegistry shaders;
    Material m(shaders.Find("Lit"));
    EXPECT_EQ(m.MainColor(), (Color{1, 1, 1, 1})) << "the shader's default colour";
    EXPECT_FLOAT_EQ(m.GetFloat("_Glossiness"), 0.3f);
    EXPECT_TRUE(m.HasProperty("_MainTex"));
    EXPECT_FALSE(m.HasProperty("_Progress"));
    EXPECT_FLOAT_EQ(m.GetFloat("_Progress"), 0.0f) << "unknown parameters read as zero";

    m.SetFloat("_Progress", 0.75f);
    // The value is 2^24 + 1, which a 32-bit float rounds to 16777216, so reading it back exactly
    // proves that integers are not stored as floats.
    m.SetInt("_Mode", 16777217);  // not exact as a float
    m.SetColor("_MaskColor", {0.1f, 0.2f, 0.3f, 0.4f});
    m.SetVector("_Offset", {1, 2, 3, 4});
    EXPECT_FLOAT_EQ(m.GetFloat("_Progress"), 0.75f);
    EXPECT_EQ(m.GetInt("_Mode"), 16777217);
    EXPECT_EQ(m.GetInt("_Progress"), 0) << "a float read as int truncates";
    // Colours and vectors share the same four components, so z of the vector reads the blue
    // channel, and a vector can be read as a colour.
    EXPECT_FLOAT_EQ(m.GetVector("_MaskColor").z, 0.3f);
    EXPECT_EQ(m.GetColor("_Offset"), (Color{1, 2, 3, 4}));
    EXPECT_TRUE(m.HasProperty("_Progress"));

    m.SetFloat("_MaskColor", 2);  // a name keeps one value, of the type last set
    // A float read as a colour fills the first component and leaves the rest zero. Nothing of the
    // earlier colour's green, blue or alpha survives.
    EXPECT_EQ(m.GetColor("_MaskColor"), (Color{2, 0, 0, 0}));
}

TEST(Material, TextureParameterReadsAsUnsetOnceTheTextureIsGone) {
    // A material without a shader still accepts and returns parameters.
    Material m;
    {
        // The texture dies at the end of this inner scope while the material lives on. The
        // parameter must notice that and read as null, since a plain stored pointer would dangle.
        Texture2D mask(2, 2);
        m.SetTexture("_MaskTex", &mask);
        EXPECT_EQ(m.GetTexture("_MaskTex"), &mask);
    }
    EXPECT_EQ(m.GetTexture("_MaskTex"), nullptr);
}

TEST(ShaderRegistry, FindsBuiltinsAndReplacesAShaderInPlace) {
    ShaderRegistry shaders;
    for (const char* name : {"Lit", "Unlit", "Transparent", "Sprite", "Text", "Line", "Particle", "Hidden/BlitCopy",
                             "Hidden/FadeCameraShader", "Hidden/FadeCameraTextureShader", "Hidden/FadeCover"})
        EXPECT_NE(shaders.Find(name), nullptr) << name;
    EXPECT_EQ(shaders.Find("Test/Fade"), nullptr);
    EXPECT_TRUE(RenderQueue::IsTransparent(shaders.Find("Transparent")->renderQueue));

    // The declaration gives _opacity a default of 1, which the material below reads without ever
    // setting the parameter itself.
    Shader& fade =
        shaders.Register(Shader::ImageEffect("Test/Fade", "out vec4 o_Color; void main() { o_Color = vec4(0); }",
                                             {{"_opacity", PropertyType::Float, {1, 0, 0, 0}}}));
    EXPECT_EQ(shaders.Find("Test/Fade"), &fade);
    Material material(&fade);
    EXPECT_FLOAT_EQ(material.GetFloat("_opacity"), 1.0f);

    uint64_t version = fade.Version();
    // Registering a name again overwrites the existing Shader object at its address, so references
    // and materials that point to it stay valid. The higher version is how a holder can tell that
    // the source has changed.
    Shader& again =
        shaders.Register(Shader::ImageEffect("Test/Fade", "out vec4 o_Color; void main() { o_Color = vec4(1); }"));
    EXPECT_EQ(&again, &fade) << "materials holding the shader keep it";
    EXPECT_GT(fade.Version(), version) << "the backend must compile it again";
    // The material never set _opacity, so the read falls through to the shader. The replacement
    // declares no such property, and the result drops from 1 to 0.
    EXPECT_EQ(material.GetFloat("_opacity"), 0.0f) << "the new declaration has no _opacity";
}

class RendererMaterials : public ::testing::Test {
protected:
    World world{TestSupport::QuietWorld()};
    ShaderRegistry& shaders = world.AddSystem<ShaderRegistry>();
    Mesh& cube = world.CreateAsset<Mesh>("cube", Primitives::Cube());
    Material& shared = world.CreateAsset<Material>("orange", shaders.Find("Lit"));

    // All renderers made here start with the same shared material, so a change that leaked into it
    // would be visible through each of them.
    MeshRenderer& Add(const char* name) { return world.CreateObject(name).AddComponent<MeshRenderer>(&cube, &shared); }
};

TEST_F(RendererMaterials, GetMaterialMakesOneCopyPerRendererAndLeavesTheSharedOneAlone) {
    shared.SetMainColor({1, 0.5f, 0, 1});
    MeshRenderer& a = Add("a");
    MeshRenderer& b = Add("b");

    // The first call copies the shared material and puts the copy in the renderer's slot; later
    // calls return that same copy. This is why GetSharedMaterial also returns the copy from here
    // on.
    Material& own = a.GetMaterial();
    EXPECT_NE(&own, &shared);
    EXPECT_EQ(&a.GetMaterial(), &own) << "the copy is made once";
    EXPECT_EQ(a.GetSharedMaterial(), &own) << "the renderer now draws with its copy";
    EXPECT_EQ(own.MainColor(), (Color{1, 0.5f, 0, 1})) << "the copy starts as the original";

    own.SetMainColor({1, 0, 0, 1});
    // This adds a parameter the original never had, so the check covers the set of parameters as
    // well as the changed colour.
    own.SetFloat("_Progress", 1);
    EXPECT_EQ(shared.MainColor(), (Color{1, 0.5f, 0, 1}));
    EXPECT_FALSE(shared.HasProperty("_Progress"));
    EXPECT_EQ(b.GetSharedMaterial(), &shared);
    EXPECT_FALSE(b.HasOwnMaterial());

    // Assigning a shared material gives up the renderer's own copy, so the reference `own` no
    // longer names what the renderer draws with.
    a.SetSharedMaterial(&shared);
    EXPECT_FALSE(a.HasOwnMaterial());
    EXPECT_EQ(a.GetSharedMaterial(), &shared);
    // The colour is the shared orange and not the red written to the first copy, which shows that
    // a new copy was made from the new assignment.
    EXPECT_EQ(a.GetMaterial().MainColor(), (Color{1, 0.5f, 0, 1})) << "the next access copies the new shared material";
    EXPECT_NE(a.GetSharedMaterial(), &shared);
}

TEST_F(RendererMaterials, InstantiatedObjectsGetTheirOwnCopiesOfOwnMaterials) {
    MeshRenderer& original = Add("original");
    original.GetMaterial().SetFloat("_Progress", 0.5f);
    // Instantiating duplicates a material the renderer owns, with its current parameter values. If
    // both renderers pointed to one copy, a change to the clone would show on the original.
    GameObject& copy = world.Instantiate(original.gameObject());
    MeshRenderer& cloned = *copy.GetComponent<MeshRenderer>();

    ASSERT_TRUE(cloned.HasOwnMaterial());
    EXPECT_NE(cloned.GetSharedMaterial(), original.GetSharedMaterial());
    EXPECT_FLOAT_EQ(cloned.GetMaterial().GetFloat("_Progress"), 0.5f);
    cloned.GetMaterial().SetFloat("_Progress", 1);
    EXPECT_FLOAT_EQ(original.GetMaterial().GetFloat("_Progress"), 0.5f);

    MeshRenderer& plain = Add("plain");
    GameObject& plainCopy = world.Instantiate(plain.gameObject());
    EXPECT_EQ(plainCopy.GetComponent<MeshRenderer>()->GetSharedMaterial(), &shared) << "shared materials stay shared";
}

TEST_F(RendererMaterials, GetMaterialOfAnEmptySlotIsANullReference) {
    MeshRenderer& r = world.CreateObject("bare").AddComponent<MeshRenderer>();
    EXPECT_EQ(r.GetSharedMaterial(), nullptr);
    EXPECT_THROW(r.GetMaterial(), NullReferenceError);
    // A negative slot is an index error, but a slot past the end is accepted: writing slot 2
    // extends the list to three and leaves slots 0 and 1 empty.
    EXPECT_THROW(r.SetSharedMaterial(&shared, -1), IndexError);
    r.SetSharedMaterial(&shared, 2);
    EXPECT_EQ(r.MaterialCount(), 3);
    // Slot 1 now exists but holds nothing, so the failure is a null reference and not an index
    // error.
    EXPECT_THROW(r.GetMaterial(1), NullReferenceError);
}
