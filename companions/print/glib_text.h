#pragma once

#include <glib.h>

#include <memory>

namespace ravelo::office {

struct GlibFree {
  void operator()(char* text) const { g_free(text); }
};

// Owns a text that GLib made.
using GlibText = std::unique_ptr<char, GlibFree>;

}  // namespace ravelo::office
