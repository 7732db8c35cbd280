#include "app/ScriptConsole.h"

#include "app/console/ConsoleState.h"

#include "engine/base/TextFile.h"
#include "engine/log/Log.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>

namespace furrow {

using console::Impl;

namespace {

int messageHandler(lua_State* L) {
    const char* message = lua_tostring(L, 1);
    if (!message) {
        if (luaL_callmeta(L, 1, "__tostring") && lua_type(L, -1) == LUA_TSTRING) message = lua_tostring(L, -1);
        else message = lua_pushfstring(L, "(error object is a %s value)", luaL_typename(L, 1));
    }
    luaL_traceback(L, L, message, 1);
    return 1;
}

// Every allocation of the script's state, held to its memory cap. Inside an engine call the cap
// is lifted: a failed allocation there would unwind through C++ frames, and what an engine call
// allocates is bounded by the engine.
void* allocate(void* ud, void* block, std::size_t oldSize, std::size_t newSize) {
    Impl& c = *static_cast<Impl*>(ud);
    const std::size_t held = block ? oldSize : 0;
    if (newSize == 0) {
        std::free(block);
        c.memoryUsed -= held;
        return nullptr;
    }
    if (newSize > held && c.limits.memoryBytes != 0 && c.engineCalls == 0 &&
        c.memoryUsed - held + newSize > c.limits.memoryBytes)
        return nullptr;
    void* grown = std::realloc(block, newSize);
    if (grown) c.memoryUsed = c.memoryUsed - held + newSize;
    return grown;
}

int panic(lua_State* L) {
    const char* message = lua_tostring(L, -1);
    std::fprintf(stderr, "furrow: the script console failed outside a script: %s\n", message ? message : "?");
    return 0;  // Lua aborts
}

// Lua's warnings, such as an error inside a __gc finalizer, go to the log.
void warn(void* ud, const char* piece, int more) {
    Impl& c = *static_cast<Impl*>(ud);
    if (c.warning.empty() && !more && piece[0] == '@') return;  // a control message
    c.warning += piece;
    if (more) return;
    log::warn("script: {}", c.warning);
    c.warning.clear();
}

// load() reads text only: a precompiled chunk can be made to read and write any memory.
constexpr const char* textOnlyLoad = R"(
local load, select = load, select
_G.load = function(chunk, name, _, ...)
  if select('#', ...) > 0 then return load(chunk, name, 't', ...) end
  return load(chunk, name, 't')
end
string.dump = nil
)";

}  // namespace


void Impl::open() {
    L = lua_newstate(allocate, this);
    if (!L) throw std::runtime_error("cannot create the Lua state (out of memory)");
    lua_atpanic(L, panic);
    lua_setwarnf(L, warn, this);
    *static_cast<Impl**>(lua_getextraspace(L)) = this;

    // Only libraries without access to files, processes or the environment.
    static const luaL_Reg libraries[] = {{LUA_GNAME, luaopen_base},       {LUA_TABLIBNAME, luaopen_table},
                                         {LUA_STRLIBNAME, luaopen_string}, {LUA_MATHLIBNAME, luaopen_math},
                                         {LUA_UTF8LIBNAME, luaopen_utf8}};
    for (const luaL_Reg& lib : libraries) {
        luaL_requiref(L, lib.name, lib.func, 1);
        lua_pop(L, 1);
    }
    for (const char* unsafe : {"dofile", "loadfile"}) {
        lua_pushnil(L);
        lua_setglobal(L, unsafe);
    }

    console::openGlobals(L);
    console::openHandleMethods(L);
    console::openLibraries(L);
    if (luaL_loadbufferx(L, textOnlyLoad, std::strlen(textOnlyLoad), "=console", "t") != LUA_OK ||
        lua_pcall(L, 0, 0, 0) != LUA_OK)
        throw std::runtime_error("cannot set up the script console: " + std::string(lua_tostring(L, -1)));
    lua_sethook(L, console::countHook, LUA_MASKCOUNT, console::hookStep);
}

bool Impl::run(int loadStatus, std::string* error) {
    if (loadStatus == LUA_OK) {
        lua_pushcfunction(L, messageHandler);
        lua_insert(L, -2);
        const int handler = lua_gettop(L) - 1;
        loadStatus = lua_pcall(L, 0, 0, handler);
        lua_remove(L, handler);
        if (loadStatus == LUA_OK) return true;
    }
    // The message: a load error (syntax, missing file) or the handler's message and traceback.
    if (error && loadStatus == LUA_ERRMEM) {
        *error = fmt::format("the script used more than its {} MB of memory; raise the cap with --script-memory",
                             limits.memoryBytes >> 20);
    } else if (error) {
        const char* text = lua_tostring(L, -1);
        *error = text ? text : "the script failed with an error that is not text";
    }
    lua_pop(L, 1);
    return false;
}

ScriptConsole::ScriptConsole(Runtime& runtime, ScriptLimits limits)
    : impl_(std::make_unique<ScriptConsoleState>(runtime, limits)) {
    impl_->open();
}

ScriptConsole::~ScriptConsole() = default;

bool ScriptConsole::runFile(const std::filesystem::path& file, std::string* error) {
    // Scripts find the files beside them (scenes of their own) through script_dir.
    std::error_code ec;
    const std::string dir = std::filesystem::absolute(file, ec).parent_path().string();
    lua_pushlstring(impl_->L, dir.data(), dir.size());
    lua_setglobal(impl_->L, "script_dir");
    std::string text, why;
    if (!readTextFile(file, text, why)) {
        if (error) *error = file.string() + ": " + why;
        return false;
    }
    // A first line starting with '#' (a shebang) is skipped, as Lua's own loader does.
    if (text.starts_with('#')) text.replace(0, text.find('\n') == std::string::npos ? text.size() : text.find('\n'), "--");
    const std::string name = "@" + file.string();
    return impl_->run(luaL_loadbufferx(impl_->L, text.data(), text.size(), name.c_str(), "t"), error);
}

bool ScriptConsole::runString(std::string_view code, std::string_view chunkName, std::string* error) {
    const std::string name = "=" + std::string(chunkName);
    return impl_->run(luaL_loadbufferx(impl_->L, code.data(), code.size(), name.c_str(), "t"), error);
}

}  // namespace furrow
