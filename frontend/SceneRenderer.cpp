// SceneRenderer.cpp -- the 3-D passes: shadow map, sky, opaque, outline, particles, lines, transparent.
#include "frontend/SceneRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SceneLighting.h"
#include "frontend/GlUtil.h"
#include "frontend/PictureLibrary.h"
#include "platform/effects/OutlineEffect.h"

namespace frontend {

using engine::Color;
using engine::Mat4;
using engine::Vec3;

namespace {

// Must match the length of the three light arrays in kLitFragment; raising one without the other
// would lose lights or overrun the uniforms.
constexpr int kMaxLights = 8;

// Locations 3 to 9 hold per-instance data in the order drawCamera packs it: four matrix columns,
// colour, emission, then tiling, shadow flag and texture flag. The inverse transpose keeps normals
// perpendicular to surfaces under uneven scale.
const char* kLitVertex = R"(#version 330 core
layout(location=0) in vec3 aPos;
layout(location=1) in vec3 aNormal;
layout(location=2) in vec2 aUv;
layout(location=3) in vec4 aM0;
layout(location=4) in vec4 aM1;
layout(location=5) in vec4 aM2;
layout(location=6) in vec4 aM3;
layout(location=7) in vec4 aColor;
layout(location=8) in vec4 aEmission;
layout(location=9) in vec4 aExtra;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
out vec3 vWorld; out vec3 vNormal; out vec2 vUv; out vec4 vColor; out vec3 vEmission; out vec4 vShadowPos;
out float vReceive; out float vTextured;
void main() {
    mat4 model = mat4(aM0, aM1, aM2, aM3);
    vec4 w = model * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vNormal = transpose(inverse(mat3(model))) * aNormal;
    vUv = aUv * aExtra.xy;
    vColor = aColor;
    vEmission = aEmission.rgb;
    vReceive = aExtra.z;
    vTextured = aExtra.w;
    vShadowPos = uLightViewProj * w;
    gl_Position = uViewProj * w;
})";

// Adds ambient, sun, highlight and local lights, then emission and fog. Points outside the shadow
// map count as lit. Light falloff is squared, so half the range leaves a quarter of the strength.
// A direction w above -1.5 marks a spot and holds the cosine of its cone edge. Fog keeps
// exp(-(density x distance)^2) of the colour: density 0.01 at 100 m keeps about 37 percent.
const char* kLitFragment = R"(#version 330 core
in vec3 vWorld; in vec3 vNormal; in vec2 vUv; in vec4 vColor; in vec3 vEmission; in vec4 vShadowPos;
in float vReceive; in float vTextured;
uniform vec3 uSunDir; uniform vec3 uSunColor; uniform vec3 uAmbient; uniform vec3 uCamPos;
uniform vec3 uFogColor; uniform float uFogDensity; uniform int uShadows;
uniform sampler2DShadow uShadow; uniform sampler2D uTex;
uniform int uLightCount; uniform vec4 uLightPos[8]; uniform vec4 uLightColor[8]; uniform vec4 uLightDir[8];
out vec4 frag;
float sunShadow(float ndl) {
    if (uShadows == 0 || vReceive < 0.5) return 1.0;
    vec3 p = vShadowPos.xyz / vShadowPos.w * 0.5 + 0.5;
    if (p.z > 1.0 || p.x < 0.0 || p.y < 0.0 || p.x > 1.0 || p.y > 1.0) return 1.0;
    vec2 texel = 1.0 / vec2(textureSize(uShadow, 0));
    float bias = mix(0.004, 0.0008, ndl);
    // Four bilinear comparison taps half a texel apart: a 3x3-texel soft edge for the price of four lookups.
    float s = 0.0;
    s += texture(uShadow, vec3(p.xy + vec2(-0.5, -0.5) * texel, p.z - bias));
    s += texture(uShadow, vec3(p.xy + vec2(0.5, -0.5) * texel, p.z - bias));
    s += texture(uShadow, vec3(p.xy + vec2(-0.5, 0.5) * texel, p.z - bias));
    s += texture(uShadow, vec3(p.xy + vec2(0.5, 0.5) * texel, p.z - bias));
    return s * 0.25;
}
void main() {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 toSun = -normalize(uSunDir);
    float ndl = max(dot(n, toSun), 0.0);
    vec4 base = vColor;
    if (vTextured > 0.5) base *= texture(uTex, vUv);
    float sh = ndl > 0.0 ? sunShadow(ndl) : 1.0;
    vec3 v = normalize(uCamPos - vWorld);
    vec3 light = uAmbient + uSunColor * ndl * sh;
    float shine = pow(max(dot(n, normalize(toSun + v)), 0.0), 32.0) * 0.15 * sh * step(0.0001, ndl);
    for (int i = 0; i < uLightCount; ++i) {
        vec3 d = uLightPos[i].xyz - vWorld;
        float dist = length(d);
        vec3 l = d / max(dist, 1e-4);
        float fall = clamp(1.0 - dist / uLightPos[i].w, 0.0, 1.0);
        fall *= fall;
        if (uLightDir[i].w > -1.5) fall *= smoothstep(uLightDir[i].w, uLightDir[i].w + 0.05, dot(-l, uLightDir[i].xyz));
        light += uLightColor[i].rgb * max(dot(n, l), 0.0) * fall;
    }
    vec3 c = base.rgb * light + uSunColor * shine + vEmission;
    float f = uFogDensity * length(vWorld - uCamPos);
    c = mix(uFogColor, c, exp(-f * f));
    frag = vec4(c, base.a);
})";

