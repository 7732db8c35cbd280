/*
 * Turns raw key, pointer and axis events into input state that holds still for a whole frame.
 * Events are queued as they arrive; frameStarted then latches them into keys_ and pointers_ and
 * eases the axes from the result, and the reading methods answer from that state. A button changes
 * at most once per frame, with surplus events left for the next one, so a quick tap is seen as a
 * press and then a release. The UI's EventSystem, if there is one, gets pointer events, text,
 * return and backspace at once, without waiting for the frame.
 */
#include "engine/input/Input.h"

#include "engine/log/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <unordered_set>
#include <utility>

namespace furrow {

namespace {

// Makes key names case-insensitive. The cast to unsigned char is needed because std::tolower is
// undefined for negative values.
std::string lower(std::string_view name) {
    std::string out(name);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Built once, on the first call. unknownKeyMessage spells out the same names as text, so the two
// must change together.
const std::unordered_set<std::string>& knownKeys() {
    static const std::unordered_set<std::string> keys = [] {
        std::unordered_set<std::string> k{"escape", "space", "return", "backspace", "tab", "shift", "ctrl",
                                          "alt", "up", "down", "left", "right", "delete", "home", "end",
                                          "pageup", "pagedown"};
        for (char c = 'a'; c <= 'z'; ++c) k.insert(std::string(1, c));
        for (char c = '0'; c <= '9'; ++c) k.insert(std::string(1, c));
        // Built in place: GCC 12 at -O3 warns falsely (-Wrestrict) about "f" + std::to_string(f).
        for (int f = 1; f <= 12; ++f) {
            std::string name(1, 'f');
            name += std::to_string(f);
            k.insert(std::move(name));
        }
        return k;
    }();
    return keys;
}

float moveTowards(float from, float to, float step) {
    if (std::abs(to - from) <= step) return to;
    return from + (to > from ? step : -step);
}

}  // namespace

Input::Input(World& world) : world_(world) {
    // Either key of a side is enough. More axes come into being through setAxis, without keys.
    axes_["Horizontal"] = Axis{{"right", "d"}, {"left", "a"}};
    axes_["Vertical"] = Axis{{"up", "w"}, {"down", "s"}};
}

EventSystem* Input::events() const { return world_.service<EventSystem>(); }

// ---------------------------------------------------------------- raw events

void Input::keyDown(std::string_view name) {
    std::string key = lower(name);
    // The UI acts on each arriving event, so repeats sent for a held backspace go on deleting,
    // while latchKeys ignores them.
    if (EventSystem* ui = events()) {
        if (key == "return") ui->submit();
        else if (key == "backspace") ui->deleteBackward();
    }
    pendingKeys_.push_back({std::move(key), true});
}

void Input::keyUp(std::string_view name) { pendingKeys_.push_back({lower(name), false}); }

void Input::pointerDown(int id, float x, float y) {
    pendingPointers_.push_back({id, PointerKind::Down, {x, y}});
    if (EventSystem* ui = events()) ui->pointerDown(id, {x, y});
}

void Input::pointerMove(int id, float x, float y) {
    pendingPointers_.push_back({id, PointerKind::Move, {x, y}});
    if (EventSystem* ui = events()) ui->pointerMove(id, {x, y});
}

void Input::pointerUp(int id, float x, float y) {
    pendingPointers_.push_back({id, PointerKind::Up, {x, y}});
    if (EventSystem* ui = events()) ui->pointerUp(id, {x, y});
}

void Input::setAxis(std::string_view axis, float value) {
    // std::clamp would let a NaN through, and it would then stay in the eased value.
    if (std::isnan(value)) value = 0;
    axes_[std::string(axis)].device = std::clamp(value, -1.f, 1.f);
}

void Input::textEntered(std::string_view utf8) {
    if (EventSystem* ui = events()) ui->typeText(std::string(utf8));
}

// Queues releases instead of clearing the state, so that readers still see wentUp in the next
// frame. Device axes have no queue and are zeroed directly.
void Input::releaseAll() {
    for (const auto& [name, key] : keys_)
        if (key.held) pendingKeys_.push_back({name, false});
    for (const auto& [id, p] : pointers_)
        if (p.held) pointerUp(id, p.position.x, p.position.y);
    for (auto& [name, a] : axes_) a.device = 0;
}

bool Input::isKnownKey(std::string_view name) { return knownKeys().count(lower(name)) > 0; }

std::string Input::unknownKeyMessage(std::string_view name) {
    return "unknown key \"" + std::string(name) +
           "\"; keys are escape, space, return, backspace, tab, shift, ctrl, alt, up, down, left, right, "
           "delete, home, end, pageup, pagedown, a..z, 0..9, f1..f12";
}

// Unlike keyDown, which queues any name, this refuses unknown keys and then queues nothing.
bool Input::pressKeyForOneFrame(std::string_view name) {
    if (!isKnownKey(name)) {
        log::warn("{}", unknownKeyMessage(name));
        return false;
    }
    // A key changes once per frame, so the release queued with the press is taken a frame later.
    keyDown(name);
    keyUp(name);
    return true;
}

// ---------------------------------------------------------------- the frame

void Input::loseFocus() {
    releaseAll();
    focusLostPending_ = true;
}

void Input::frameStarted(World& world) {
    // Moves the flag over and clears it, so a loss of focus is reported for exactly one frame.
    focusLost_ = std::exchange(focusLostPending_, false);
    backTaken_ = false;
    // Keys are latched before the axes are updated, because updateAxes reads keyHeld.
    latchKeys();
    latchPointers();
    // The frame's own time is not known yet; the last one is the best guess for easing.
    updateAxes(world.time().realDelta());
}

// Takes the queued events in order. A key that already changed in this frame keeps its later
// events (and all after them, to keep their order) for the next frame.
void Input::latchKeys() {
    for (auto& [name, key] : keys_) key.wentDown = key.wentUp = false;
    // With a key up and down, up, down queued, this frame takes the first down, the next one the
    // up and the third the last down.
    std::vector<KeyEvent> later;
    std::unordered_set<std::string> deferred;
    for (KeyEvent& e : pendingKeys_) {
        Button& key = keys_[e.name];
        // Comes before the repeat check: in that example the last down would otherwise match the
        // held key and be dropped.
        if (deferred.count(e.name)) {
            later.push_back(std::move(e));
            continue;
        }
        if (e.down == key.held) continue;  // a repeat, or a release of a key never seen down
        if (key.wentDown || key.wentUp) {
            deferred.insert(e.name);
            later.push_back(std::move(e));
            continue;
        }
        key.held = e.down;
        key.wentDown = e.down;
        key.wentUp = !e.down;
    }
    pendingKeys_ = std::move(later);
}

void Input::latchPointers() {
    // Touches that ended last frame are forgotten; the mouse keeps its place for hovering.
    std::erase_if(pointers_, [](const auto& entry) { return entry.first != 0 && !entry.second.held; });
    for (auto& [id, p] : pointers_) {
        p.wentDown = p.wentUp = false;
        p.delta = glm::vec2(0);
    }
    std::vector<PointerEvent> later;
    std::unordered_set<int> deferred;
    for (const PointerEvent& e : pendingPointers_) {
        // Moves after a deferred press or release wait as well, so the pointer is not moved ahead
        // of it.
        if (deferred.count(e.id)) {
            later.push_back(e);
            continue;
        }
        auto [it, isNew] = pointers_.try_emplace(e.id);
        Pointer& p = it->second;
        // A new pointer starts at its first event's position, which makes its first delta zero
        // instead of a jump from the default position.
        if (isNew) {
            p.id = e.id;
            p.position = e.position;
        }
        if (e.kind != PointerKind::Move) {
            const bool down = e.kind == PointerKind::Down;
            // A second down or up in a row is dropped whole, its position included.
            if (down == p.held) continue;
            if (p.wentDown || p.wentUp) {
                deferred.insert(e.id);
                later.push_back(e);
                continue;
            }
            p.held = down;
            p.wentDown = down;
            p.wentUp = !down;
        }
        // Sums up all movement in the frame: x going from 10 to 13 to 18 gives a delta of 8.
        p.delta += e.position - p.position;
        p.position = e.position;
    }
    pendingPointers_ = std::move(later);
}

void Input::updateAxes(float seconds) {
    for (auto& [name, a] : axes_) {
        // Two held keys of one side count once, and opposite sides cancel out. The device value is
        // added before clamping, so a key plus 0.5 still gives 1.
        float keys = 0;
        for (const std::string& k : a.positive)
            if (keyHeld(k)) { keys += 1; break; }
        for (const std::string& k : a.negative)
            if (keyHeld(k)) { keys -= 1; break; }
        a.raw = std::clamp(keys + a.device, -1.f, 1.f);
        // A reversal starts again from zero: at 0.8 with raw at -1 and a step of 0.1, the next
        // value is -0.1 and not 0.7.
        if (a.raw != 0 && a.smooth != 0 && (a.raw > 0) != (a.smooth > 0)) a.smooth = 0;
        a.smooth = a.raw != 0 ? moveTowards(a.smooth, a.raw, axisSensitivity * seconds)
                              : moveTowards(a.smooth, 0, axisGravity * seconds);
    }
}

// ---------------------------------------------------------------- reading

bool Input::keyWentDown(std::string_view name) const {
    // A key with no entry reads as not pressed, without an error, and the lookup adds none.
    auto it = keys_.find(lower(name));
    return it != keys_.end() && it->second.wentDown;
}

bool Input::keyHeld(std::string_view name) const {
    auto it = keys_.find(lower(name));
    return it != keys_.end() && it->second.held;
}

bool Input::keyWentUp(std::string_view name) const {
    auto it = keys_.find(lower(name));
    return it != keys_.end() && it->second.wentUp;
}

bool Input::anyKeyWentDown() const {
    return std::any_of(keys_.begin(), keys_.end(), [](const auto& k) { return k.second.wentDown; });
}

// Returns a copy. For an unknown id it is a default Pointer carrying that id, so callers need no
// check.
Input::Pointer Input::pointer(int id) const {
    auto it = pointers_.find(id);
    if (it != pointers_.end()) return it->second;
    Pointer none;
    none.id = id;
    return none;
}

// Pointers released in this frame are included so that a reader can see a touch end. Id 0, the
// mouse, is listed too while held.
std::vector<Input::Pointer> Input::touches() const {
    std::vector<Pointer> out;
    for (const auto& [id, p] : pointers_)
        if (p.held || p.wentUp) out.push_back(p);
    std::sort(out.begin(), out.end(), [](const Pointer& a, const Pointer& b) { return a.id < b.id; });
    return out;
}

// Counts held pointers only, so in the frame a finger lifts touches() has one entry more.
int Input::touchCount() const {
    return static_cast<int>(std::count_if(pointers_.begin(), pointers_.end(), [](const auto& p) { return p.second.held; }));
}

// The eased value; axisRaw gives the one before easing. Axis names are case-sensitive, unlike key
// names, and an unknown one reads 0.
float Input::axis(std::string_view name) const {
    auto it = axes_.find(std::string(name));
    return it == axes_.end() ? 0.f : it->second.smooth;
}

float Input::axisRaw(std::string_view name) const {
    auto it = axes_.find(std::string(name));
    return it == axes_.end() ? 0.f : it->second.raw;
}

void Input::reflect(TypeRegistry& r) {
    using S = const std::string&;
    // The strings are the names used to reach these members through the registry, so renaming a
    // method does not rename them. tilt is given a setter, touchCount only a getter.
    r.object<Input>("Input")
        .operationWith<bool, std::string>("pressKeyForOneFrame", [](Input& in, S k) { return in.pressKeyForOneFrame(k); })
        .operationWith<bool, std::string>("keyWentDown", [](Input& in, S k) { return in.keyWentDown(k); })
        .operationWith<bool, std::string>("keyHeld", [](Input& in, S k) { return in.keyHeld(k); })
        .operationWith<bool, std::string>("keyWentUp", [](Input& in, S k) { return in.keyWentUp(k); })
        .operationWith<bool>("backPressed", [](Input& in) { return in.backPressed(); })
        .operationWith<float, std::string>("axis", [](Input& in, S a) { return in.axis(a); })
        .operationWith<float, std::string>("axisRaw", [](Input& in, S a) { return in.axisRaw(a); })
        .computed<glm::vec3>("tilt", [](const Input& in) { return in.tilt(); },
                             [](Input& in, glm::vec3 v) { in.setTilt(v); })
        .computed<int>("touchCount", [](const Input& in) { return in.touchCount(); });
}

}  // namespace furrow
