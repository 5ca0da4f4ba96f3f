#pragma once

// Tests whose size buys statistical power or breadth of random play run
// smaller in the sanitized build: there the code they reach matters, and every
// step costs several times as much.
#ifdef DAK_SANITIZED_BUILD
inline constexpr bool kSanitizedBuild = true;
#else
inline constexpr bool kSanitizedBuild = false;
#endif