// The matrix sits at the same attribute locations as in the lit shader, so the same instance
// buffers serve the shadow pass.
const char* kDepthVertex = R"(#version 330 core
layout(location=0) in vec3 aPos;
layout(location=3) in vec4 aM0;
layout(location=4) in vec4 aM1;
layout(location=5) in vec4 aM2;
layout(location=6) in vec4 aM3;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * mat4(aM0, aM1, aM2, aM3) * vec4(aPos, 1.0); })";

// The body is empty because the depth value is written without any shader output.
const char* kDepthFragment = R"(#version 330 core
void main() {})";

// Serves both outline steps. The stencil marks leave their colour at zero, which does not matter
// because colour writes are masked off then.
const char* kFlatVertex = R"(#version 330 core
layout(location=0) in vec3 aPos;
layout(location=3) in vec4 aM0;
layout(location=4) in vec4 aM1;
layout(location=5) in vec4 aM2;
layout(location=6) in vec4 aM3;
layout(location=7) in vec4 aColor;
uniform mat4 uViewProj;
out vec4 vColor;
void main() { vColor = aColor; gl_Position = uViewProj * mat4(aM0, aM1, aM2, aM3) * vec4(aPos, 1.0); })";

// Also paired with kLineVertex, so both vertex shaders must output vColor.
const char* kFlatFragment = R"(#version 330 core
in vec4 vColor; out vec4 frag;
void main() { frag = vColor; })";

// Builds one triangle from the vertex number alone: (-1,-1), (3,-1), (-1,3) cover the whole
// screen. Its depth lies just inside the far plane, so the depth test passes where the buffer is
// still cleared and fails behind drawn shapes.
const char* kSkyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
    vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
    vNdc = p;
    gl_Position = vec4(p, 0.99999, 1.0);
})";

// Unprojects the pixel at the near and far planes; the difference is the view ray. Below the
// horizon the bottom colour darkens to 75 percent, reached at dir.y = -0.25. The sun is a sharp
// disc with a wide, weak glow around it.
const char* kSkyFragment = R"(#version 330 core
in vec2 vNdc;
uniform mat4 uInvViewProj; uniform vec3 uTop; uniform vec3 uBottom; uniform vec3 uSunDir; uniform vec3 uSunColor;
out vec4 frag;
void main() {
    vec4 a = uInvViewProj * vec4(vNdc, -1.0, 1.0);
    vec4 b = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(b.xyz / b.w - a.xyz / a.w);
    float up = clamp(dir.y, 0.0, 1.0);
    vec3 c = mix(uBottom, uTop, pow(up, 0.6));
    if (dir.y < 0.0) c = uBottom * (1.0 - 0.25 * clamp(-dir.y * 4.0, 0.0, 1.0));
    float s = max(dot(dir, -normalize(uSunDir)), 0.0);
    c += uSunColor * (smoothstep(0.9985, 0.9995, s) + 0.15 * pow(s, 64.0));
    frag = vec4(c, 1.0);
})";

// Corners run from -0.5 to 0.5 along the camera's right and up vectors, so the size in w is the
// full width of a quad facing the camera.
const char* kParticleVertex = R"(#version 330 core
layout(location=0) in vec2 aCorner;
layout(location=1) in vec4 aPosSize;
layout(location=2) in vec4 aColor;
uniform mat4 uViewProj; uniform vec3 uRight; uniform vec3 uUp;
out vec2 vUv; out vec4 vColor;
void main() {
    vec3 p = aPosSize.xyz + (uRight * aCorner.x + uUp * aCorner.y) * aPosSize.w;
    vUv = aCorner + 0.5;
    vColor = aColor;
    gl_Position = uViewProj * vec4(p, 1.0);
})";

// Alpha falls as one minus the squared radius and reaches zero at the circle inside the quad, so
// the corners do not show.
const char* kParticleFragment = R"(#version 330 core
in vec2 vUv; in vec4 vColor; out vec4 frag;
void main() {
    vec2 d = vUv * 2.0 - 1.0;
    float a = clamp(1.0 - dot(d, d), 0.0, 1.0);
    frag = vec4(vColor.rgb, vColor.a * a);
    if (frag.a < 0.003) discard;
})";

// Points arrive already in world space, so there is no model matrix.
const char* kLineVertex = R"(#version 330 core
layout(location=0) in vec3 aPos;
layout(location=1) in vec4 aColor;
uniform mat4 uViewProj;
out vec4 vColor;
void main() { vColor = aColor; gl_Position = uViewProj * vec4(aPos, 1.0); })";

// These defaults light a world that has no current SceneLighting. sunDirection is the way the
// light travels; the shaders negate it to point at the sun.
struct Lighting {
    Color ambient{0.35f, 0.37f, 0.42f, 1};
    bool fog = false;
    Color fogColor{0.6f, 0.65f, 0.7f, 1};
    float fogDensity = 0.01f;
    Vec3 sunDirection{-0.4f, -0.8f, 0.45f};
    Color sunColor{1, 0.96f, 0.88f, 1};
    float sunIntensity = 1;
    Color skyTop{0.25f, 0.45f, 0.8f, 1};
    Color skyBottom{0.75f, 0.8f, 0.85f, 1};
};

