/*
 * Turns the world into OpenGL calls, one frame at a time. init must succeed first: it builds the
 * shader programs, buffers and vertex arrays that the later passes use. Each render call gathers
 * the scene and its lights once, then sends a View through drawView for each main camera, and
 * leaves the mini-map for last. drawView puts indices into drawables_ in order_, opaque ones
 * first, and uploads the instances in that same order, so a position in order_ is also a position
 * in instanceBuffer_. The passes share GL state and change it as they go, so their order matters.
 */
#include "backends/sdl/SceneRenderer.h"

#include "backends/sdl/DrawOrder.h"
#include "backends/sdl/Shaders.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/GroundShadow.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/RenderSettings.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace furrow::sdl {

namespace {

glm::vec3 rgb(const Color& c) { return {c.r, c.g, c.b}; }

// Handed to withDefines for the second sky program, so drawSky chooses fog by picking a program.
constexpr std::string_view fogDefine[] = {"FOG"};

// The sky's cloud noise, made once: value noise over a lattice that repeats every `cloudCells`
// cells, `cloudTexelsPerCell` texels a cell, smooth between the lattice points. The sky shader
// reads it twice (two octaves) instead of hashing eight lattice points per pixel.
constexpr int cloudCells = 32, cloudTexelsPerCell = 8, cloudPixels = cloudCells * cloudTexelsPerCell;

// Gives a repeatable value from 0 up to 1 for a lattice point. The double remainder wraps negative
// coordinates too: -1 becomes 31, and 32 becomes 0, which is what lets the texture's opposite
// edges meet without a seam.
float cloudHash(int x, int y) {
    auto fract = [](float v) { return v - std::floor(v); };
    const float px = static_cast<float>((x % cloudCells + cloudCells) % cloudCells);
    const float py = static_cast<float>((y % cloudCells + cloudCells) % cloudCells);
    float a = fract(px * 0.1031f), b = fract(py * 0.1031f), c = fract(px * 0.1031f);
    const float d = a * (b + 33.33f) + b * (c + 33.33f) + c * (a + 33.33f);
    a += d, b += d, c += d;
    return fract((a + b) * c);
}

// Fills a 256 x 256 single-channel texture by blending the four lattice values around each texel.
// For x = 12 the cell is 1 and fx is 0.5; in the last column ix + 1 is 32, which cloudHash wraps
// to 0. The caller owns the returned texture name.
GLuint makeCloudTexture() {
    std::vector<std::uint8_t> texels(static_cast<std::size_t>(cloudPixels) * cloudPixels);
    for (int y = 0; y < cloudPixels; ++y)
        for (int x = 0; x < cloudPixels; ++x) {
            const int ix = x / cloudTexelsPerCell, iy = y / cloudTexelsPerCell;
            const float fx = static_cast<float>(x % cloudTexelsPerCell) / cloudTexelsPerCell;
            const float fy = static_cast<float>(y % cloudTexelsPerCell) / cloudTexelsPerCell;
            // Smoothstep weights: 0.25 becomes 0.15625 and 0.5 stays 0.5. Their slope is zero at
            // both ends of a cell, so no creases show along the lattice lines as they would with
            // plain linear blending.
            const float ux = fx * fx * (3 - 2 * fx), uy = fy * fy * (3 - 2 * fy);
            const float low = std::lerp(cloudHash(ix, iy), cloudHash(ix + 1, iy), ux);
            const float high = std::lerp(cloudHash(ix, iy + 1), cloudHash(ix + 1, iy + 1), ux);
            texels[static_cast<std::size_t>(y) * cloudPixels + x] =
                static_cast<std::uint8_t>(std::lround(std::lerp(low, high, uy) * 255));
        }
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    // Rows are single bytes with no padding. At 256 texels a row the default alignment of 4 would
    // fit as well, but 1 stays right for whatever width the constants give; the default is put
    // back after the upload.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, cloudPixels, cloudPixels, 0, GL_RED, GL_UNSIGNED_BYTE, texels.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Repeating works together with the wrap in cloudHash: sampling past one edge blends with
    // texels that continue the same noise.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glBindTexture(GL_TEXTURE_2D, 0);
    return id;
}

}  // namespace

