#pragma once
// The full-screen fader, as farming asks for it: the level's AutoImageFader implements it and the
// task sequencer holds it as a scene-set component reference (ToolsController::imagerFader).
namespace furrow {

class Component;

class ScreenFader {
public:
    // Fades in (or out) over the fader's own length, or over `fadedLength` seconds.
    virtual void FadedEffect(bool fadeIn) = 0;
    virtual void FadedEffect(bool fadeIn, float fadedLength) = 0;

    // The fader a component reference holds, or nullptr when it holds none or something else.
    static ScreenFader* in(Component* component);

protected:
    ~ScreenFader() = default;
};

}  // namespace furrow