Lighting lightingOf(engine::World& world) {
    Lighting l;
    if (const engine::SceneLighting* s = engine::SceneLighting::current(world)) {
        l.ambient = s->ambientColor;
        l.fog = s->fog;
        l.fogColor = s->fogColor;
        l.fogDensity = s->fogDensity;
        l.sunDirection = s->sunDirection;
        l.sunColor = s->sunColor;
        l.sunIntensity = s->sunIntensity;
        l.skyTop = s->skyTopColor;
        l.skyBottom = s->skyBottomColor;
    }
    // A near-zero vector has no direction to normalize, so the sun then shines straight down.
    // Later code relies on a unit vector here.
    if (l.sunDirection.sqrLength() < 1e-8f) l.sunDirection = Vec3::down;
    l.sunDirection = l.sunDirection.normalized();
    return l;
}

// Size of each unit shape along its local axes, to grow an outline by a width in metres.
Vec3 meshExtent(engine::MeshType t) {
    // A flat shape has a zero along its thin axis, which drawOutlines must not divide by.
    switch (t) {
        case engine::MeshType::Capsule:
        case engine::MeshType::Cylinder: return {1, 2, 1};
        case engine::MeshType::Plane: return {10, 0, 10};
        case engine::MeshType::Quad: return {1, 1, 0};
        default: return {1, 1, 1};
    }
}

void uniform3(unsigned p, const char* name, Vec3 v) {
    glUniform3f(uniformLocation(p, name), v.x, v.y, v.z);
}
// Alpha is dropped. The scale carries an intensity, so the result may exceed 1.
void uniform3(unsigned p, const char* name, Color c, float scale = 1) {
    glUniform3f(uniformLocation(p, name), c.r * scale, c.g * scale, c.b * scale);
}
// GL_FALSE means GL reads the sixteen floats column by column, the order in which the shaders
// rebuild the model matrix from its columns.
void uniformMat(unsigned p, const char* name, const Mat4& m) {
    glUniformMatrix4fv(uniformLocation(p, name), 1, GL_FALSE, m.data());
}

}  // namespace

// Everything one render() call shares between its passes. It is filled once, before the first
// pass, except for lightViewProj and shadowsOn, which shadowPass sets.
struct SceneRenderer::Frame {
    engine::World& world;
    int width, height;
    Lighting lighting;
    Mat4 lightViewProj;
    bool shadowsOn = false;
    struct Item {
        // A borrowed pointer: the world's objects must stay in place until render() returns.
        engine::MeshRenderer* renderer;
        Mat4 model;
        int layer;
    };
    std::vector<Item> items;
    int lightCount = 0;
    // Four floats per light in each array, laid out as the shader's vec4s: position and range,
    // colour times intensity, direction and cone cosine.
    float lightPos[kMaxLights * 4] = {};
    float lightColor[kMaxLights * 4] = {};
    float lightDir[kMaxLights * 4] = {};
};

// Keeps a reference, so the picture library must outlive the renderer.
SceneRenderer::SceneRenderer(PictureLibrary& pictures) : pictures_(pictures) {}

// Needs the GL context current. Names still at zero are skipped, so a renderer whose create()
// failed part way can be destroyed too.
SceneRenderer::~SceneRenderer() {
    for (unsigned p : {litProgram_, depthProgram_, flatProgram_, skyProgram_, particleProgram_, lineProgram_})
        if (p) glDeleteProgram(p);
    if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
    if (shadowTex_) glDeleteTextures(1, &shadowTex_);
    for (unsigned* v : {&emptyVao_, &particleVao_, &lineVao_})
        if (*v) glDeleteVertexArrays(1, v);
    for (unsigned* b : {&particleQuad_, &particleInstances_, &lineVbo_})
        if (*b) glDeleteBuffers(1, b);
}

// Must succeed once, with a context current, before render(). All six programs are compiled before
// the check, and a failure returns before any vertex array or buffer is made here.
bool SceneRenderer::create(std::string* error) {
    litProgram_ = compileProgram(kLitVertex, kLitFragment, error);
    depthProgram_ = compileProgram(kDepthVertex, kDepthFragment, error);
    flatProgram_ = compileProgram(kFlatVertex, kFlatFragment, error);
    skyProgram_ = compileProgram(kSkyVertex, kSkyFragment, error);
    particleProgram_ = compileProgram(kParticleVertex, kParticleFragment, error);
    lineProgram_ = compileProgram(kLineVertex, kFlatFragment, error);
    if (!litProgram_ || !depthProgram_ || !flatProgram_ || !skyProgram_ || !particleProgram_ || !lineProgram_)
        return false;
    meshes_.create();
    // A core profile refuses to draw without a bound vertex array, even for the sky, which reads
    // no attributes.
    glGenVertexArrays(1, &emptyVao_);

    glGenVertexArrays(1, &particleVao_);
    glBindVertexArray(particleVao_);
    // Two triangles, six corners of two floats each.
    const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, -0.5f, 0.5f};
    glGenBuffers(1, &particleQuad_);
    glBindBuffer(GL_ARRAY_BUFFER, particleQuad_);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 8, nullptr);
    glGenBuffers(1, &particleInstances_);
    // An attribute pointer remembers the buffer bound when it is set, so the instance buffer must
    // be bound before attributes 1 and 2. Each particle takes 32 bytes: position and size, then
    // colour from byte 16. Storage is allocated later by drawParticles.
    glBindBuffer(GL_ARRAY_BUFFER, particleInstances_);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 32, nullptr);
    // A divisor of 1 advances the attribute once per particle rather than once per corner.
    glVertexAttribDivisor(1, 1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, 32, reinterpret_cast<void*>(16));
    glVertexAttribDivisor(2, 1);

    glGenVertexArrays(1, &lineVao_);
    glBindVertexArray(lineVao_);
    glGenBuffers(1, &lineVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, lineVbo_);
    glEnableVertexAttribArray(0);
    // A line vertex is 28 bytes: three position floats, then four colour floats starting at byte
    // 12.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 28, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 28, reinterpret_cast<void*>(12));
    glBindVertexArray(0);
    return true;
}

