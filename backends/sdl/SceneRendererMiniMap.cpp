// SceneRenderer: the mini-map. The level is drawn once from straight above into a picture
// (MiniMapPicture.h says when again); each frame only the corners of the mini-map camera's view
// on that picture are worked out, for the HUD to show that part of it.
#include "backends/sdl/SceneRenderer.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace furrow::sdl {

namespace {

// Vehicles, tools and whatever else physics moves are not part of the level's picture.
bool moves(const SceneObject& object) {
    for (const SceneObject* o = &object; o; o = o->parent())
        if (o->get<RigidBody>()) return true;
    return false;
}

}  // namespace

void SceneRenderer::renderMiniMap(const World& world) {
    miniMapDrawn_ = false;
    View map;
    if (!miniMapView(world, map)) {
        miniMapRefresh_.reset();
        return;
    }
    const double now = world.time().realTime();
    if (miniMapRefresh_.shouldCheck(now)) {
        // Far enough around the level that the turned view never runs off the picture there.
        const float pad = std::sqrt(2.f) / std::max(std::abs(map.projection[1][1]), 1e-6f);
        float top = 0, bottom = 0;
        const MapArea area = gatherPicture(world, pad, top, bottom);
        ContentSignature signature;
        for (const Drawable& d : pictureDrawables_) {
            signature.add(reinterpret_cast<std::uintptr_t>(d.mesh));
            signature.add(d.mesh->version);
            signature.add(d.texture);
            signature.add(d.centre.x, 0.25f);
            signature.add(d.centre.z, 0.25f);
            signature.add(d.radius, 0.1f);
            signature.add(d.instance.color.r + d.instance.color.g * 3 + d.instance.color.b * 7, 1 / 64.f);
        }
        if (miniMapRefresh_.due(area, signature.value(), now)) {
            if (area != miniMapRefresh_.area())
                log::info("mini-map: a picture of {:.0f} x {:.0f} m from ({:.0f}, {:.0f}), {:.2f} m a pixel", area.side,
                          area.side, area.min.x, area.min.y, area.side / miniMapPixels);
            drawMiniMapPicture(area, top, bottom, map.clear);
            miniMapRefresh_.drawn(area, signature.value(), now);
        }
    }
    pictureDrawables_.clear();
    if (!miniMapColor_.id) return;
    miniMapCorners_ = viewCorners(map.viewProjection, miniMapRefresh_.area());
    miniMapDrawn_ = true;
}

MapArea SceneRenderer::gatherPicture(const World& world, float pad, float& top, float& bottom) {
    pictureDrawables_.clear();
    MapAreaBuilder area;
    top = -1e30f;
    bottom = 1e30f;
    lastMesh_ = nullptr;
    world.forEachLive<MeshRenderer>([&](const MeshRenderer* r) {
        const SceneObject& o = r->object();
        const MeshFilter* filter = o.get<MeshFilter>();
        if (!filter || moves(o)) return;
        std::shared_ptr<const Mesh> mesh = filter->sharedMesh();
        if (!mesh || mesh->empty()) return;
        Drawable d = drawableOf(*r, uploadWithFar(mesh));
        d.casts = d.receives = false;  // the picture is drawn without the sun's shadow map
        area.add(d.centre, d.radius);
        top = std::max(top, d.centre.y + std::min(d.radius, MapAreaBuilder::largest));
        bottom = std::min(bottom, d.centre.y - std::min(d.radius, MapAreaBuilder::largest));
        pictureDrawables_.push_back(d);
    });
    top += 10;
    bottom -= 10;
    const MapArea result = area.finish(pad);
    // What would cover under four pixels across (a plant, a bale, a fence post) is not drawn: from
    // above the field's painted ground shows its state, and the picture costs a fraction to draw.
    const float smallest = 2 * result.side / static_cast<float>(miniMapPixels);
    std::erase_if(pictureDrawables_, [&](const Drawable& d) { return d.radius < smallest; });
    return result;
}

void SceneRenderer::drawMiniMapPicture(const MapArea& area, float top, float bottom, glm::vec4 ground) {
    ensureMiniMapTarget();
    // The depth buffer is needed only while the picture is drawn.
    glGenRenderbuffers(1, &miniMapDepth_);
    glBindRenderbuffer(GL_RENDERBUFFER, miniMapDepth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, miniMapPixels, miniMapPixels);
    glBindFramebuffer(GL_FRAMEBUFFER, miniMapFbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, miniMapDepth_);

    const PictureCamera camera = pictureCamera(area, top, bottom);
    View v;
    v.view = camera.view;
    v.projection = camera.projection;
    v.viewProjection = camera.projection * camera.view;
    v.eye = camera.eye;
    v.viewport = {0, 0, miniMapPixels, miniMapPixels};
    v.sky = false;
    v.clearColour = true;
    v.clear = ground;
    v.particles = false;
    v.shadows = false;
    // From this high every pixel would be fog.
    const bool fog = lights_.fog;
    lights_.fog = false;
    std::swap(drawables_, pictureDrawables_);
    drawView(v);
    std::swap(drawables_, pictureDrawables_);
    lights_.fog = fog;

    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, target_);
    glDeleteRenderbuffers(1, &miniMapDepth_);
    miniMapDepth_ = 0;
    // Beyond the level the map shows the ground's colour (WebGL has no border: there the edge
    // pixels, ground too since the area is padded, stretch out).
    glBindTexture(GL_TEXTURE_2D, miniMapColor_.id);
#ifndef FURROW_GLES
    const float border[4] = {ground.r, ground.g, ground.b, 1};
    glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, border);
#endif
    glGenerateMipmap(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, 0);
}

bool SceneRenderer::miniMapView(const World& world, View& out) {
    const Camera* camera = Camera::first(world, CameraTarget::MiniMap);
    if (!camera) return false;

    const glm::vec4 vp = camera->viewport;
    miniMapHasViewport_ = !(vp.x == 0 && vp.y == 0 && vp.z == 1 && vp.w == 1) && vp.z > 0 && vp.w > 0;
    miniMapViewport_ = vp;
    out.clear = glm::vec4(camera->clearColor.r, camera->clearColor.g, camera->clearColor.b, 1);
    out.view = camera->view();
    out.projection = camera->projection(1);
    out.eye = camera->object().transform().position();
    out.viewProjection = out.projection * out.view;
    return true;
}

bool SceneRenderer::miniMapViewport(glm::vec4& out) const {
    if (!miniMapHasViewport_) return false;
    out = miniMapViewport_;
    return true;
}

void SceneRenderer::ensureMiniMapTarget() {
    if (miniMapFbo_) return;
    glGenTextures(1, &miniMapColor_.id);
    glBindTexture(GL_TEXTURE_2D, miniMapColor_.id);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, miniMapPixels, miniMapPixels, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // Mipmapped: the HUD shows the picture a few times smaller, turned.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
#ifdef FURROW_GLES
    constexpr GLint wrap = GL_CLAMP_TO_EDGE;
#else
    constexpr GLint wrap = GL_CLAMP_TO_BORDER;
#endif
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glGenerateMipmap(GL_TEXTURE_2D);
    miniMapColor_.size = {miniMapPixels, miniMapPixels};
    miniMapColor_.bottomUp = true;
    glGenFramebuffers(1, &miniMapFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, miniMapFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, miniMapColor_.id, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, target_);
    // The HUD finds it as a picture; GL's rows run bottom up, which the HUD flips when drawing.
    textures_.registerTarget(miniMapPicture, miniMapColor_);
}

}  // namespace furrow::sdl
