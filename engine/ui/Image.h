#pragma once
// A picture (or a plain colour without one), optionally shown only in part: a progress bar fills
// horizontally, a radial timer sweeps around the centre. Its shape is a rectangle, or a drawn
// picture the front end makes of the colour: a rounded panel or button, a disc, a five-pointed
// star, a wheel, a steering wheel; any of them with a darker edge and a soft shadow below.
#include "engine/ui/Graphic.h"

#include <string>

namespace furrow {

enum class FillMethod { None, Horizontal, Vertical, Radial };
// Where the filled part starts: Left/Right for horizontal fills, Top/Bottom for vertical ones,
// and the side the sweep starts from for radial ones.
enum class FillOrigin { Left, Right, Top, Bottom };
enum class ImageShape { Rectangle, Rounded, Disc, Star, Wheel, SteeringWheel };

class Image : public Graphic {
public:
    std::string picture;  // asset name; empty draws the colour alone
    FillMethod fillMethod = FillMethod::None;
    FillOrigin fillOrigin = FillOrigin::Left;
    bool fillClockwise = true;  // radial fills
    bool preserveAspect = false;
    ImageShape shape = ImageShape::Rectangle;
    float cornerRadius = 0;  // canvas units, rounded rectangles
    float edge = 0;          // canvas units: the darker rim inside the outline; hollow: the outline
    bool hollow = false;     // the outline alone (a star not earned yet)
    float shadow = 0;        // canvas units: how far the soft shadow below spreads

    // 0..1; every write is clamped (NaN reads as 0).
    float fillAmount() const { return clampFill(fillAmount_); }
    void setFillAmount(float amount);

    static void reflect(TypeRegistry& registry);

private:
    static float clampFill(float amount);
    float fillAmount_ = 1;  // reads clamp too, for values written straight into the stored field
};

}  // namespace furrow