// Gathers visible shapes and local lights once, renders the shadow map if wanted, then draws each
// camera in turn into the framebuffer the caller had bound. Needs create() to have succeeded.
void SceneRenderer::render(engine::World& world, int width, int height) {
    stats_ = {};
    Frame f{world, width, height, lightingOf(world), {}, false, {}, 0, {}, {}, {}};
    world.forEachObject([&](engine::GameObject& o) {
        if (!o.activeInHierarchy()) return;
        for (auto& c : o.components())
            if (c->is<engine::MeshRenderer>()) {
                auto* r = static_cast<engine::MeshRenderer*>(c.get());
                // The matrix is stored with the item, so the shadow, colour and outline passes all
                // place the shape identically.
                if (r->visible()) f.items.push_back({r, o.localToWorld(), o.layer()});
            }
    });
    for (engine::Light* l : world.findObjectsOfType<engine::Light>()) {
        // Directional lights are skipped because the sun comes from the scene lighting. When more
        // than eight lights qualify, the first eight in search order are kept, not the nearest.
        if (!l->isActiveAndEnabled() || l->type == engine::LightType::Directional || f.lightCount >= kMaxLights)
            continue;
        const int i = f.lightCount++;
        const Vec3 p = l->gameObject()->position();
        const Vec3 d = l->gameObject()->forward();
        const float k = l->intensity;
        // The shader divides distance by the range, so a zero range is raised to 0.01.
        const float lp[4] = {p.x, p.y, p.z, std::max(l->range, 0.01f)};
        const float lc[4] = {l->color.r * k, l->color.g * k, l->color.b * k, 1};
        // A spot stores the cosine of half its angle: 60 degrees gives cos 30 = 0.866. Other
        // lights store -2, below any cosine, which the shader takes as "no cone".
        const float cone = l->type == engine::LightType::Spot ? std::cos(l->spotAngle * 0.5f * engine::kDeg2Rad) : -2.0f;
        const float ld[4] = {d.x, d.y, d.z, cone};
        std::memcpy(f.lightPos + i * 4, lp, sizeof lp);
        std::memcpy(f.lightColor + i * 4, lc, sizeof lc);
        std::memcpy(f.lightDir + i * 4, ld, sizeof ld);
    }

    // Sets the starting state explicitly, since drawing done between frames may have changed it.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
    glFrontFace(GL_CCW);

    // shadowPass binds its own framebuffer, so the caller's is remembered here and bound again
    // afterwards. This lets the same code draw to a window or an offscreen target.
    GLint target = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    const auto cameras = engine::Camera::allCameras(world);
    // When this is skipped, shadowsOn stays false and the lit shader treats all points as
    // unshadowed.
    if (settings_.shadows && !f.items.empty()) shadowPass(f);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
    glViewport(0, 0, width, height);
    // With no camera the picture is cleared to black, so old contents do not remain.
    if (cameras.empty()) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        return;
    }
    bool first = true;
    for (engine::Camera* c : cameras) {
        // Written to the camera itself, and before drawCamera, which asks it for the projection
        // matrix. A zero height would divide by zero, so it gives 1.
        c->aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
        // The first camera has no earlier picture to keep, so drawCamera clears more for it.
        drawCamera(f, *c, first);
        first = false;
        ++stats_.cameras;
    }
    glBindVertexArray(0);
    glDisable(GL_CULL_FACE);
}

