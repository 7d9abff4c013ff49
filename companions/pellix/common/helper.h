// How Pellix.so and its helper programs talk.
//
// A helper starts as `helper SOURCE [OPTION...]` in a scratch folder of its own, and leaves a PDF
// there as kResultName; it may leave none when the source needs no change. It writes lines to its
// channel, each beginning with a LineKind, and is ended when it stays silent for too long.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/process.h"

namespace ravelo::pellix {

constexpr char kResultName[] = "result.pdf";

enum LineKind : char { kProgressLine = '>', kReasonLine = '!' };

// The rest is the helper's side. `work` gets the arguments after the program's name, of which there
// must be `argument_count`, and fails by throwing; the exception's text is the reason.
int HelperMain(int argc, char** argv, int argument_count,
               const std::function<void(const std::vector<std::string>&)>& work);

void ReportProgress(std::string_view text);

[[noreturn]] void ThrowLastError();

// Runs a program to its end in as much address space as a helper has, and throws when it cannot be
// started.
ProcessResult Run(Command command);

}  // namespace ravelo::pellix
