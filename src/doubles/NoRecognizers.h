#pragma once

#include <memory>
#include <string>

#include "ports/SpeechRecognizer.h"

namespace partsong {

// The recognisers of a window without speech recognition: there is none for
// any language.
class NoRecognizers final : public SpeechRecognizerFactory {
public:
    std::shared_ptr<SpeechRecognizer> recognizerForLocale(const std::string&) override { return nullptr; }
    std::shared_ptr<SpeechRecognizer> recognizerForDefaultLanguage() override { return nullptr; }
};

}  // namespace partsong