// Draws the casters' depth from the sun's side into a square map and leaves the matrix for reading
// it in the frame. It changes framebuffer and viewport, which render() sets back.
void SceneRenderer::shadowPass(Frame& f) {
    // The texture is remade when the requested size changes; the framebuffer object is kept and
    // has the new texture attached.
    if (shadowSize_ != settings_.shadowMapSize) {
        if (shadowTex_) glDeleteTextures(1, &shadowTex_);
        if (!shadowFbo_) glGenFramebuffers(1, &shadowFbo_);
        shadowSize_ = settings_.shadowMapSize;
        glGenTextures(1, &shadowTex_);
        glBindTexture(GL_TEXTURE_2D, shadowTex_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowSize_, shadowSize_, 0, GL_DEPTH_COMPONENT,
                     GL_FLOAT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // With comparison on, a lookup returns how much of the tested depth passes, blended by the
        // linear filter. The sampler2DShadow in the lit shader needs this mode.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex_, 0);
        // The framebuffer has no colour attachment, so drawing and reading colour are both
        // switched off.
        glDrawBuffer(GL_NONE);
        glReadBuffer(GL_NONE);
    }
    // Centred a little ahead of the main camera, where the player looks.
    Vec3 center{0, 0, 0};
    if (engine::Camera* main = engine::Camera::main(f.world)) {
        engine::GameObject* o = main->gameObject();
        // Half a radius ahead moves the covered square toward the view: with a radius of 40 the
        // centre lies 20 in front of the camera. Without a main camera the world origin is used.
        center = o->position() + o->forward() * (settings_.shadowRadius * 0.5f);
    }
    const float r = settings_.shadowRadius;
    // Snapping to whole texels keeps shadow edges from crawling as the camera moves.
    const float texel = 2 * r / static_cast<float>(shadowSize_);
    const Vec3 dir = f.lighting.sunDirection;
    // A view direction parallel to the up vector leaves the sideways axis undefined, so a nearly
    // vertical sun uses forward as up.
    const Vec3 up = std::fabs(dir.y) > 0.99f ? Vec3::forward : Vec3::up;
    Mat4 view = Mat4::lookAt(center - dir * 150.0f, center, up);
    Vec3 c = view.transformPoint(center);
    const Vec3 snapped{std::floor(c.x / texel) * texel, std::floor(c.y / texel) * texel, c.z};
    view = Mat4::translate(snapped - c) * view;
    // The eye sits 150 from the centre, so a depth range of 1 to 300 reaches about equally far
    // toward the sun and away from it.
    f.lightViewProj = Mat4::ortho(-r, r, -r, r, 1.0f, 300.0f) * view;
    f.shadowsOn = true;

    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, shadowSize_, shadowSize_);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_CULL_FACE);
    // Storing the back faces, pushed a little farther by the polygon offset, keeps lit front faces
    // from shading themselves through rounding.
    glCullFace(GL_FRONT);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.0f);
    glUseProgram(depthProgram_);
    uniformMat(depthProgram_, "uViewProj", f.lightViewProj);
    std::vector<Instance> casters;
    for (const Frame::Item& it : f.items) {
        // A see-through shape casts a full shadow from alpha 0.5 upward and none below it; the map
        // cannot hold partial shadow.
        if (!it.renderer->castShadows || (it.renderer->material.transparent && it.renderer->material.color.a < 0.5f))
            continue;
        // Texture 0 for all casters lets shapes with the same mesh share one draw, whatever their
        // materials. The floats after the matrix stay zero, as the depth shader does not read
        // them.
        Instance in{it.renderer->mesh, 0, {}, 0};
        std::memcpy(in.data, it.model.data(), 16 * sizeof(float));
        casters.push_back(in);
    }
    drawBatches(casters, false);
    // Puts back the culling and offset state, so the offset does not leak into the camera passes.
    glCullFace(GL_BACK);
    glDisable(GL_CULL_FACE);
    glDisable(GL_POLYGON_OFFSET_FILL);
}

// Called before the opaque and again before the transparent batches, because the passes between
// them switch programs.
void SceneRenderer::setLitUniforms(Frame& f, const Mat4& viewProj, Vec3 cameraPos) {
    const unsigned p = litProgram_;
    glUseProgram(p);
    uniformMat(p, "uViewProj", viewProj);
    uniformMat(p, "uLightViewProj", f.lightViewProj);
    uniform3(p, "uSunDir", f.lighting.sunDirection);
    uniform3(p, "uSunColor", f.lighting.sunColor, f.lighting.sunIntensity);
    uniform3(p, "uAmbient", f.lighting.ambient);
    uniform3(p, "uCamPos", cameraPos);
    uniform3(p, "uFogColor", f.lighting.fogColor);
    // Density 0 makes the fog factor exp(0) = 1, which turns fog off without a separate flag.
    glUniform1f(uniformLocation(p, "uFogDensity"), f.lighting.fog ? f.lighting.fogDensity : 0.0f);
    glUniform1i(uniformLocation(p, "uShadows"), f.shadowsOn ? 1 : 0);
    // The shadow map lives on unit 1 and material textures on unit 0.
    glUniform1i(uniformLocation(p, "uShadow"), 1);
    glUniform1i(uniformLocation(p, "uTex"), 0);
    glUniform1i(uniformLocation(p, "uLightCount"), f.lightCount);
    if (f.lightCount > 0) {
        glUniform4fv(uniformLocation(p, "uLightPos"), f.lightCount, f.lightPos);
        glUniform4fv(uniformLocation(p, "uLightColor"), f.lightCount, f.lightColor);
        glUniform4fv(uniformLocation(p, "uLightDir"), f.lightCount, f.lightDir);
    }
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, f.shadowsOn ? shadowTex_ : 0);
    // drawBatches binds textures on whichever unit is active, so leaving unit 1 active would
    // replace the shadow map.
    glActiveTexture(GL_TEXTURE0);
}

