#pragma once
// The Lua script console: scripts drive the headless engine frame by frame, find components and
// objects, read and write their registered fields, call their operations and check what happens.
// Scripts see these globals (besides Lua's base, table, string, math and utf8 libraries and
// os.clock):
//
//   load_scene(name_or_index)     load at once and run one frame
//   frames(n), seconds(s)         run n frames / s seconds of real time (1/60 s per frame)
//   run_until(fn, max_seconds)    run frames until fn() is true; an error after max_seconds
//   find(type [, i]), find_all(type)   components on objects active in the hierarchy, scene order
//   find_any(type [, i])          like find, over every object of the loaded scenes, active or not
//   object(path)                  an object by path from a root, inactive ones included
//   game()                        the game state, or nil
//   alive(handle)                 false once what the handle points at is gone
//   check(condition, message)
//   task_kind(name)               {field=, tag=, speed=}: what a kind of task is (field work, the
//                                 tag of the objects its tool works, the speed to beat)
//   prefs.get_int/get_float/get_string(k [, default]), prefs.has/set_int/set_float/set_string/
//     delete/delete_all/save
//   time.scale (read and write), time.game, time.real, time.frame, time.delta
//   log.lines(), log.clear()
//   input.key_down(name), input.click(component), input.drive{throttle=, brake=, steer=}
//   audio.volume (read and write)
//   clock.now()                   the date and time the game sees, "YYYY-MM-DD HH:MM:SS" (UTC)
//   clock.advance(seconds)        moves that clock (negative moves it back)
//   script_dir                    the directory of the script file (runFile only)
//
// Scripts load text only (no precompiled chunks; string.dump is gone). A script runs within
// limits: a count of Lua instructions, each frame it runs counting as ScriptLimits::frameCost of
// them, and a cap on its memory; past either it ends with a message saying which. The engine
// functions above cannot be called from a __gc finalizer or while another of them is running.
//
// Handles to components, objects and the game state read fields as `h.field`, write them as
// `h.field = v` and call operations as `h:Operation(args)`. `component.object` is the object;
// `object:get(type)` its component. Handles are weak: using one whose target is gone raises
// "the object is gone".
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace furrow {

class Runtime;
struct ScriptConsoleState;

struct ScriptLimits {
    static constexpr std::uint64_t frameCost = 10'000;
    std::uint64_t instructions = 10'000'000'000;  // 0: no limit
    std::size_t memoryBytes = std::size_t{1} << 30;  // 0: no limit
};

class ScriptConsole {
public:
    explicit ScriptConsole(Runtime& runtime, ScriptLimits limits = {});
    ~ScriptConsole();
    ScriptConsole(const ScriptConsole&) = delete;
    ScriptConsole& operator=(const ScriptConsole&) = delete;

    // Runs a script file to its end. False when it raised an error; `error` then holds
    // "FILE:LINE: message" followed by a traceback.
    bool runFile(const std::filesystem::path& file, std::string* error = nullptr);
    // Runs a piece of code; messages name it `chunkName` ("name:LINE: message").
    bool runString(std::string_view code, std::string_view chunkName, std::string* error = nullptr);

private:
    std::unique_ptr<ScriptConsoleState> impl_;
};

}  // namespace furrow