// Needs the GL context still current once init has succeeded. ready_ is set as init's last step,
// and init's failing returns all come before its first glGen call, so without ready_ there are no
// names of its own to delete.
SceneRenderer::~SceneRenderer() {
    if (!ready_) return;
    for (auto& [mesh, g] : meshes_) {
        glDeleteVertexArrays(1, &g.vao);
        glDeleteBuffers(1, &g.vbo);
        glDeleteBuffers(1, &g.ibo);
    }
    GLuint buffers[] = {instanceBuffer_, particleBuffer_, quadBuffer_, shadowBuffer_};
    glDeleteBuffers(4, buffers);
    glDeleteTextures(1, &cloudTexture_);
    GLuint arrays[] = {emptyVao_, particleVao_, quadVao_};
    glDeleteVertexArrays(3, arrays);
    if (miniMapFbo_) {
        glDeleteFramebuffers(1, &miniMapFbo_);
        glDeleteTextures(1, &miniMapColor_.id);
    }
}

// Variant 0, the plain one, is built here as well because useMeshVariant falls back on it when
// another variant fails to build during play.
bool SceneRenderer::init(std::string& error) {
    // The common variants now, so that a broken shader shows at start-up (and the driver's compiler
    // can be let go before the first frame: DesktopFrontEnd::create); the others on first use.
    for (unsigned features :
         {0u, unsigned(MeshFog), unsigned(MeshFog | MeshTexture), unsigned(MeshFog | MeshShadows),
          unsigned(MeshFog | MeshShadows | MeshTexture)})
        if (!meshPrograms_.get(features, error)) return false;
    if (!skyProgram_.build("sky", skyVertex, skyFragment, error) ||
        !skyFogProgram_.build("sky FOG", skyVertex, withDefines(skyFragment, fogDefine), error) ||
        !particleProgram_.build("particles", particleVertex, particleFragment, error) ||
        !shadowProgram_.build("shadows", shadowVertex, shadowFragment, error))
        return false;
    // Without a shadow map the sun still lights; vehicles keep their blobs.
    std::string shadowError;
    sunShadowsAvailable_ = sunShadows_.init(shadowError);
    if (!sunShadowsAvailable_) log::warn("{}; the sun casts no shadows", shadowError);
    glGenBuffers(1, &instanceBuffer_);
    // The core profile refuses to draw without a vertex array bound, even when no attributes are
    // read; drawSky binds this one.
    glGenVertexArrays(1, &emptyVao_);
    cloudTexture_ = makeCloudTexture();

    glGenVertexArrays(1, &particleVao_);
    glGenBuffers(1, &particleBuffer_);
    // The vertex array remembers which buffer each attribute reads, so the buffer has to be bound
    // before the pointers are set. drawParticles can later give the same buffer new storage
    // without setting them again.
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Particle), reinterpret_cast<const void*>(offsetof(Particle, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 1, GL_FLOAT, GL_FALSE, sizeof(Particle), reinterpret_cast<const void*>(offsetof(Particle, size)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Particle), reinterpret_cast<const void*>(offsetof(Particle, color)));

    // Two triangles covering -1..1 on both axes; drawShadows draws these six vertices once for
    // each blob.
    const float corners[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
    glGenVertexArrays(1, &quadVao_);
    glGenBuffers(1, &quadBuffer_);
    glGenBuffers(1, &shadowBuffer_);
    glBindVertexArray(quadVao_);
    glBindBuffer(GL_ARRAY_BUFFER, quadBuffer_);
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, shadowBuffer_);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(Shadow), reinterpret_cast<const void*>(offsetof(Shadow, centreAndAngle)));
    // Steps once per instance rather than once per vertex, so all six corners of a quad read the
    // same Shadow.
    glVertexAttribDivisor(1, 1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Shadow), reinterpret_cast<const void*>(offsetof(Shadow, size)));
    glVertexAttribDivisor(2, 1);
    glBindVertexArray(0);
    ready_ = true;
    return true;
}

