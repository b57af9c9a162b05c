// The one place that includes <windows.h>, with the macros that keep it from
// clashing with our names (min, max) and from pulling in unused parts.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
