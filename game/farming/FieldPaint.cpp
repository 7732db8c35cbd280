#include "game/farming/FieldPaint.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/MeshFilter.h"

#include <algorithm>
#include <cmath>

namespace furrow {

void FieldPaint::onCreated() { layout(); }

void FieldPaint::layout() {
    const float cell = std::max(cellSize, 0.05f);
    columns_ = std::max(2, static_cast<int>(std::lround(size.x / cell)) + 1);
    rows_ = std::max(2, static_cast<int>(std::lround(size.y / cell)) + 1);
    samples_.assign(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_), 0);
    recolorAll_ = true;
    if (MeshFilter* filter = object().get<MeshFilter>()) {
        filter->customMesh();
        recolor();
    }
}

bool FieldPaint::covers(glm::vec3 point) const {
    const glm::vec3 local = point - object().transform().position();
    return std::abs(local.x) <= size.x / 2 && std::abs(local.z) <= size.y / 2;
}

std::uint8_t FieldPaint::sample(int column, int row) const {
    if (column < 0 || row < 0 || column >= columns_ || row >= rows_) return 0;
    return samples_[static_cast<std::size_t>(row * columns_ + column)];
}

int FieldPaint::stamp(FieldWorkState state, glm::vec3 centre, glm::vec3 right, glm::vec3 forward, glm::vec2 halfSize) {
    if (samples_.empty()) return 0;
    const glm::vec3 origin = object().transform().position();
    const glm::vec2 c(centre.x - origin.x, centre.z - origin.z);
    const glm::vec2 r = glm::normalize(glm::vec2(right.x, right.z) + glm::vec2(1e-9f, 0));
    const glm::vec2 f = glm::normalize(glm::vec2(forward.x, forward.z) + glm::vec2(0, 1e-9f));
    // The footprint's bounding box in sample indices, then each sample in it tested exactly.
    const glm::vec2 reach = glm::abs(r) * halfSize.x + glm::abs(f) * halfSize.y;
    const float dx = size.x / static_cast<float>(columns_ - 1), dz = size.y / static_cast<float>(rows_ - 1);
    const auto column = [&](float x) { return static_cast<int>(std::floor((x + size.x / 2) / dx)); };
    const auto row = [&](float z) { return static_cast<int>(std::floor((z + size.y / 2) / dz)); };
    const int c0 = std::max(0, column(c.x - reach.x)), c1 = std::min(columns_ - 1, column(c.x + reach.x) + 1);
    const int r0 = std::max(0, row(c.y - reach.y)), r1 = std::min(rows_ - 1, row(c.y + reach.y) + 1);
    const auto bit = static_cast<std::uint8_t>(state);
    int changed = 0;
    for (int j = r0; j <= r1; ++j)
        for (int i = c0; i <= c1; ++i) {
            const glm::vec2 p(-size.x / 2 + dx * static_cast<float>(i) - c.x, -size.y / 2 + dz * static_cast<float>(j) - c.y);
            if (std::abs(glm::dot(p, r)) > halfSize.x || std::abs(glm::dot(p, f)) > halfSize.y) continue;
            std::uint8_t& s = samples_[static_cast<std::size_t>(j * columns_ + i)];
            if (s & bit) continue;
            s |= bit;
            ++changed;
        }
    if (changed) {
        // A tool driven across the columns: its width is a pass crossing them (see recolor).
        const float width = std::max(2 * halfSize.x, cellSize);
        if (std::abs(f.x) > std::abs(f.y) && (laneWidth_ == 0 || width < laneWidth_)) laneWidth_ = width;
        if (dirtyC1_ < dirtyC0_) {
            dirtyC0_ = c0, dirtyC1_ = c1, dirtyR0_ = r0, dirtyR1_ = r1;
        } else {
            dirtyC0_ = std::min(dirtyC0_, c0), dirtyC1_ = std::max(dirtyC1_, c1);
            dirtyR0_ = std::min(dirtyR0_, r0), dirtyR1_ = std::max(dirtyR1_, r1);
        }
        dirty_ = true;
    }
    return changed;
}

