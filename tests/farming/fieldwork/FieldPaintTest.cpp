// The worked state of a field: tools' footprints mark the samples they cover, and only those;
// the ground mesh shows them.
#include "app/TypeRegistration.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/MeshFilter.h"
#include "game/farming/FieldPaint.h"
#include "game/farming/FieldPainter.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

using namespace furrow;

namespace {

class FieldPaintTest : public ::testing::Test {
protected:
    FieldPaintTest() : world(registry) {
        registerAllTypes(registry);
        // A 10 x 6 m field at (100, 0, 50), sampled every metre: 11 x 7 samples.
        SceneObject& f = world.createObject("Paint");
        f.transform().setPosition({100, 0.05f, 50});
        f.add<MeshFilter>();
        field = &f.add<FieldPaint>();
        field->size = {10, 6};
        field->cellSize = 1;
        field->relayout();
        // A tool 3 m wide and 1 m deep, its volume's box ahead of its origin.
        SceneObject& t = world.createObject("Volume");
        auto& box = t.add<BoxCollider>();
        box.isTrigger = true;
        box.size = {3, 1, 1};
        box.center = {0, 0.5f, 0.5f};
        painter = &t.add<FieldPainter>();
        painter->state = FieldWorkState::Ploughed;
        tool = &t;
    }
    ~FieldPaintTest() override { world.clear(); }

    // The samples carrying `state`, as a picture: one text row per sample row, 'x' marked.
    std::string picture(FieldWorkState state) const {
        std::string out;
        for (int r = 0; r < field->rows(); ++r) {
            for (int c = 0; c < field->columns(); ++c)
                out += (field->sample(c, r) & static_cast<std::uint8_t>(state)) ? 'x' : '.';
            out += '\n';
        }
        return out;
    }