// ---------------------------------------------------------------- lights

void SceneRenderer::prepareLights(const World& world) {
    // Starts from the defaults in Lights and replaces lights_ only at the end, so nothing from the
    // previous frame's settings or lights lingers.
    Lights l;
    const RenderSettings* settings = RenderSettings::of(world);
    l.hasSettings = settings != nullptr;
    if (settings) {
        l.ambient = rgb(settings->ambientColor);
        l.fog = settings->fog;
        l.fogColor = rgb(settings->fogColor);
        l.fogStart = settings->fogStart;
        l.fogEnd = settings->fogEnd;
        // A named sky material takes precedence over the plain sky colour.
        l.skyColor = settings->sky.empty() ? rgb(settings->skyColor) : rgb(settings->skyMaterial().color);
        l.skyRotation = settings->skyRotation();
    }
    if (const Light* sun = Light::sun(world)) {
        l.sunDirection = glm::normalize(sun->direction());
        l.sunColor = rgb(sun->color) * sun->intensity;
        l.sunShadows = sun->shadows && sun->intensity > 0;
    } else {
        // A scene without a sun still shows its shapes.
        l.sunDirection = glm::normalize(glm::vec3(0.3f, -1, 0.4f));
        l.sunColor = glm::vec3(0.55f);
    }
    // Takes the first four point lights in the order the world visits them, not the nearest or
    // brightest. The return only skips the current light; the walk itself goes on.
    world.forEachLive<Light>([&](const Light* light) {
        if (light->type != LightType::Point || l.points == 4) return;
        const glm::vec3 p = light->object().transform().position();
        // The range travels in w and is held at 0.001 or more, so a light with a zero or negative
        // range still gives a positive number.
        l.pointPosition[l.points] = {p, std::max(light->range, 1e-3f)};
        l.pointColor[l.points] = rgb(light->color) * light->intensity;
        ++l.points;
    });
    lights_ = l;
}

// ---------------------------------------------------------------- drawing

