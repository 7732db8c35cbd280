#pragma once
// What the tools did to a field, drawn on its ground. The field's rectangle (`size` metres in x
// and z, centred on the object, which must not be rotated) is sampled every `cellSize` metres;
// each sample remembers the work done on it (a set of FieldWorkState bits). The samples are the
// corners of a ground mesh this component writes into its MeshFilter with vertex colours, so a
// pass shows as soon as it is made: furrowed soil, sown rows, wet soil, a sprayed tint, stubble,
// cut grass. Samples no tool has touched are see-through, and the mesh leaves out the cells
// between them; runs of cells that look alike along a column are drawn as one quad.
//
// stamp() marks the samples under a tool's footprint; the mesh is recoloured at most
// `refreshInterval` seconds apart (late frame), so a tool working every physics step costs one
// upload every few frames. A refresh works out again only the colours of the samples stamped
// since the last one; while nothing draws the world's frames (headless) the mesh is not rebuilt,
// the samples and their colours (colorAt) stay up to date.
#include "engine/core/Component.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace furrow {

class TypeRegistry;

enum class FieldWorkState : std::uint8_t {
    Ploughed = 1, Sown = 2, Watered = 4, Sprayed = 8, Harvested = 16, Cut = 32,
};

class FieldPaint : public Component {
public:
    glm::vec2 size{20, 20};
    float cellSize = 0.5f;
    float refreshInterval = 0.15f;

    // Marks every sample inside the rectangle centred on `centre` (world space) reaching
    // `halfSize.x` along `right` and `halfSize.y` along `forward` (both horizontal unit vectors).
    // Returns the number of samples that changed.
    int stamp(FieldWorkState state, glm::vec3 centre, glm::vec3 right, glm::vec3 forward, glm::vec2 halfSize);
    // Lays the samples out again after `size` or `cellSize` changed (the work is forgotten).
    void relayout() { layout(); }
    // Whether the world point lies over this field.
    bool covers(glm::vec3 point) const;

    int columns() const { return columns_; }
    int rows() const { return rows_; }
    std::uint8_t sample(int column, int row) const;
    // The share (0..1) of the samples carrying `state`.
    float coverage(FieldWorkState state) const;
    // The colour a set of work bits is drawn with (alpha 0 for none).
    static glm::vec4 colorOf(std::uint8_t work, int column, int row);
    // The colour the mesh gives the sample now (since the last refresh).
    glm::vec4 colorAt(int column, int row) const;

    static void reflect(TypeRegistry& registry);

protected:
    void onCreated() override;
    void onLateFrame() override;

private:
    void layout();
    void recolor();

    int columns_ = 0, rows_ = 0;
    std::vector<std::uint8_t> samples_;
    std::vector<glm::vec4> colors_;  // per sample
    // The mesh written, kept so that a refresh allocates nothing once it has reached its size.
    std::vector<glm::vec3> vertices_, normals_;
    std::vector<glm::vec4> vertexColors_;
    std::vector<std::uint32_t> triangles_;
    bool dirty_ = false;
    // The samples stamped since the last recolour: columns and rows, both ends included.
    int dirtyC0_ = 0, dirtyC1_ = -1, dirtyR0_ = 0, dirtyR1_ = -1;
    bool recolorAll_ = true;  // after a layout: every sample
    bool meshStale_ = false;  // the colours were worked out while nothing drew: the mesh is behind them
    float sinceRefresh_ = 0;
    float laneWidth_ = 0;  // the narrowest tool driven across the columns (0: none yet)
};

}  // namespace furrow
