/* What every header of the interface needs. They are all valid C11 and C++.
 *
 * Wide text is zero-terminated UTF-16, narrow text UTF-8. A call that fails leaves its reason in
 * the thread's last error (ravelo/errors.h). */
#pragma once

#include <assert.h>
#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>
#include <uchar.h>

#ifdef __cplusplus
#define RAVELO_API extern "C" __attribute__((visibility("default")))
#else
#define RAVELO_API extern
#endif

/* The size of a path field, terminator included. A longer path is refused, never cut. */
enum { kMaxPath = 260 };
