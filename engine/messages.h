#pragma once

namespace ravelo {

// A job's status messages, by their ids in the language module.
enum class Message {
  kConverting = 45,        // Source.
  kPrintingPage = 46,      // Source, page number.
  kConverted = 47,         // Source.
  kConversionFailed = 48,  // Source.
  kCombining = 49,
  kCombiningFile = 50,  // File.
  kCombined = 51,
  kLayering = 52,
  kLayeringFile = 53,  // File.
  kLayered = 54,
  kLayeringFailed = 55,
  kFinishing = 56,        // Destination.
  kFinished = 57,         // Destination.
  kFinishingFailed = 58,  // Destination.
  kPasswordRefused = 59,  // Document.
  kCancelling = 60,
  kCancelled = 61,
  kJobDone = 62,
  kCombiningFailed = 63,
  kPackaging = 125,
  kPackaged = 127,
  kPackagingFailed = 128,
  kJobFailed = 142,
  // Steps whose failure leaves the result as it was, and does not fail it.
  kGrayLeftOut = 200,        // Source.
  kMrcLeftOut = 201,         // Source.
  kWatermarkLeftOut = 202,   // Destination.
  kCharactersLeftOut = 203,  // Destination, the characters that no installed font can draw.
  // The same for a whole job, said once.
  kWatermarkUnavailable = 204,     // Title of the set.
  kDocumentInfoUnavailable = 205,  // Title of the set.
  kGrayUnavailable = 206,          // Title of the set.
  kMrcUnavailable = 207,           // Title of the set.
  kSecurityUnavailable = 208,      // Title of the set.
  kTaggingUnavailable = 209,       // Title of the set.
  // Again a step of one result.
  kWebViewLeftOut = 210,    // Destination.
  kPasswordsGivenUp = 211,  // Document, the number of passwords that were tried.
};

}  // namespace ravelo