// Runs with the depth test still on, after the opaque shapes.
void SceneRenderer::drawSky(Frame& f, const Mat4& viewProj) {
    glUseProgram(skyProgram_);
    uniformMat(skyProgram_, "uInvViewProj", viewProj.inverse());
    uniform3(skyProgram_, "uTop", f.lighting.skyTop);
    // With fog on, the horizon takes the fog colour, so distant shapes fade into the sky without a
    // visible edge.
    uniform3(skyProgram_, "uBottom", f.lighting.fog ? f.lighting.fogColor : f.lighting.skyBottom);
    uniform3(skyProgram_, "uSunDir", f.lighting.sunDirection);
    uniform3(skyProgram_, "uSunColor", f.lighting.sunColor, f.lighting.sunIntensity);
    // Depth writes are off so the sky leaves the cleared depth in place for what is drawn later.
    glDepthMask(GL_FALSE);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
    ++stats_.drawCalls;
}

// Draws each run of neighbours with the same mesh and texture as one instanced call. Pass true for
// `sorted` when the order matters, as it is then kept; otherwise the list is reordered in place to
// make runs as long as possible. The caller chooses program and blending.
void SceneRenderer::drawBatches(std::vector<Instance>& list, bool sorted) {
    if (list.empty()) return;
    if (!sorted)
        std::stable_sort(list.begin(), list.end(), [](const Instance& a, const Instance& b) {
            return a.mesh != b.mesh ? a.mesh < b.mesh : a.texture < b.texture;
        });
    std::size_t i = 0;
    while (i < list.size()) {
        // j stops one past the run. Kept in order, meshes A A B A take three draws of 2, 1 and 1;
        // sorted by mesh they take two.
        std::size_t j = i + 1;
        while (j < list.size() && list[j].mesh == list[i].mesh && list[j].texture == list[i].texture) ++j;
        const auto n = static_cast<int>(j - i);
        // scratch_ is also used by drawParticles and drawLines, so its contents last no longer
        // than the current upload.
        scratch_.resize(static_cast<std::size_t>(n) * kInstanceFloats);
        for (std::size_t k = i; k < j; ++k)
            std::memcpy(&scratch_[(k - i) * kInstanceFloats], list[k].data, sizeof list[k].data);
        // For texture 0 the previous binding stays, which is harmless to the picture: such
        // instances carry a texture flag of 0, or use a shader without textures.
        if (list[i].texture) glBindTexture(GL_TEXTURE_2D, list[i].texture);
        meshes_.upload(list[i].mesh, scratch_.data(), n);
        meshes_.draw(list[i].mesh, n);
        // Shadow casters and both outline steps come through here as well, so the statistics
        // include them.
        ++stats_.drawCalls;
        stats_.instances += n;
        i = j;
    }
}