float FieldPaint::coverage(FieldWorkState state) const {
    if (samples_.empty()) return 0;
    const auto bit = static_cast<std::uint8_t>(state);
    const auto n = std::count_if(samples_.begin(), samples_.end(), [&](std::uint8_t s) { return (s & bit) != 0; });
    return static_cast<float>(n) / static_cast<float>(samples_.size());
}

glm::vec4 FieldPaint::colorOf(std::uint8_t work, int column, int row) {
    if (!work) return glm::vec4(0.30f, 0.20f, 0.12f, 0);
    const auto has = [&](FieldWorkState s) { return (work & static_cast<std::uint8_t>(s)) != 0; };
    const bool stripe = column % 2 == 0;  // furrows and rows run along the field's z
    glm::vec3 c(0.36f, 0.25f, 0.15f);
    if (has(FieldWorkState::Ploughed)) c = stripe ? glm::vec3(0.25f, 0.16f, 0.09f) : glm::vec3(0.38f, 0.26f, 0.15f);
    if (has(FieldWorkState::Sown)) c = (column % 4 == 1) ? glm::vec3(0.46f, 0.40f, 0.22f) : glm::vec3(0.29f, 0.19f, 0.11f);
    if (has(FieldWorkState::Harvested))
        c = stripe ? glm::vec3(0.74f, 0.62f, 0.33f) : glm::vec3(0.62f, 0.51f, 0.27f);
    if (has(FieldWorkState::Cut)) c = stripe ? glm::vec3(0.52f, 0.66f, 0.27f) : glm::vec3(0.42f, 0.58f, 0.22f);
    if (has(FieldWorkState::Watered)) c *= glm::vec3(0.62f, 0.64f, 0.72f);  // wet: darker, a little blue
    if (has(FieldWorkState::Sprayed)) c = glm::mix(c, glm::vec3(0.35f, 0.62f, 0.45f), 0.3f);
    (void)row;
    return glm::vec4(c, 0.92f);
}

