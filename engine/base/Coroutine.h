#pragma once
// C++20 coroutines under one name, `furrow::coro`: the standard header where the library has it,
// the older <experimental/coroutine> of libc++ 13 (the WebAssembly toolchain's) otherwise.
#include <version>  // names the standard library in use
#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
#include <experimental/coroutine>
namespace furrow::coro {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace furrow::coro
#else
#include <coroutine>
namespace furrow::coro {
using std::coroutine_handle;
using std::noop_coroutine;
using std::suspend_always;
using std::suspend_never;
}  // namespace furrow::coro
#endif