// Clears as the camera asks, then draws opaque shapes, sky, outlines, lines, particles and
// transparent shapes. Blended passes come after the sky so that they mix with it instead of being
// painted over.
void SceneRenderer::drawCamera(Frame& f, engine::Camera& camera, bool first) {
    engine::GameObject* eye = camera.gameObject();
    const Mat4 viewProj = camera.projectionMatrix() * camera.viewMatrix();
    const Vec3 cameraPos = eye->position();
    // Cameras drawn over others (a weapon camera) keep the picture and only start a fresh depth buffer.
    const bool overlay = !first && (camera.overlay || camera.clearFlags == engine::CameraClear::DepthOnly);
    if (overlay || camera.clearFlags == engine::CameraClear::DepthOnly) {
        glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        // A depth-only camera that comes first has no picture to keep, so it starts from black.
        if (first) {
            glClearColor(0, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT);
        }
    } else if (camera.clearFlags == engine::CameraClear::SolidColor) {
        glClearColor(camera.clearColor.r, camera.clearColor.g, camera.clearColor.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    } else {
        // For a skybox the colour is left alone, because the sky will paint each pixel the opaque
        // shapes leave uncovered.
        glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }
    // The sky goes in after the opaque shapes, so it only shades the pixels they left uncovered.
    const bool sky = !overlay && camera.clearFlags == engine::CameraClear::Skybox;

    std::vector<Instance> opaque, transparent;
    for (const Frame::Item& it : f.items) {
        if (!camera.drawsLayer(it.layer)) continue;
        const engine::Material& m = it.renderer->material;
        // The first use of a texture name loads and uploads it here, in the middle of the frame.
        // No name means 0, matched by the texture flag below.
        Instance in{it.renderer->mesh, m.texture.empty() ? 0u : pictures_.texture(m.texture), {}, 0};
        std::memcpy(in.data, it.model.data(), 16 * sizeof(float));
        // These twelve floats follow the sixteen of the matrix and must match aColor, aEmission
        // and aExtra in kLitVertex: colour, emission with an unused fourth value, then tiling,
        // shadow flag and texture flag.
        const float rest[12] = {m.color.r,  m.color.g,  m.color.b,  m.color.a, m.emission.r, m.emission.g,
                                m.emission.b, 0, m.tiling.x, m.tiling.y, it.renderer->receiveShadows ? 1.0f : 0.0f,
                                m.texture.empty() ? 0.0f : 1.0f};
        std::memcpy(in.data + 16, rest, sizeof rest);
        // The fourth column of the model matrix is the shape's position.
        const Vec3 p{it.model(0, 3), it.model(1, 3), it.model(2, 3)};
        // The squared distance is enough for ordering and saves a square root.
        in.distance = (p - cameraPos).sqrLength();
        if (m.transparent) {
            transparent.push_back(in);
        } else {
            opaque.push_back(in);
        }
    }
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    setLitUniforms(f, viewProj, cameraPos);
    // Near to far inside each batch: the depth test then rejects hidden pixels before they are shaded.
    std::stable_sort(opaque.begin(), opaque.end(), [](const Instance& a, const Instance& b) {
        if (a.mesh != b.mesh) return a.mesh < b.mesh;
        if (a.texture != b.texture) return a.texture < b.texture;
        return a.distance < b.distance;
    });
    // Passing true keeps the near-to-far order just made; the list is already grouped by mesh and
    // texture.
    drawBatches(opaque, true);
    glDisable(GL_CULL_FACE);
    if (sky) drawSky(f, viewProj);
    drawOutlines(f, camera, viewProj);
    drawLines(f, camera, viewProj);
    drawParticles(f, camera, viewProj);
    if (!transparent.empty()) {
        // Blending needs far shapes drawn first, so distance alone decides the order and equal
        // meshes share a draw just when they are neighbours. Distance is taken to a shape's
        // origin, not its surface.
        std::stable_sort(transparent.begin(), transparent.end(),
                         [](const Instance& a, const Instance& b) { return a.distance > b.distance; });
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // Without depth writes one transparent shape does not hide another, while the depth test
        // still hides those behind opaque ones.
        glDepthMask(GL_FALSE);
        glEnable(GL_CULL_FACE);
        setLitUniforms(f, viewProj, cameraPos);
        drawBatches(transparent, true);
        glDisable(GL_CULL_FACE);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
}

// Works in two steps: mark the pixels of each outlined shape in the stencil buffer, then draw
// enlarged copies where no mark is set, leaving a rim.
void SceneRenderer::drawOutlines(Frame& f, engine::Camera& camera, const Mat4& viewProj) {
    std::vector<Instance> marks, hulls;
    const Vec3 cameraPos = camera.gameObject()->position();
    // The height one pixel covers at distance 1. A 60 degree view 1080 pixels high gives 2 x 0.577
    // / 1080, about 0.00107.
    const float pixelAngle = 2.0f * std::tan(camera.fieldOfView * 0.5f * engine::kDeg2Rad) /
                             static_cast<float>(std::max(f.height, 1));
    for (const Frame::Item& it : f.items) {
        if (!camera.drawsLayer(it.layer)) continue;
        // The outline of an object also wraps the shapes of its children.
        const platform::OutlineEffect* effect = nullptr;
        // Walks from the shape toward the root and stops at the nearest active effect, so a
        // child's own outline takes precedence over its parent's.
        for (engine::GameObject* o = it.renderer->gameObject(); o && !effect; o = o->parent())
            if (auto* e = o->getComponent<platform::OutlineEffect>(); e && e->isActiveAndEnabled()) effect = e;
        if (!effect) continue;
        Instance mark{it.renderer->mesh, 0, {}, 0};
        std::memcpy(mark.data, it.model.data(), 16 * sizeof(float));
        marks.push_back(mark);
        const Vec3 p{it.model(0, 3), it.model(1, 3), it.model(2, 3)};
        // Turns a width in pixels into world units at the shape's distance, so the rim looks
        // equally thick near and far: 3 pixels at distance 10 gives about 0.032 in the view above.
        // The near-clip floor stops it from vanishing at the camera.
        const float grow = effect->width * pixelAngle * std::max((p - cameraPos).length(), camera.nearClip);
        const Vec3 extent = meshExtent(it.renderer->mesh);
        const Vec3 s = it.renderer->gameObject()->lossyScale();
        auto factor = [&](float e, float sc) {
            const float size = std::fabs(e * sc);
            // Growth is added on both sides: a size of 2 with grow 0.032 gives 1 + 0.064 / 2 =
            // 1.032. An axis without thickness keeps factor 1, avoiding a division by zero.
            return size > 1e-5f ? 1.0f + 2.0f * grow / size : 1.0f;
        };
        // The scale stands on the right, so it acts along the shape's own axes before rotation and
        // placement.
        const Mat4 grown = it.model * Mat4::scale({factor(extent.x, s.x), factor(extent.y, s.y), factor(extent.z, s.z)});
        Instance hull{it.renderer->mesh, 0, {}, 0};
        std::memcpy(hull.data, grown.data(), 16 * sizeof(float));
        const float c[4] = {effect->color.r, effect->color.g, effect->color.b, effect->color.a};
        std::memcpy(hull.data + 16, c, sizeof c);
        hulls.push_back(hull);
    }
    // Returns before any GL state is touched when nothing is outlined.
    if (marks.empty()) return;
    glUseProgram(flatProgram_);
    uniformMat(flatProgram_, "uViewProj", viewProj);
    glEnable(GL_STENCIL_TEST);
    glClear(GL_STENCIL_BUFFER_BIT);
    // Each covered pixel gets the value 1, while colour and depth stay untouched.
    glStencilFunc(GL_ALWAYS, 1, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glDepthMask(GL_FALSE);
    // Stays off for both steps, so marks and rims also appear where other shapes stand in front.
    glDisable(GL_DEPTH_TEST);
    drawBatches(marks, false);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // All marks are in place before the first hull, so a rim does not run across another outlined
    // shape either.
    glStencilFunc(GL_NOTEQUAL, 1, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    drawBatches(hulls, false);
    glDisable(GL_BLEND);
    // Lines and particles come next and depend on the depth test being on again.
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_STENCIL_TEST);
}

// Collects the particles of all systems this camera shows into one instanced draw. They are not
// sorted by distance.
void SceneRenderer::drawParticles(Frame& f, engine::Camera& camera, const Mat4& viewProj) {
    std::vector<float>& data = scratch_;
    data.clear();
    for (engine::ParticleSystem* ps : f.world.findObjectsOfType<engine::ParticleSystem>()) {
        if (!ps->isActiveAndEnabled() || !camera.drawsLayer(ps->gameObject()->layer())) continue;
        for (const engine::Particle& p : ps->particles()) {
            const Vec3 w = ps->worldPosition(p);
            // Eight floats per particle, matching the 32-byte stride set in create().
            data.insert(data.end(), {w.x, w.y, w.z, p.size, p.color.r, p.color.g, p.color.b, p.color.a});
        }
    }
    if (data.empty()) return;
    const std::size_t count = data.size() / 8;
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleInstances_);
    // Capacity counts particles, not bytes. Doubling avoids reallocating for each small rise: 100
    // particles reserve room for 200. The buffer name stays the same, so the attribute pointers
    // remain valid.
    if (count > particleCapacity_) {
        particleCapacity_ = count * 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleCapacity_ * 32), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(count * 32), data.data());
    glUseProgram(particleProgram_);
    uniformMat(particleProgram_, "uViewProj", viewProj);
    uniform3(particleProgram_, "uRight", camera.gameObject()->right());
    uniform3(particleProgram_, "uUp", camera.gameObject()->up());
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Particles are hidden by solid shapes but write no depth, so their soft edges do not cut into
    // one another.
    glDepthMask(GL_FALSE);
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(count));
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    ++stats_.drawCalls;
}

