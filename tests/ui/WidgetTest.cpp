// The rules of each widget: clamped values, slider ranges, scroll bars and areas, input fields,
// and the names the console and scene files use.
#include "UiFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollArea.h"
#include "engine/ui/ScrollBar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include <cmath>
#include <limits>

using namespace furrow;
using namespace furrow::testing;

namespace {

// Checks the behaviour of single widgets: how values are clamped, how sliders, scroll bars and
// scroll areas turn pointer positions into values, and how an input field gains focus and edits
// text. Many values are also set through the type registry by field name, using the write and read
// helpers here, so the reflected path has to obey the same rules as the direct setters. Tables of
// cases cover the numeric limits, and two derived fixtures set up a linked scroll area and a text
// field. Changes made by code are mostly read back at once, while pointer and keyboard input needs
// a frame first.
class WidgetTest : public UiFixture {
protected:
    // Returns the error text, with an empty string meaning success, so tests compare the result
    // with "". An unknown field gives a message of its own. The component's class must be
    // registered, because the result of classOf is dereferenced directly.
    std::string write(Component& c, std::string_view field, const Value& v) {
        const FieldInfo* f = registry.findField(*registry.classOf(c), field);
        if (!f) return "no field " + std::string(field);
        return f->write(static_cast<Component*>(&c), v, registry);
    }
    // A missing field is recorded as a failure without stopping the test, and an empty Value is
    // returned in place of a null dereference.
    Value read(Component& c, std::string_view field) {
        const FieldInfo* f = registry.findField(*registry.classOf(c), field);
        EXPECT_NE(f, nullptr) << field;
        return f ? f->read(static_cast<Component*>(&c), registry) : Value();
    }
    double number(Component& c, std::string_view field) {
        // Starts at a number outside what the callers expect, so that it cannot be mistaken for a
        // good reading.
        double d = -999;
        EXPECT_TRUE(read(c, field).toNumber(d)) << field;
        return d;
    }
};

TEST_F(WidgetTest, ConsoleNamesReachEveryWidget) {
    SceneObject& root = canvas();
    struct Expect {
        Component* widget;
        std::vector<const char*> fields;
    };
    auto& text = widget<Text>(root, "Text", {{0, 0}, {10, 10}});
    auto& image = widget<Image>(root, "Image", {{0, 0}, {10, 10}});
    auto& button = widget<Button>(root, "Button", {{0, 0}, {10, 10}});
    auto& slider = widget<Slider>(root, "Slider", {{0, 0}, {10, 10}});
    auto& bar = widget<ScrollBar>(root, "Bar", {{0, 0}, {10, 10}});
    auto& field = widget<InputField>(root, "Field", {{0, 0}, {10, 10}});
    // Pairs each widget with names that must resolve to a field. The loop looks up names alone;
    // the writes after it check that values arrive.
    for (const Expect& e : std::vector<Expect>{{&text, {"enabled", "text", "color", "fontSize"}},
                                               {&image, {"enabled", "color", "fillAmount", "picture"}},
                                               {&button, {"enabled", "interactable", "onClick"}},
                                               {&slider, {"enabled", "value", "minValue", "maxValue"}},
                                               {&bar, {"enabled", "value"}},
                                               {&field, {"enabled", "text"}}}) {
        for (const char* name : e.fields)
            EXPECT_NE(registry.findField(*registry.classOf(*e.widget), name), nullptr)
                << registry.classOf(*e.widget)->name << "." << name;
    }
    EXPECT_EQ(write(text, "text", Value("03:04")), "");
    EXPECT_EQ(text.text, "03:04");
    // An enum field is written by the name of its value.
    EXPECT_EQ(write(text, "alignment", Value("Centre")), "");
    EXPECT_EQ(text.alignment, TextAlignment::Centre);
    EXPECT_EQ(write(button, "enabled", Value(false)), "");
    EXPECT_FALSE(button.enabled());
}

struct FillCase {
    float written;
    float read;
};

class FillAmountTest : public WidgetTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(FillAmountTest, IsClampedOnEveryWrite) {
    auto& image = widget<Image>(canvas(), "Bar", {{0, 0}, {10, 10}});
    image.setFillAmount(GetParam().written);
    EXPECT_FLOAT_EQ(image.fillAmount(), GetParam().read);
    // Set back to 0.5 so that the registry write has to produce the result itself. Without this,
    // the value left by the direct call above would let a write that did nothing pass.
    image.setFillAmount(0.5f);
    EXPECT_EQ(write(image, "fillAmount", Value(GetParam().written)), "");
    EXPECT_FLOAT_EQ(number(image, "fillAmount"), GetParam().read) << "through the registry too";
}

// Infinity is cut to 1 like other large values. NaN needs a case of its own: comparisons such as <
// and > are false for it, so a clamp built on them could let it through. It has to read as 0.
INSTANTIATE_TEST_SUITE_P(Amounts, FillAmountTest,
                         ::testing::Values(FillCase{-0.5f, 0}, FillCase{0, 0}, FillCase{0.25f, 0.25f}, FillCase{1, 1},
                                           FillCase{1.5f, 1}, FillCase{std::numeric_limits<float>::infinity(), 1},
                                           FillCase{std::numeric_limits<float>::quiet_NaN(), 0}));

TEST_F(WidgetTest, ClampedValuesSurviveCopies) {
    SceneObject& root = canvas();
    auto& image = widget<Image>(root, "Bar", {{0, 0}, {10, 10}});
    image.setFillAmount(0.3f);
    auto& slider = widget<Slider>(root, "Volume", {{0, 0}, {10, 10}});
    slider.maxValue = 10;
    slider.setValue(7);
    auto& bar = widget<ScrollBar>(root, "Scroll", {{0, 0}, {10, 10}});
    bar.setValue(0.25f);

    // The values sit behind setters, so the copy has to carry them over as well as the public
    // fields. The lookups below start from the copy and so do not find the original's widgets.
    SceneObject& copy = world.instantiate(root);
    EXPECT_FLOAT_EQ(copy.find("Bar")->get<Image>()->fillAmount(), 0.3f);
    EXPECT_FLOAT_EQ(copy.find("Volume")->get<Slider>()->value(), 7);
    EXPECT_FLOAT_EQ(copy.find("Scroll")->get<ScrollBar>()->value(), 0.25f);
}

// ---------------------------------------------------------------- slider

struct SliderCase {
    // min may be larger than max: one case uses 10 and 0.
    float min, max;
    bool whole;
    float written, read;
};

class SliderValueTest : public WidgetTest, public ::testing::WithParamInterface<SliderCase> {};

TEST_P(SliderValueTest, StaysInRangeAndWholeWhenAsked) {
    const SliderCase& c = GetParam();
    auto& slider = widget<Slider>(canvas(), "Slider", {{0, 0}, {100, 20}});
    slider.minValue = c.min;
    slider.maxValue = c.max;
    slider.wholeNumbers = c.whole;
    // The range and the whole-number flag are already set here, so this covers a write with the
    // limits known. The next test covers the other order.
    EXPECT_EQ(write(slider, "value", Value(c.written)), "");
    EXPECT_FLOAT_EQ(slider.value(), c.read);
}

// Whole numbers round to the nearest, 4.4 to 4 and 4.6 to 5, and stay in range, so 0 becomes 1.
// With the ends reversed as 10 and 0, the range is still 0..10 and 12 becomes 10. NaN gives the
// minimum.
INSTANTIATE_TEST_SUITE_P(Ranges, SliderValueTest,
                         ::testing::Values(SliderCase{0, 1, false, 0.4f, 0.4f}, SliderCase{0, 1, false, -2, 0},
                                           SliderCase{0, 1, false, 3, 1}, SliderCase{-5, 5, false, -7, -5},
                                           SliderCase{1, 10, true, 4.4f, 4}, SliderCase{1, 10, true, 4.6f, 5},
                                           SliderCase{1, 10, true, 0, 1}, SliderCase{10, 0, false, 12, 10},
                                           SliderCase{0, 1, false, std::numeric_limits<float>::quiet_NaN(), 0}));

TEST_F(WidgetTest, SliderValueMayBeWrittenBeforeItsRange) {
    // Scene files set fields in any order.
    auto& slider = widget<Slider>(canvas(), "Slider", {{0, 0}, {100, 20}});
    EXPECT_EQ(write(slider, "value", Value(8)), "");
    // Raising the maximum after the value must leave the 8 intact. If the earlier write had cut it
    // down for good, it could not come back here.
    EXPECT_EQ(write(slider, "maxValue", Value(10)), "");
    EXPECT_FLOAT_EQ(slider.value(), 8);
}

TEST_F(WidgetTest, SliderFollowsThePointerAndReportsChanges) {
    SceneObject& root = canvas();
    auto& slider = widget<Slider>(root, "Volume", {{100, 100}, {400, 40}});
    slider.maxValue = 100;
    slider.wholeNumbers = true;
    // The fill has zero size of its own, so its rectangle is exactly what its anchors span. The
    // slider moves anchorMax.x, and the line below stretches the fill over the full height.
    auto& fill = *placed(slider.object(), "Fill", {{0, 0}, {0, 0}}).get<RectLayout>();
    fill.anchorMax.y = 1;
    slider.fillRect = &fill;
    std::vector<float> heard;
    slider.onValueChanged.addListener([&] { heard.push_back(slider.value()); });

    // The slider spans x 100..500, so (400 - 100) / 400 = 0.75, or 75 out of 100. The fill is then
    // 0.75 * 400 = 300 wide. Press and release at one point report a single change.
    tap({400, 120});  // three quarters along
    EXPECT_EQ(heard, std::vector<float>{75});
    EXPECT_FLOAT_EQ(fill.anchorMax.x, 0.75f);
    EXPECT_FLOAT_EQ(fill.rect().size.x, 300);

    // The press gives (200 - 100) / 400 = 25. The move to 600 is past the right end at 500 and is
    // held at 100, and the release there changes nothing, so two events are added.
    events.pressAt({200, 120});
    events.pointerMove(0, {600, 120});  // past the end
    events.releaseAt({600, 120});
    frame();
    EXPECT_EQ(heard, (std::vector<float>{75, 25, 100}));

    slider.setValue(100);
    EXPECT_EQ(heard.size(), 3u) << "no change, no event";
    slider.interactable = false;
    // This point would give 25 if the slider still took input.
    tap({200, 120});
    EXPECT_FLOAT_EQ(slider.value(), 100);
}

// ---------------------------------------------------------------- scroll bar and area

TEST_F(WidgetTest, VerticalScrollBarReadsOneAtTheTop) {
    SceneObject& root = canvas();
    auto& bar = widget<ScrollBar>(root, "Bar", {{0, 0}, {20, 500}});
    bar.size = 0.2f;  // the handle is 100 long and travels 400
    auto& handle = *placed(bar.object(), "Handle", {{0, 0}, {0, 0}}).get<RectLayout>();
    bar.handleRect = &handle;
    // The value runs upwards: 1 puts the handle at the top, with anchors 0 to 0.2, and 0 puts it
    // at the bottom, with anchors 0.8 to 1.
    bar.setValue(1);
    EXPECT_FLOAT_EQ(handle.anchorMin.y, 0);
    EXPECT_FLOAT_EQ(handle.anchorMax.y, 0.2f);

    // The handle is centred on the pointer, so its top edge goes to 450 - 50 = 400, the end of its
    // travel, and the value is 1 - 400 / 400 = 0. At y = 250 the top edge is at 200, which gives
    // 0.5.
    tap({10, 450});  // the handle's centre at the bottom
    EXPECT_FLOAT_EQ(bar.value(), 0);
    EXPECT_FLOAT_EQ(handle.anchorMin.y, 0.8f);
    tap({10, 250});
    EXPECT_NEAR(bar.value(), 0.5f, 1e-5);
    EXPECT_EQ(write(bar, "value", Value(7)), "");
    EXPECT_FLOAT_EQ(bar.value(), 1);
}

class ScrollAreaTest : public WidgetTest {
protected:
    // A 400-high view over 1000-high content: 600 units to scroll.
    ScrollAreaTest() : root(canvas()) {
        area = &widget<ScrollArea>(root, "List", {{100, 100}, {300, 400}});
        contentLayout = placed(area->object(), "Content", {{0, 0}, {300, 1000}}).get<RectLayout>();
        area->content = contentLayout;
        bar = &widget<ScrollBar>(root, "Bar", {{400, 100}, {20, 400}});
        area->verticalScrollBar = bar;
        // Runs one frame with the content and the bar linked before the test body starts.
        frame();
    }
    // In canvas units, not relative to the view: 100 when scrolled to the top, and 100 - 600 =
    // -500 at the bottom.
    float contentTop() const { return contentLayout->rect().min.y; }

