// The controller's phrase-list and sharing operations. The list itself and
// the share sheet come with saved phrases; until then each action gives its
// button's release feedback only.

#include "controls/Button.h"
#include "screen/ViewController.h"

namespace partsong {

void ViewController::saveButtonAction(Button* sender) { releaseSpring(sender); }

void ViewController::deleteButton(CustomButton* sender) { releaseSpring(sender); }

void ViewController::scrollViewDidScroll() {}

}  // namespace partsong