// Turns each line into a flat band of triangles facing the camera. The shape depends on the eye
// position, so it is rebuilt for each camera.
void SceneRenderer::drawLines(Frame& f, engine::Camera& camera, const Mat4& viewProj) {
    std::vector<float>& v = scratch_;
    v.clear();
    const Vec3 eye = camera.gameObject()->position();
    for (engine::LineRenderer* l : f.world.findObjectsOfType<engine::LineRenderer>()) {
        // A single point has no segment, and requiring two also keeps n - 1 below from being zero.
        if (!l->isActiveAndEnabled() || l->positionCount() < 2 || !camera.drawsLayer(l->gameObject()->layer()))
            continue;
        const int n = l->positionCount();
        std::vector<Vec3> pts(static_cast<std::size_t>(n)), sides(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) pts[static_cast<std::size_t>(i)] = l->worldPoint(i);
        for (int i = 0; i < n; ++i) {
            // Indices are clamped at the ends, so the first and last points use their one segment.
            // Inner points use the direction between both neighbours, which shares the bend
            // between the segments.
            const Vec3 a = pts[static_cast<std::size_t>(std::max(i - 1, 0))];
            const Vec3 b = pts[static_cast<std::size_t>(std::min(i + 1, n - 1))];
            const Vec3 p = pts[static_cast<std::size_t>(i)];
            // The band turns its face to the camera along its length.
            Vec3 side = engine::cross(b - a, p - eye).normalized();
            // Runs from 0 at the first point to 1 at the last by index, not by length: with five
            // points, the second has t = 0.25.
            const float t = static_cast<float>(i) / static_cast<float>(n - 1);
            // Half the width goes to each side of the point.
            sides[static_cast<std::size_t>(i)] = side * (l->widthAt(t) * 0.5f);
        }
        const Color c = l->color;
        auto put = [&](Vec3 p) { v.insert(v.end(), {p.x, p.y, p.z, c.r, c.g, c.b, c.a}); };
        for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
            const Vec3 a0 = pts[i] - sides[i], a1 = pts[i] + sides[i];
            const Vec3 b0 = pts[i + 1] - sides[i + 1], b1 = pts[i + 1] + sides[i + 1];
            // Two triangles per segment, so n points make 6 x (n - 1) vertices. Neighbouring
            // segments reuse the same side offsets and therefore join without gaps.
            put(a0), put(b0), put(b1), put(a0), put(b1), put(a1);
        }
    }
    if (v.empty()) return;
    // Seven floats per vertex, matching the 28-byte stride set in create().
    const std::size_t count = v.size() / 7;
    glBindVertexArray(lineVao_);
    glBindBuffer(GL_ARRAY_BUFFER, lineVbo_);
    // Grows as in drawParticles, counted in vertices.
    if (count > lineCapacity_) {
        lineCapacity_ = count * 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(lineCapacity_ * 28), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(count * 28), v.data());
    glUseProgram(lineProgram_);
    uniformMat(lineProgram_, "uViewProj", viewProj);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Bands are tested against the solid shapes but write no depth, so particles and transparent
    // shapes drawn afterwards are not cut by them.
    glDepthMask(GL_FALSE);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(count));
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    ++stats_.drawCalls;
}

}  // namespace frontend