    SceneObject& root;
    ScrollArea* area = nullptr;
    RectLayout* contentLayout = nullptr;
    ScrollBar* bar = nullptr;
};

TEST_F(ScrollAreaTest, DraggingMovesTheContentWithinItsBounds) {
    EXPECT_FLOAT_EQ(area->verticalPosition(), 1);
    events.pressAt({200, 400});
    // The content follows the pointer: 100 - 300 = -200. Half of the 600 units are used, so the
    // position is 1 - 300 / 600 = 0.5. The bar's size is the visible share, 400 / 1000 = 0.4.
    events.pointerMove(0, {200, 100});  // up by 300
    frame();
    EXPECT_FLOAT_EQ(contentTop(), -200);
    EXPECT_FLOAT_EQ(area->verticalPosition(), 0.5f);
    EXPECT_FLOAT_EQ(bar->value(), 0.5f) << "the linked bar follows";
    EXPECT_FLOAT_EQ(bar->size, 0.4f);

    events.pointerMove(0, {200, -900});  // far past the bottom of the content
    frame();
    EXPECT_FLOAT_EQ(contentTop(), -500) << "the content's bottom stops at the view's bottom";
    // The pointer went 700 units further than the content could follow. Moving back by 100 takes
    // the content from -500 to -400 without first making up that overshoot.
    events.pointerMove(0, {200, -800});
    frame();
    EXPECT_FLOAT_EQ(contentTop(), -400) << "turning back moves it at once";
    events.releaseAt({200, -800});
    frame();
    EXPECT_FALSE(area->isDragging());
}

TEST_F(ScrollAreaTest, ScrollBarAndPositionMoveTheContent) {
    int changes = 0;
    area->onValueChanged.addListener([&] { ++changes; });
    // Setting the bar moves the content without a frame in between. The area and the bar update
    // each other, yet one change must be reported once and not echoed back.
    bar->setValue(0);
    EXPECT_FLOAT_EQ(contentTop(), -500);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(write(*area, "verticalPosition", Value(1)), "");
    EXPECT_FLOAT_EQ(contentTop(), 100);
    EXPECT_FLOAT_EQ(bar->value(), 1);

    // Content that shrinks below the view's height goes back to the top.
    area->setVerticalPosition(0);
    // Content 200 high in a 400-high view leaves nothing to scroll. Changing the layout does not
    // pass through the area, so a frame runs before the check. The content then returns from -500
    // to 100 and the position reads 1.
    contentLayout->sizeDelta.y = 200;
    frame();
    EXPECT_FLOAT_EQ(contentTop(), 100);
    EXPECT_FLOAT_EQ(area->verticalPosition(), 1);
}

// ---------------------------------------------------------------- input field

class InputFieldTest : public WidgetTest {
protected:
    InputFieldTest() : root(canvas()) {
        field = &widget<InputField>(root, "Name", {{0, 0}, {400, 60}});
        shown = &widget<Text>(field->object(), "Shown", {{0, 0}, {400, 60}});
        // The text covers the whole field and would be the top-most widget under the pointer. With
        // this off, a press hits the field itself.
        shown->raycastTarget = false;
        field->textComponent = shown;
        // Records the text as it stands when the edit ends, so the list also counts how often that
        // happened.
        field->onEndEdit.addListener([this] { ended.push_back(field->text); });
    }
    SceneObject& root;
    InputField* field = nullptr;
    Text* shown = nullptr;
    Lines ended;
};

TEST_F(InputFieldTest, TypingGoesToTheFocusedFieldUntilTheEditEnds) {
    // Typed text goes to the focused field. There is none yet, so it is dropped, and it does not
    // turn up once the field gains focus.
    events.typeText("ignored");
    frame();
    EXPECT_EQ(field->text, "") << "not focused yet";

    tap({100, 30});
    EXPECT_TRUE(field->isFocused());
    EXPECT_EQ(events.focusedField(), field);
    events.typeText("Farmer");
    // The first delete removes both bytes of the é and the second removes the o, leaving "Farmer
    // J" before the e is typed. Deleting by byte would leave half a character. The edits are
    // queued together and must be applied in order.
    events.typeText(" Jo\xc3\xa9");  // é: two bytes, one character
    events.deleteBackward();
    events.deleteBackward();
    events.typeText("e");
    frame();
    EXPECT_EQ(field->text, "Farmer Je");
    EXPECT_EQ(shown->text, "Farmer Je");
    events.submit();
    frame();
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended, Lines{"Farmer Je"});
    // submit() has ended the edit, so this text has no field to go to.
    events.typeText("x");
    frame();
    EXPECT_EQ(field->text, "Farmer Je");
}

TEST_F(InputFieldTest, APressElsewhereEndsTheEditAndTheLimitHolds) {
    field->characterLimit = 4;
    tap({100, 30});
    // The limit counts characters and not bytes: é, t, u and d are four characters in five bytes.
    // The rest of the text is cut off, but the part that fits is kept.
    events.typeText("\xc3\xa9tudiant");
    frame();
    EXPECT_EQ(field->text, "\xc3\xa9tud");
    // Losing focus this way reports the end of the edit just as submit() does, with the limited
    // text.
    tap({1000, 1000});  // on nothing
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended, Lines{"\xc3\xa9tud"});

    field->interactable = false;
    tap({100, 30});
    EXPECT_FALSE(field->isFocused()) << "a field that is not interactable takes no focus";
}

}  // namespace
