// Pellix's own settings, which are kept in the registry.
#pragma once

#include <string>

#include "platform/waiting.h"

namespace ravelo::pellix {

// How long a program may work on a small source.
Duration BaseTimeLimit();

// Tesseract's name for the language of text recognition.
std::string RecognitionLanguage();

// Lets the user choose it among those installed.
void ChooseRecognitionLanguage(void* owner_window);

}  // namespace ravelo::pellix
