#pragma once
// A small state machine that moves transforms: each state is a pose (target local position,
// rotation and/or scale of the animator's object or of named descendants) reached over the state's
// duration; transitions between states fire on conditions over named parameters. The machine is
// data, set in scenes:
//
//   parameters  { name, kind (Float, Int, Bool, Trigger), value (the default) }
//   states      { name, duration, curve (Linear, Smooth), keys: { target ("" = this object, or a
//                 path such as "Arm/Blade"), channel (Position, Rotation in degrees, Scale), value } }
//   transitions { from ("" or "*" = any state), to, conditions: { parameter, mode, threshold },
//                 afterFinished (wait until the pose is reached) }
//
// Once per frame, in late update (after every frame update has set its parameters), the first
// transition whose conditions hold fires: it consumes the triggers it tested and the new state
// starts from the current pose. Then the pose moves by game time (or real time) times `speed`.
// The entry state's pose is taken at once when the animator starts. Parameters named only in
// conditions exist too, of the kind the condition implies. Copies made from a template carry the
// machine (plain fields) and start afresh at the entry state.
#include "engine/core/Component.h"
#include "engine/base/Ref.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <set>
#include <string>
#include <vector>

namespace furrow {

enum class AnimatorParameterKind { Float, Int, Bool, Trigger };
enum class AnimatorConditionMode { Equals, NotEqual, Greater, Less, IsTrue, IsFalse, Trigger };
enum class AnimatorChannel { Position, Rotation, Scale };
enum class AnimatorCurve { Linear, Smooth };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterKind kind = AnimatorParameterKind::Float;
    float value = 0;
};

struct AnimatorCondition {
    std::string parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::IsTrue;
    float threshold = 0;
};

struct AnimatorTransition {
    std::string from;
    std::string to;
    std::vector<AnimatorCondition> conditions;
    bool afterFinished = false;
};

struct AnimatorKey {
    std::string target;
    AnimatorChannel channel = AnimatorChannel::Position;
    glm::vec3 value{0};
};

struct AnimatorState {
    std::string name;
    float duration = 0.25f;
    AnimatorCurve curve = AnimatorCurve::Smooth;
    std::vector<AnimatorKey> keys;
};

class Animator : public Component {
public:
    float speed = 1;
    bool ikActive = false;
    bool realTime = false;  // move by real time, so the pose still moves while the game is paused
    // Off: becoming not live forgets the state and the parameters; it starts again at the entry.
    bool keepStateWhenDisabled = false;
    std::string entryState;  // empty: the first state
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;

    // Unknown names are logged once and read as 0 / false; writes to them are ignored.
    int getInteger(const std::string& name) const;
    bool getBool(const std::string& name) const;
    float getFloat(const std::string& name) const;
    void setInteger(const std::string& name, int value);
    void setBool(const std::string& name, bool value);
    void setFloat(const std::string& name, float value);
    void setTrigger(const std::string& name);
    void resetTrigger(const std::string& name);
    bool hasParameter(const std::string& name) const;

    // Moves to a state now, over its duration, whatever the transitions say.
    void play(const std::string& state);
    // The current state's name (empty before the animator starts or without states).
    std::string currentState() const;
    // True while the current state's pose is not reached yet.
    bool isMoving() const { return current_ >= 0 && progress_ < 1; }
    float stateProgress() const { return progress_; }

    // One step of the machine by `seconds` (already scaled); the frame calls it with the frame time.
    void update(float seconds);

    static void reflect(TypeRegistry& registry);

protected:
    void onDisabled() override;
    void onLateFrame() override;

private:
    struct Param {
        std::string name;
        AnimatorParameterKind kind;
        float value;
    };
    struct Track {
        Ref<SceneObject> target;
        AnimatorChannel channel;
        glm::vec3 from, to;
        glm::quat fromRotation, toRotation;
    };

    void ensureParameters() const;
    Param* findParam(const std::string& name) const;
    void start();
    int stateIndex(const std::string& name) const;
    void enter(int state, bool snap);
    void applyPose(float progress);
    bool holds(const AnimatorTransition& t) const;
    void warnOnce(const std::string& what) const;

    mutable std::vector<Param> params_;
    mutable bool paramsReady_ = false;
    mutable std::set<std::string> warned_;
    bool started_ = false;
    int current_ = -1;
    float progress_ = 1;
    double elapsed_ = 0;  // seconds into the current state, in double so long holds stay exact
    std::vector<Track> tracks_;
};

}  // namespace furrow
