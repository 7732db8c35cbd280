#pragma once
// Draws the 3D world with OpenGL 3.3 core: every live camera in depth order into its part of the
// screen, and, for the mini-map, a top-down picture of the whole level into a texture, drawn
// once per level and again only when it changed (MiniMapPicture.h); the HUD shows the part the
// mini-map camera looks at.
//
// Per frame, when the sun casts shadows (Light::shadows), the sun's shadow map of the casters near
// the first camera (SunShadows.h). Per camera: opaque meshes (near to far), the sky where they
// left the picture empty (a gradient with clouds turned by the sky material's "_Rotation", or the
// camera's clear colour), soft shadow blobs under the vehicles the shadow map does not reach,
// transparent meshes back to front with blending, then
// particles as round point sprites. Meshes are drawn in instanced batches of one mesh and one
// texture (colour and texture scale/offset travel per instance), so a field of thousands of
// stalks costs a few draw calls; objects outside the camera's view are culled by their bounding
// spheres first. Renderers with several materials draw with the first; meshes have one submesh.
// Lighting is the scene's sun (Lambert) and up to four point lights over the ambient colour,
// with the scene's linear fog. Each batch is drawn with the mesh shader variant of what it uses
// (texture, cutout, shadow map, fog, point lights: ShaderVariants.h), so no pixel pays for the rest.
//
// Meshes are uploaded on first use and again whenever their version changes; meshes nobody
// draws any more are let go. A mesh with a far version (Mesh::farVersion) draws that from
// `farVersionFrom` metres of the view's eye on, and casts its shadow with it.
#include "backends/sdl/GlProgram.h"
#include "backends/sdl/MeshInstances.h"
#include "backends/sdl/MiniMapPicture.h"
#include "backends/sdl/ShaderVariants.h"
#include "backends/sdl/SunShadows.h"
#include "backends/sdl/Textures.h"

#include "engine/render/Mesh.h"

#include <glm/glm.hpp>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace furrow {
class Camera;
class MeshRenderer;
class World;
}  // namespace furrow

namespace furrow::sdl {

struct RenderStats {
    int drawCalls = 0;
    int instances = 0;  // drawn after culling
    int culled = 0;
    int particles = 0;
    std::int64_t triangles = 0;
    int meshesUploaded = 0;  // this frame
    int shadowCasters = 0;   // instances drawn into the sun's shadow map
};

class SceneRenderer {
public:
    static constexpr int miniMapPixels = 512;
    static constexpr const char* miniMapPicture = "minimap";
    static constexpr float farVersionFrom = 30;  // metres
    // Nothing that receives shadows stands lower (casters whose shadow misses the view are left out).
    static constexpr float shadowGround = -2;
    static constexpr float lowestCaster = 0.25f;  // metres high; lower things cast no shadow

    SceneRenderer() = default;
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Needs a current OpenGL 3.3 core context. False with the reason when the shaders fail.
    bool init(std::string& error);
    Textures& textures() { return textures_; }

    // Draws the world into `target` (the window's framebuffer by default) of `framebuffer` pixels,
    // which stays bound afterwards.
    void render(const World& world, glm::ivec2 framebuffer, GLuint target = 0);

    // After render(): whether there was a mini-map view this frame, and the level's picture.
    bool hasMiniMap() const { return miniMapDrawn_; }
    const GlTexture& miniMapTexture() const { return miniMapColor_; }
    // Where the mini-map camera's view lies on the picture (texture coordinates, rows bottom up):
    // its bottom left, bottom right, top right and top left corners.
    const std::array<glm::vec2, 4>& miniMapCorners() const { return miniMapCorners_; }
    // The level area the picture covers, and how often it has been drawn.
    const MapArea& miniMapArea() const { return miniMapRefresh_.area(); }
    int miniMapRedraws() const { return miniMapRefresh_.redraws(); }
    // Where the mini-map camera asked to be shown (fractions of the screen, origin bottom left), or
    // nothing to let the HUD pick a corner.
    bool miniMapViewport(glm::vec4& out) const;

    const RenderStats& stats() const { return stats_; }
    SunShadows& sunShadows() { return sunShadows_; }

private:
    struct GpuMesh {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei indexCount = 0;
        std::uint64_t version = ~std::uint64_t(0);
        std::weak_ptr<const Mesh> owner;
        Bounds bounds;
        std::int64_t lastFrame = 0;
        GpuMesh* far = nullptr;  // the far version's, uploaded with it
        std::string name;
    };
    using Instance = MeshInstance;
    struct Drawable {
        GpuMesh* mesh;  // what this view draws: `full` or, far from the eye, its far version
        GpuMesh* full;
        GLuint texture;
        bool transparent, cutout;
        bool casts = false, receives = false;  // the sun's shadow map
        bool flat = false;     // no thickness (the ground, roads, painted fields)
        Instance instance;
        glm::vec3 centre;
        float radius;
        float distance = 0;  // squared, from the eye of the view being drawn
    };
    struct View {
        glm::mat4 view, projection, viewProjection;
        glm::vec3 eye;
        float nearClip = 0.3f, farClip = 1000;
        glm::ivec4 viewport;  // pixels, origin bottom left
        bool sky = true, clearColour = false, clearDepthOnly = false;
        glm::vec4 clear{0};
        bool particles = true, shadows = true;
    };

