#include "app/ScriptConsole.h"

#include "app/console/ConsoleState.h"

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

}  // namespace


void Impl::open() {
    L = luaL_newstate();
    if (!L) throw std::runtime_error("cannot create the Lua state (out of memory)");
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
    if (error) {
        const char* text = lua_tostring(L, -1);
        *error = text ? text : "the script failed with an error that is not text";
    }
    lua_pop(L, 1);
    return false;
}

ScriptConsole::ScriptConsole(Runtime& runtime) : impl_(std::make_unique<ScriptConsoleState>(runtime)) { impl_->open(); }

ScriptConsole::~ScriptConsole() = default;

bool ScriptConsole::runFile(const std::filesystem::path& file, std::string* error) {
    // Scripts find the files beside them (scenes of their own) through script_dir.
    std::error_code ec;
    const std::string dir = std::filesystem::absolute(file, ec).parent_path().string();
    lua_pushlstring(impl_->L, dir.data(), dir.size());
    lua_setglobal(impl_->L, "script_dir");
    return impl_->run(luaL_loadfilex(impl_->L, file.c_str(), "t"), error);
}

bool ScriptConsole::runString(std::string_view code, std::string_view chunkName, std::string* error) {
    const std::string name = "=" + std::string(chunkName);
    return impl_->run(luaL_loadbufferx(impl_->L, code.data(), code.size(), name.c_str(), "t"), error);
}

}  // namespace furrow
