#pragma once
// std::coroutine_handle, std::coroutine_traits and the two suspend types on every toolchain the game
// is built with: <coroutine> where the C++ library has it; else (emscripten 3.1's libc++) the same
// machinery from <experimental/coroutine>, named into std so that routines are written once.
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
