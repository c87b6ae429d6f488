// The controller's dictation operations. Speech recognition comes with
// dictation; until then the microphone button gives its release feedback only.

#include "controls/Button.h"
#include "screen/ViewController.h"

namespace partsong {

void ViewController::startStopRecording(Button* sender) { releaseSpring(sender); }

bool ViewController::recordSpeechAndReturnError() { return false; }

void ViewController::stopRecording() {}

void ViewController::cancelRecording(Button* sender) { releaseSpring(sender); }

}  // namespace partsong