void SceneRenderer::render(const World& world, glm::ivec2 framebuffer, GLuint target) {
    // The counters and stats start afresh before any work that might add to them. target_ is kept
    // because drawing the shadow map switches framebuffers and prepareSunShadows has to switch
    // back.
    ++frame_;
    target_ = target;
    stats_ = {};
    sweepMeshes();
    gather(world);
    prepareLights(world);

    glEnable(GL_DEPTH_TEST);
    // Lets a fragment pass at a depth equal to the stored one, including the cleared value of 1 at
    // the far plane, which GL_LESS would reject.
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // see Camera.h: the left-handed world turns front faces clockwise
#ifndef FURROW_GLES  // ES: the vertex shader always sets the point size
    glEnable(GL_PROGRAM_POINT_SIZE);
#endif

    Camera::inDrawOrder(world, cameras_);
    bool any = false;
    sunShadowsReady_ = false;
    for (Camera* camera : cameras_) {
        if (camera->target != CameraTarget::Main) continue;
        View v;
        // Turns fractions of the screen into pixels: on 1280 x 720, (0.5, 0, 0.5, 1) gives x 640,
        // y 0, width 640, height 720. Width and height are at least 1, so the aspect ratio below
        // never divides by zero.
        const glm::vec4 vp = glm::clamp(camera->viewport, glm::vec4(0), glm::vec4(1));
        v.viewport = {static_cast<int>(vp.x * framebuffer.x), static_cast<int>(vp.y * framebuffer.y),
                      std::max(1, static_cast<int>(vp.z * framebuffer.x)), std::max(1, static_cast<int>(vp.w * framebuffer.y))};
        const float aspect = static_cast<float>(v.viewport.z) / static_cast<float>(v.viewport.w);
        v.view = camera->view();
        v.projection = camera->projection(aspect);
        v.viewProjection = v.projection * v.view;
        v.eye = camera->object().transform().position();
        v.nearClip = camera->nearClip;
        v.farClip = camera->farClip;
        v.sky = camera->clear == CameraClear::Sky;
        v.clearColour = camera->clear == CameraClear::Color;
        v.clearDepthOnly = camera->clear == CameraClear::DepthOnly;
        v.clear = {camera->clearColor.r, camera->clearColor.g, camera->clearColor.b, 1};
        // Without RenderSettings the sky takes the camera's clear colour. It is written into the
        // shared lights_ just before this camera is drawn, so each sky camera replaces the one
        // before.
        if (v.sky && !lights_.hasSettings) lights_.skyColor = rgb(camera->clearColor);
        // The first camera that shows shadows gets the map fitted to its view.
        if (v.shadows && lights_.sunShadows && sunShadowsAvailable_ && !sunShadowsReady_) prepareSunShadows(v);
        drawView(v);
        any = true;
    }
    if (!any) {
        // Nothing looks at the world: the sky colour alone, so menus over it are not on black.
        glDisable(GL_SCISSOR_TEST);
        glViewport(0, 0, framebuffer.x, framebuffer.y);
        glClearColor(lights_.skyColor.r, lights_.skyColor.g, lights_.skyColor.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    sunShadowsReady_ = false;  // the mini-map's view is not the one the map was fitted to
    renderMiniMap(world);      // SceneRendererMiniMap.cpp
    // drawView leaves the scissor on and the viewport on its camera's part, so both are reset here
    // for whatever is drawn next.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, framebuffer.x, framebuffer.y);
    glBindVertexArray(0);
}

void SceneRenderer::drawView(const View& v) {
    // glClear ignores the viewport but obeys the scissor. Without it, a camera that fills half the
    // screen would wipe the other half too.
    glEnable(GL_SCISSOR_TEST);
    glViewport(v.viewport.x, v.viewport.y, v.viewport.z, v.viewport.w);
    glScissor(v.viewport.x, v.viewport.y, v.viewport.z, v.viewport.w);
    // Clearing depth obeys the depth mask, so writing has to be on before any of the clears below.
    glDepthMask(GL_TRUE);
    // A depth-only camera keeps the colours already there and draws on top of them.
    if (v.clearDepthOnly) {
        glClear(GL_DEPTH_BUFFER_BIT);
    } else if (v.clearColour || !v.sky) {
        glClearColor(v.clear.r, v.clear.g, v.clear.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else {
        // The colour is left alone because drawSky later paints the pixels that no opaque mesh
        // covered.
        glClear(GL_DEPTH_BUFFER_BIT);
    }

    // The detail has to be chosen before sorting, since batches are formed by comparing each
    // drawable's mesh. Entries of order_ before opaqueCount are opaque, the rest transparent.
    chooseDetail(v.eye);  // SceneRendererGather.cpp
    const std::size_t opaqueCount = cullAndOrder(drawables_, frustumPlanes(v.viewProjection), v.eye, order_, stats_.culled);
    orderBatchesNearFirst(opaqueCount);
    logContent();
    // Copied only once the order is final: drawBatches uses positions in order_ as instance
    // offsets into this data.
    staged_.clear();
    for (std::uint32_t i : order_) staged_.push_back(drawables_[i].instance);
    stats_.instances += static_cast<int>(staged_.size());

    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const auto bytes = static_cast<GLsizeiptr>(staged_.size() * sizeof(Instance));
    // Grows to at least double, so a slowly growing scene seldom needs a larger size: from 1000
    // bytes, a need of 1200 gives 2000 and a need of 5000 gives 5000.
    if (bytes > instanceCapacity_) instanceCapacity_ = std::max<GLsizeiptr>(bytes, instanceCapacity_ * 2);
    glBufferData(GL_ARRAY_BUFFER, instanceCapacity_, nullptr, GL_STREAM_DRAW);  // orphans last frame's
    if (bytes > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, staged_.data());

    // Makes the stamps of all mesh variants out of date, so each one gets this view's uniforms on
    // its first use in useMeshVariant.
    ++viewStamp_;
    meshProgram_ = nullptr;
    if (sunShadowsReady_ && v.shadows) {
        // Unit 1 matches the uShadowMap uniform. Unit 0 is made active again afterwards because
        // the later passes bind their textures to whichever unit is active.
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, sunShadows_.texture());
    }
    glActiveTexture(GL_TEXTURE0);

    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    drawBatches(v, 0, opaqueCount);
    // After the opaque pass, so the sky shades only the pixels nothing covers.
    if (v.sky && !v.clearColour && !v.clearDepthOnly) drawSky(v);

    if (v.shadows) drawShadows(v);

    glEnable(GL_BLEND);
    // Alpha uses its own factors so that an opaque target stays opaque: 0.5 over 1 gives 0.5 + 1 *
    // 0.5 = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Transparent surfaces are still tested against the opaque depth, but don't write their own,
    // so they can't cut holes in what is blended after them.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    // The sky and blob passes may have switched programs, so drawBatches must not take the last
    // mesh variant as still in use.
    meshProgram_ = nullptr;
    drawBatches(v, opaqueCount, order_.size());

    if (v.particles) drawParticles(v);

    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
}

// Opaque batches nearest first, flat ones (the ground) last: what stands in front fills the depth
// buffer before the big surfaces behind it are shaded, so their hidden pixels cost nothing.
void SceneRenderer::orderBatchesNearFirst(std::size_t opaqueCount) {
    // Sorts whole runs of equal mesh, texture and cutout instead of single entries, so instancing
    // is not broken up. Only the first opaqueCount entries are rewritten; the transparent tail
    // keeps its back-to-front order.
    batches_.clear();
    for (std::size_t i = 0; i < opaqueCount;) {
        const Drawable& first = drawables_[order_[i]];  // the batch's nearest (see cullAndOrder)
        std::size_t j = i + 1;
        while (j < opaqueCount) {
            const Drawable& d = drawables_[order_[j]];
            if (d.mesh != first.mesh || d.texture != first.texture || d.cutout != first.cutout) break;
            ++j;
        }
        batches_.push_back({first.flat, first.distance, i, j});
        i = j;
    }
    // When just one of the two is flat, the other goes first whatever the distances: an upright
    // batch at squared distance 900 still precedes ground at 4.
    std::sort(batches_.begin(), batches_.end(),
              [](const Batch& a, const Batch& b) { return a.flat != b.flat ? b.flat : a.distance < b.distance; });
    reordered_.clear();
    for (const Batch& b : batches_)
        reordered_.insert(reordered_.end(), order_.begin() + static_cast<std::ptrdiff_t>(b.begin),
                          order_.begin() + static_cast<std::ptrdiff_t>(b.end));
    std::copy(reordered_.begin(), reordered_.end(), order_.begin());
}

// The shadow map of the casters near the view, fitted to it (see SunShadows.h), whose shadows can
// fall into the view; meshes with a far version cast with that.
void SceneRenderer::prepareSunShadows(const View& v) {
    // Fitting comes first because the coverage test below asks the fitted map. The loop walks all
    // drawables, not the culled order_, since something outside the view can still throw its
    // shadow into it.
    sunShadows_.fit(v.view, v.projection, v.nearClip, v.farClip, lights_.sunDirection);
    const auto planes = frustumPlanes(v.viewProjection);
    for (const Drawable& d : drawables_)
        if (d.casts && sunShadows_.fitted().covers(d.centre, d.radius) &&
            shadowReachesView(planes, d.centre, d.radius, lights_.sunDirection, shadowGround)) {
            // Starts from full rather than mesh, because chooseDetail has not yet run for this
            // view.
            const GpuMesh* caster = d.full->far ? d.full->far : d.full;
            sunShadows_.addCaster(caster->vao, caster->indexCount, d.instance);
        }
    stats_.shadowCasters = static_cast<int>(sunShadows_.casterCount());
    sunShadows_.draw(static_cast<std::uint64_t>(frame_), stats_.drawCalls, stats_.triangles);
    glBindFramebuffer(GL_FRAMEBUFFER, target_);
    sunShadowsReady_ = true;
}

// Switches to a mesh variant, giving it this view's uniforms the first time the view uses it.
GlProgram* SceneRenderer::useMeshVariant(unsigned features, const View& v) {
    // When a variant can't be had, the plain one is drawn instead; the failure is logged only if
    // get supplies a message.
    std::string error;
    GlProgram* p = meshPrograms_.get(features, error);
    if (!p) {
        if (!error.empty()) log::error("{}; drawing those meshes plainly", error);
        p = meshPrograms_.get(0, error);
    }
    p->use();
    // Uniform values stay with their program, so a variant used by several batches of one view
    // needs them set only once. A new viewStamp_ makes them be set again.
    std::uint64_t& stamp = meshPrograms_.stamp(features);
    if (stamp == viewStamp_) return p;
    stamp = viewStamp_;
    p->set("uViewProjection", v.viewProjection);
    p->set("uTexture", 0);
    p->set("uShadowMap", 1);
    p->set("uSunDirection", lights_.sunDirection);
    p->set("uSunColor", lights_.sunColor);
    p->set("uAmbient", lights_.ambient);
    if (features & MeshPointLights) {
        p->set("uPointCount", lights_.points);
        // Passes the whole array from its first float. drawBatches asks for this variant only when
        // there is at least one point light.
        glUniform4fv(p->location("uPointPosition"), lights_.points, &lights_.pointPosition[0].x);
        glUniform3fv(p->location("uPointColor"), lights_.points, &lights_.pointColor[0].x);
    }
    if (features & MeshFog) {
        p->set("uEye", v.eye);
        p->set("uFog", glm::vec2(lights_.fogStart, lights_.fogEnd));
        p->set("uFogColor", lights_.fogColor);
    }
    if (features & MeshShadows) {
        p->set("uShadowMatrix", sunShadows_.shown().shadowMatrix);
        p->set("uShadowTexel", sunShadows_.texelWorld());
    }
    return p;
}

// Consecutive entries of one mesh, texture and variant go in one instanced call.
void SceneRenderer::drawBatches(const View& v, std::size_t begin, std::size_t end) {
    const GLuint white = textures_.white();
    unsigned common = 0;
    if (lights_.fog) common |= MeshFog;
    if (lights_.points > 0) common |= MeshPointLights;
    const bool shadows = sunShadowsReady_ && v.shadows;
    // Differs from any combination of feature bits used here, so the first batch always selects
    // its program.
    unsigned current = ~0u;
    std::size_t i = begin;
    while (i < end) {
        const Drawable& first = drawables_[order_[i]];
        bool inMap = false;
        std::size_t j = i;
        for (; j < end; ++j) {
            const Drawable& d = drawables_[order_[j]];
            if (d.mesh != first.mesh || d.texture != first.texture || d.cutout != first.cutout || d.receives != first.receives)
                break;
            // One covered instance is enough to put the whole batch on the shadow variant; once
            // one is found, the test is skipped for the rest. The batch also breaks where receives
            // changes, so its instances all agree on that.
            if (shadows && d.receives && !inMap) inMap = sunShadows_.shown().covers(d.centre, d.radius);
        }
        unsigned features = common;
        if (first.texture != white) features |= MeshTexture;
        if (first.cutout) features |= MeshCutout;
        if (inMap) features |= MeshShadows;
        if (features != current || !meshProgram_) {
            meshProgram_ = useMeshVariant(features, v);
            current = features;
        }
        glBindTexture(GL_TEXTURE_2D, first.texture);
        glBindVertexArray(first.mesh->vao);
        // OpenGL 3.3 has no base-instance draw call, so the instance attributes are pointed at
        // entry i instead. Those pointers belong to the vertex array, which therefore has to be
        // bound first.
        setInstancePointers(instanceBuffer_, i);
        glDrawElementsInstanced(GL_TRIANGLES, first.mesh->indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(j - i));
        ++stats_.drawCalls;
        // For 36 indices and 10 instances this adds 12 * 10 = 120; widening before the
        // multiplication keeps large fields from overflowing 32 bits.
        stats_.triangles += static_cast<std::int64_t>(first.mesh->indexCount / 3) * static_cast<std::int64_t>(j - i);
        i = j;
    }
    glBindVertexArray(0);
}

void SceneRenderer::drawSky(const View& v) {
    // The sky must neither be culled by its winding nor write depth, so both are switched off here
    // and restored at the end.
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    GlProgram& sky = lights_.fog ? skyFogProgram_ : skyProgram_;
    sky.use();
    sky.set("uInverseViewProjection", glm::inverse(v.viewProjection));
    sky.set("uSky", lights_.skyColor);
    // The angle is in degrees; its cosine and sine are worked out once here and passed as a pair.
    const float turn = glm::radians(lights_.skyRotation);
    sky.set("uRotation", glm::vec2(std::cos(turn), std::sin(turn)));
    sky.set("uSunDirection", lights_.sunDirection);
    sky.set("uSunColor", lights_.sunColor);
    sky.set("uFogColor", lights_.fogColor);
    sky.set("uClouds", 0);
    // One lattice cell is 1/32 of the texture's width, so this scale turns cells into texture
    // coordinates.
    sky.set("uCloudScale", 1.f / cloudCells);
    glBindTexture(GL_TEXTURE_2D, cloudTexture_);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_.drawCalls;
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
}

// Blobs only under what the shadow map does not reach (far vehicles, or no map).
void SceneRenderer::drawShadows(const View& v) {
    // A radius of 0 tests only the blob's centre, so a blob at the map's edge is kept or dropped
    // whole.
    if (sunShadowsReady_)
        std::erase_if(shadows_, [&](const Shadow& s) { return sunShadows_.shown().covers(glm::vec3(s.centreAndAngle), 0); });
    if (shadows_.empty()) return;
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pulls the blobs slightly towards the viewer in depth, so they don't flicker against the
    // ground they lie on.
    glPolygonOffset(-1, -1);
    shadowProgram_.use();
    shadowProgram_.set("uViewProjection", v.viewProjection);
    shadowProgram_.set("uStrength", 0.5f);
    glBindBuffer(GL_ARRAY_BUFFER, shadowBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(shadows_.size() * sizeof(Shadow)), shadows_.data(), GL_STREAM_DRAW);
    glBindVertexArray(quadVao_);
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(shadows_.size()));
    ++stats_.drawCalls;
    glBindVertexArray(0);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
}

// Sets no blending or depth state of its own: it relies on drawView having blending on and depth
// writes off from the transparent pass.
void SceneRenderer::drawParticles(const View& v) {
    if (particles_.empty()) return;
    particleProgram_.use();
    particleProgram_.set("uViewProjection", v.viewProjection);
    // Pixels covered by one unit at distance 1 under a perspective projection. With a height of
    // 720 and a 60 degree vertical field of view, it is 720 * 1.732 * 0.5, about 624.
    particleProgram_.set("uPixelScale", static_cast<float>(v.viewport.w) * v.projection[1][1] * 0.5f);
    glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particles_.size() * sizeof(Particle)), particles_.data(),
                 GL_STREAM_DRAW);
    glBindVertexArray(particleVao_);
    glDrawArrays(GL_POINTS, 0, static_cast<GLsizei>(particles_.size()));
    glBindVertexArray(0);
    ++stats_.drawCalls;
    stats_.particles += static_cast<int>(particles_.size());
}

}  // namespace furrow::sdl