// The mesh: per column of cells, runs of cells whose left and right edges each keep one colour
// become one quad (the same picture as cell by cell: the colour only changes across the run);
// cells with all four corners see-through are left out.
void FieldPaint::recolor() {
    MeshFilter* filter = object().get<MeshFilter>();
    if (!filter || !filter->hasCustomMesh()) return;
    std::vector<glm::vec4>& colors = colors_;  // kept: a repaint allocates nothing
    const auto at = [&](int c, int r) { return static_cast<std::size_t>(r * columns_ + c); };
    if (recolorAll_ || colors.size() != samples_.size()) {
        colors.resize(samples_.size());
        dirtyC0_ = dirtyR0_ = 0;
        dirtyC1_ = columns_ - 1;
        dirtyR1_ = rows_ - 1;
        recolorAll_ = false;
    }
    // The colours of the samples stamped since the last refresh; the others keep theirs.
    for (int r = dirtyR0_; r <= dirtyR1_; ++r)
        for (int c = dirtyC0_; c <= dirtyC1_; ++c) colors[at(c, r)] = colorOf(sample(c, r), c, r);
    dirtyC0_ = dirtyR0_ = 0;
    dirtyC1_ = dirtyR1_ = -1;
    dirty_ = false;
    sinceRefresh_ = 0;
    // The mesh only makes the picture: while nothing draws (headless) it waits until something does.
    meshStale_ = !world().framesDrawn();
    if (meshStale_) return;
    const auto colour = [&](int c, int r) -> const glm::vec4& { return colors[at(c, r)]; };
    const auto position = [&](int c, int r) {
        return glm::vec3(-size.x / 2 + size.x * static_cast<float>(c) / static_cast<float>(columns_ - 1), 0,
                         -size.y / 2 + size.y * static_cast<float>(r) / static_cast<float>(rows_ - 1));
    };
    vertices_.clear();
    vertexColors_.clear();
    triangles_.clear();
    Mesh& mesh = filter->customMesh();
    // Once worked, room for the most runs the work can leave in a column, here and in the mesh:
    // four, or where passes run across the columns, one per pass of the narrowest tool seen and a
    // gap beside each. The paint then grows without allocating.
    const float passes = laneWidth_ > 0 ? std::ceil(size.y / laneWidth_) : 0.f;
    const std::size_t runs =
        std::max<std::size_t>(4, 2 * static_cast<std::size_t>(std::min(passes, static_cast<float>(rows_))) + 2);
    const std::size_t room = 4 * runs * static_cast<std::size_t>(columns_ - 1) + 2;
    if (vertices_.capacity() < room &&
        std::any_of(samples_.begin(), samples_.end(), [](std::uint8_t s) { return s != 0; })) {
        vertices_.reserve(room);
        vertexColors_.reserve(room);
        normals_.reserve(room);
        triangles_.reserve(room / 4 * 6);
        mesh.reserve(room, room / 4 * 6, false, true);
    }
    for (int c = 0; c + 1 < columns_; ++c)
        for (int r = 0; r + 1 < rows_;) {
            const glm::vec4 &left = colour(c, r), &right = colour(c + 1, r);
            if (left.a == 0 && right.a == 0 && colour(c, r + 1).a == 0 && colour(c + 1, r + 1).a == 0) {
                ++r;
                continue;
            }
            int end = r + 1;  // the run's last row of corners
            while (end + 1 < rows_ && colour(c, end) == left && colour(c + 1, end) == right &&
                   colour(c, end + 1) == left && colour(c + 1, end + 1) == right)
                ++end;
            const auto base = static_cast<std::uint32_t>(vertices_.size());
            vertices_.insert(vertices_.end(), {position(c, r), position(c, end), position(c + 1, end), position(c + 1, r)});
            vertexColors_.insert(vertexColors_.end(), {left, colour(c, end), colour(c + 1, end), right});
            // x cross z points down: walk z first to face up.
            triangles_.insert(triangles_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
            r = end;
        }
    // Two corners no triangle uses keep the mesh's bounds the whole field's, so the renderer sorts
    // it among the other see-through things as before, whatever part is painted.
    vertices_.insert(vertices_.end(), {position(0, 0), position(columns_ - 1, rows_ - 1)});
    vertexColors_.insert(vertexColors_.end(), 2, glm::vec4(0));
    normals_.resize(vertices_.size(), glm::vec3(0, 1, 0));  // all of them point up
    mesh.set(vertices_, {}, triangles_, normals_);
    mesh.setColors(vertexColors_);
}

glm::vec4 FieldPaint::colorAt(int column, int row) const {
    if (column < 0 || row < 0 || column >= columns_ || row >= rows_ || colors_.empty()) return glm::vec4(0);
    return colors_[static_cast<std::size_t>(row * columns_ + column)];
}

void FieldPaint::onLateFrame() {
    sinceRefresh_ += world().time().delta();
    if ((dirty_ || (meshStale_ && world().framesDrawn())) && sinceRefresh_ >= refreshInterval) recolor();
}

void FieldPaint::reflect(TypeRegistry& r) {
    r.enumeration<FieldWorkState>("FieldWorkState", {{"Ploughed", 1}, {"Sown", 2}, {"Watered", 4},
                                                     {"Sprayed", 8}, {"Harvested", 16}, {"Cut", 32}});
    r.component<FieldPaint>("FieldPaint")
        .field("size", &FieldPaint::size)
        .field("cellSize", &FieldPaint::cellSize)
        .field("refreshInterval", &FieldPaint::refreshInterval)
        .property("columns", &FieldPaint::columns)
        .property("rows", &FieldPaint::rows);
}

}  // namespace furrow