    TypeRegistry registry;
    World world;
    FieldPaint* field = nullptr;
    FieldPainter* painter = nullptr;
    SceneObject* tool = nullptr;
};

TEST_F(FieldPaintTest, APassMarksTheSamplesItCoveredAndOnlyThose) {
    ASSERT_EQ(field->columns(), 11);
    ASSERT_EQ(field->rows(), 7);
    // Along +Z at field x = +1, from the field's lower edge to 1.5 m short of the upper one.
    for (float z = -4.f; z <= 1.01f; z += 0.25f) {
        tool->transform().setPosition({101, 0, 50 + z});
        painter->paint();
    }
    // Covered: x in [-0.5, 2.5] (samples 0, 1, 2), z up to 1 + 0.5 + 0.5 = 2 (rows of z -3 .. 2).
    EXPECT_EQ(picture(FieldWorkState::Ploughed),
              ".....xxx...\n"
              ".....xxx...\n"
              ".....xxx...\n"
              ".....xxx...\n"
              ".....xxx...\n"
              ".....xxx...\n"
              "...........\n");
    EXPECT_NEAR(field->coverage(FieldWorkState::Ploughed), 18.f / 77.f, 1e-6f);
    EXPECT_EQ(field->coverage(FieldWorkState::Sown), 0.f);

    // A second pass over the same ground changes nothing; off the field nothing is marked.
    tool->transform().setPosition({101, 0, 50});
    EXPECT_EQ(painter->paint(), 0);
    tool->transform().setPosition({130, 0, 50});
    EXPECT_EQ(painter->paint(), 0);
    EXPECT_NEAR(field->coverage(FieldWorkState::Ploughed), 18.f / 77.f, 1e-6f);
}

TEST_F(FieldPaintTest, ATurnedToolMarksAlongItsOwnAxes) {
    // Turned a quarter right: its 3 m width now runs along the field's z, its depth along x.
    tool->transform().setPosition({97.5f, 0, 50});
    tool->transform().setRotation(glm::angleAxis(glm::radians(90.f), glm::vec3(0, 1, 0)));
    painter->state = FieldWorkState::Watered;
    EXPECT_EQ(painter->paint(), 3);  // x in [-2.5, -1.5] (the samples at -2) by z in [-1.5, 1.5] (three rows)
    EXPECT_EQ(picture(FieldWorkState::Watered),
              "...........\n"
              "...........\n"
              "...x.......\n"
              "...x.......\n"
              "...x.......\n"
              "...........\n"
              "...........\n");
}

TEST_F(FieldPaintTest, TheGroundShowsWorkedSamplesOnceRefreshed) {
    tool->transform().setPosition({100, 0, 49.5f});
    ASSERT_GT(painter->paint(), 0);
    const Mesh& mesh = *field->object().get<MeshFilter>()->mesh();
    EXPECT_TRUE(mesh.empty()) << "not before the next refresh: untouched ground is see-through, so not drawn";
    EXPECT_EQ(field->colorAt(5, 3).a, 0.f);
    for (int i = 0; i < 12; ++i) world.runFrame(1.f / 60);
    EXPECT_GT(field->colorAt(5, 3).a, 0.5f);
    EXPECT_FALSE(mesh.empty());
    EXPECT_EQ(field->colorAt(0, 0).a, 0.f) << "untouched ground stays see-through";

    // Work adds up: wet ploughed soil is darker than dry.
    const auto ploughed = static_cast<std::uint8_t>(FieldWorkState::Ploughed);
    const auto wet = static_cast<std::uint8_t>(ploughed | static_cast<std::uint8_t>(FieldWorkState::Watered));
    EXPECT_LT(FieldPaint::colorOf(wet, 1, 0).r, FieldPaint::colorOf(ploughed, 1, 0).r);
}

TEST_F(FieldPaintTest, RefreshesOfPartsOfTheFieldLeaveTheWholeGroundAsTheWorkShowsIt) {
    const auto expectGroundShowsSamples = [&](const char* when) {
        for (int r = 0; r < field->rows(); ++r)
            for (int c = 0; c < field->columns(); ++c)
                ASSERT_EQ(field->colorAt(c, r), FieldPaint::colorOf(field->sample(c, r), c, r))
                    << when << ": sample " << c << ", " << r;
    };
    const auto passAt = [&](glm::vec3 at, FieldWorkState state) {
        tool->transform().setPosition(at);
        painter->state = state;
        ASSERT_GT(painter->paint(), 0);
    };
    // Two far apart footprints before one refresh, then one over both and a new kind of work.
    passAt({96, 0, 47}, FieldWorkState::Ploughed);
    passAt({104, 0, 52}, FieldWorkState::Ploughed);
    for (int i = 0; i < 12; ++i) world.runFrame(1.f / 60);
    expectGroundShowsSamples("two passes");
    passAt({100, 0, 49}, FieldWorkState::Sown);
    passAt({104, 0, 52}, FieldWorkState::Sown);
    for (int i = 0; i < 12; ++i) world.runFrame(1.f / 60);
    expectGroundShowsSamples("sown over ploughed");
    // Laid out again, the ground forgets the work at once.
    field->relayout();
    expectGroundShowsSamples("laid out again");
}

// Headless (nothing draws) the ground's mesh waits, but the work and its colours are as in a window;
// once something draws, the mesh catches up with what a window would have shown all along.
TEST_F(FieldPaintTest, WhileNothingDrawsTheMeshWaitsAndTheWorkShowsTheSame) {
    TypeRegistry headlessTypes;
    registerAllTypes(headlessTypes);
    World headless(headlessTypes);
    headless.setFramesDrawn(false);
    SceneObject& f = headless.createObject("Paint");
    f.transform().setPosition({100, 0.05f, 50});
    f.add<MeshFilter>();
    auto& field2 = f.add<FieldPaint>();
    field2.size = {10, 6};
    field2.cellSize = 1;
    field2.relayout();
    SceneObject& t = headless.createObject("Volume");
    auto& box = t.add<BoxCollider>();
    box.isTrigger = true;
    box.size = {3, 1, 1};
    box.center = {0, 0.5f, 0.5f};
    auto& painter2 = t.add<FieldPainter>();

    const auto play = [](World& w, SceneObject& tool, FieldPainter& p) {
        p.state = FieldWorkState::Ploughed;
        for (float z = -4.f; z <= 1.01f; z += 0.5f) {
            tool.transform().setPosition({101, 0, 50 + z});
            p.paint();
            w.runFrame(1.f / 60);
        }
        p.state = FieldWorkState::Sown;
        tool.transform().setPosition({97, 0, 48});
        p.paint();
        for (int i = 0; i < 12; ++i) w.runFrame(1.f / 60);
    };
    play(world, *tool, *painter);
    const Mesh& before = *f.get<MeshFilter>()->mesh();
    const std::size_t trianglesBefore = before.triangleCount();
    play(headless, t, painter2);
    for (int r = 0; r < field->rows(); ++r)
        for (int c = 0; c < field->columns(); ++c) {
            ASSERT_EQ(field2.sample(c, r), field->sample(c, r)) << c << ", " << r;
            ASSERT_EQ(field2.colorAt(c, r), field->colorAt(c, r)) << c << ", " << r;
        }
    EXPECT_EQ(f.get<MeshFilter>()->mesh()->triangleCount(), trianglesBefore) << "the mesh waited";

    headless.setFramesDrawn(true);
    for (int i = 0; i < 12; ++i) headless.runFrame(1.f / 60);
    const Mesh& drawn = *field->object().get<MeshFilter>()->mesh();
    const Mesh& caught = *f.get<MeshFilter>()->mesh();
    EXPECT_GT(caught.triangleCount(), trianglesBefore);
    EXPECT_EQ(caught.vertices(), drawn.vertices());
    EXPECT_EQ(caught.colors(), drawn.colors());
    EXPECT_EQ(caught.indices(), drawn.indices());
    headless.clear();
}

// The mesh joins cells that look alike and leaves out see-through ones, yet shows the same picture
// as a quad per cell: checked at points all over the field, in and between cells.
TEST_F(FieldPaintTest, TheJoinedMeshShowsWhatACellByCellOneWould) {
    painter->state = FieldWorkState::Harvested;
    for (float z : {47.5f, 48.5f, 49.5f, 50.5f}) {  // a pass along z over columns 4-6, then a spot
        tool->transform().setPosition({100, 0, z});
        painter->paint();
    }
    painter->state = FieldWorkState::Watered;
    tool->transform().setPosition({102, 0, 51.5f});
    painter->paint();
    for (int i = 0; i < 12; ++i) world.runFrame(1.f / 60);

    const Mesh& mesh = *field->object().get<MeshFilter>()->mesh();
    const int cells = (field->columns() - 1) * (field->rows() - 1);
    EXPECT_LT(mesh.triangleCount(), static_cast<std::size_t>(cells)) << "fewer than half the triangles of a full grid";
    // The colour the mesh shows at a local point (x, z), or nothing where no triangle lies.
    const auto shown = [&](glm::vec2 p) -> std::optional<glm::vec4> {
        const auto& v = mesh.vertices();
        const auto& i = mesh.indices();
        for (std::size_t t = 0; t < i.size(); t += 3) {
            const glm::vec2 a(v[i[t]].x, v[i[t]].z), b(v[i[t + 1]].x, v[i[t + 1]].z), c(v[i[t + 2]].x, v[i[t + 2]].z);
            const float area = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
            const float wb = ((p.x - a.x) * (c.y - a.y) - (c.x - a.x) * (p.y - a.y)) / area;
            const float wc = ((b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y)) / area;
            if (wb < -1e-4f || wc < -1e-4f || wb + wc > 1 + 1e-4f) continue;
            return mesh.colors()[i[t]] * (1 - wb - wc) + mesh.colors()[i[t + 1]] * wb + mesh.colors()[i[t + 2]] * wc;
        }
        return std::nullopt;
    };
    // A quad per cell, split along its (c, r)-(c + 1, r + 1) diagonal.
    const auto perCell = [&](glm::vec2 p) {
        const float fx = p.x + 5, fz = p.y + 3;
        const int c = std::min(static_cast<int>(fx), 9), r = std::min(static_cast<int>(fz), 5);
        const float u = fx - static_cast<float>(c), w = fz - static_cast<float>(r);
        if (u >= w) return field->colorAt(c, r) * (1 - u) + field->colorAt(c + 1, r + 1) * w + field->colorAt(c + 1, r) * (u - w);
        return field->colorAt(c, r) * (1 - w) + field->colorAt(c + 1, r + 1) * u + field->colorAt(c, r + 1) * (w - u);
    };
    int painted = 0;
    for (float x = -5; x <= 5; x += 0.25f)
        for (float z = -3; z <= 3; z += 0.25f) {
            const glm::vec4 want = perCell({x, z});
            const auto got = shown({x, z});
            if (want.a == 0) continue;  // see-through either way
            ++painted;
            ASSERT_TRUE(got) << "nothing drawn at " << x << ", " << z;
            for (int k = 0; k < 4; ++k) EXPECT_NEAR((*got)[k], want[k], 1e-4f) << "at " << x << ", " << z;
        }
    EXPECT_GT(painted, 100);
}

}  // namespace
