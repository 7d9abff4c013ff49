// Opening and closing PDF files, with the dialogue about their passwords.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "ravelo/host/core.h"

namespace ravelo {

// A narrow password, or none when the user gives up.
using Password = std::optional<std::string>;

enum class OpenResult { kUntouched, kHandlerRefused, kNoValidPassword };

struct PdfOpenParams {
  // When it is not empty, this password is the only one that is tried.
  const char* password = nullptr;
  // Asked again and again until a password is accepted or none comes. Either may be null.
  Password (*GetPassword)(void* context) = nullptr;
  void (*OnPasswordFailed)(void* context) = nullptr;
  OpenResult result = OpenResult::kUntouched;
  // Whether a document with restrictions needs its owner password.
  bool ownerRights = true;
  void* context = nullptr;
};

// Never fails, and takes null.
void ClosePdfDocument(PDDoc document);

struct PdfCloser {
  void operator()(PDDoc document) const { ClosePdfDocument(document); }
};
using PdfDocument = std::unique_ptr<PDDocRec, PdfCloser>;

// Null, with the last error set, when the file does not open. Damage is repaired where it can be.
PdfDocument OpenPdfDocument(const std::u16string& path, PdfOpenParams& params);

PdfDocument OpenPdfWithPasswordProcs(const std::u16string& path,
                                     Password (*get_password)(void*) = nullptr,
                                     void (*on_password_failed)(void*) = nullptr,
                                     void* context = nullptr);

}  // namespace ravelo