    // The frame's scene (SceneRendererGather.cpp).
    GpuMesh* upload(const std::shared_ptr<const Mesh>& mesh);
    GpuMesh* uploadWithFar(const std::shared_ptr<const Mesh>& mesh);
    // A mesh renderer's drawable: its mesh, material, placement, bounding sphere and shadow traits.
    Drawable drawableOf(const MeshRenderer& r, GpuMesh* g);
    void gather(const World& world);
    void setShadowTraits(Drawable& d, const MeshRenderer& renderer) const;
    // Each drawable's mesh for a view from `eye`.
    void chooseDetail(glm::vec3 eye);
    void logContent();
    void prepareLights(const World& world);
    void orderBatchesNearFirst(std::size_t opaqueCount);
    void prepareSunShadows(const View& view);
    void drawView(const View& view);
    GlProgram* useMeshVariant(unsigned features, const View& view);
    void drawSky(const View& view);
    void drawBatches(const View& view, std::size_t begin, std::size_t end);
    void drawShadows(const View& view);
    void drawParticles(const View& view);
    // The mini-map (SceneRendererMiniMap.cpp).
    void renderMiniMap(const World& world);
    bool miniMapView(const World& world, View& out);
    MapArea gatherPicture(const World& world, float pad, float& top, float& bottom);
    void drawMiniMapPicture(const MapArea& area, float top, float bottom, glm::vec4 ground);
    void ensureMiniMapTarget();
    void sweepMeshes();

    Textures textures_;
    MeshPrograms meshPrograms_;
    GlProgram skyProgram_, skyFogProgram_, particleProgram_, shadowProgram_;
    SunShadows sunShadows_;
    bool sunShadowsAvailable_ = false;
    bool sunShadowsReady_ = false;  // the map was drawn this frame
    std::uint64_t viewStamp_ = 0;
    GlProgram* meshProgram_ = nullptr;  // the variant in use
    GLuint instanceBuffer_ = 0;
    GLsizeiptr instanceCapacity_ = 0;
    GLuint emptyVao_ = 0;
    GLuint cloudTexture_ = 0;  // the sky's cloud noise
    GLuint particleVao_ = 0, particleBuffer_ = 0;
    GLuint quadVao_ = 0, quadBuffer_ = 0, shadowBuffer_ = 0;
    GLuint miniMapFbo_ = 0, miniMapDepth_ = 0;
    GlTexture miniMapColor_;
    bool miniMapDrawn_ = false;
    bool miniMapHasViewport_ = false;
    glm::vec4 miniMapViewport_{0};
    MiniMapRefresh miniMapRefresh_;
    std::array<glm::vec2, 4> miniMapCorners_{};
    bool ready_ = false;
    GLuint target_ = 0;  // the framebuffer this frame draws into

    std::unordered_map<const Mesh*, GpuMesh> meshes_;
    std::int64_t frame_ = 0;
    const Mesh* lastMesh_ = nullptr;  // uploadWithFar's last, within one gather
    std::uint64_t lastMeshVersion_ = 0;
    GpuMesh* lastGpuMesh_ = nullptr;
    // upload's vertex data, kept for the meshes rewritten in play (a painted field); one larger
    // than `keptUploadFloats` (a load's terrain) is let go after its upload.
    std::vector<float> interleaved_;
    static constexpr std::size_t keptUploadFloats = 256 * 1024;
    bool contentLogged_ = false;

    // This frame's scene, gathered once and drawn by every view.
    std::vector<Drawable> drawables_;
    std::vector<Camera*> cameras_;  // kept from frame to frame, so drawing allocates nothing
    std::vector<std::uint32_t> order_, reordered_;
    struct Batch {
        bool flat;
        float distance;
        std::size_t begin, end;
    };
    std::vector<Batch> batches_;
    std::vector<Drawable> pictureDrawables_;  // the mini-map picture's, while it is looked at
    std::vector<Instance> staged_;
    struct Particle {
        glm::vec3 position;
        float size;
        glm::vec4 color;
    };
    std::vector<Particle> particles_;
    struct Shadow {
        glm::vec4 centreAndAngle;  // xyz, yaw in radians
        glm::vec2 size;
    };
    std::vector<Shadow> shadows_;
    struct Lights {
        glm::vec3 sunDirection{0.3f, -1, 0.4f};
        glm::vec3 sunColor{0};
        bool sunShadows = false;
        glm::vec3 ambient{0.45f, 0.45f, 0.5f};
        int points = 0;
        glm::vec4 pointPosition[4];
        glm::vec3 pointColor[4];
        bool fog = false;
        glm::vec3 fogColor{0};
        float fogStart = 0, fogEnd = 1;
        glm::vec3 skyColor{0.55f, 0.72f, 0.9f};
        float skyRotation = 0;
        bool hasSettings = false;
    } lights_;
    RenderStats stats_;
};

}  // namespace furrow::sdl
