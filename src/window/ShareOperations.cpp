// The controller's sharing operations: the share button hands the sentence
// to the share sheet.

#include <QPointer>
#include <optional>
#include <string>

#include "phrases/ShareItem.h"
#include "ports/RunLoop.h"
#include "ports/ShareSheet.h"
#include "window/ViewController.h"
#include "window/widgets/Button.h"

namespace partsong {

void ViewController::shareButtonAction(Button* sender) {
    releaseSpring(sender);
    // The sheet comes on a later turn of the loop, once this press has been
    // handled, and only if the controller is still there.
    services_.runLoop->runAfter(0, [self = QPointer<ViewController>(this)] {
        if (self) self->presentShareSheet();
    });
}

void ViewController::presentShareSheet() {
    const std::optional<std::string> entryText =
        textView ? std::optional<std::string>(textView->text().toStdString()) : std::nullopt;
    const ShareItem item = sentenceShareItem(entryText);
    if (!services_.shareSheet) return;
    const QRectF anchor = shareButton->frame();
    services_.shareSheet->present(item, {anchor.x(), anchor.y(), anchor.width(), anchor.height()});
}

}  // namespace partsong
