/*
 * Stores a view's alpha in a dynamic property and maps it onto Qt: zero hides the view, one
 * removes any graphics effect, and values in between reuse or create an opacity effect parented to
 * the view.
 */
#include "window/widgets/View.h"

#include <QGraphicsOpacityEffect>

namespace partsong {

void setAlpha(QWidget* view, double alpha) {
    view->setProperty("partsongAlpha", alpha);
    if (alpha <= 0.0) {
        view->hide();
        return;
    }
    if (alpha >= 1.0) {
        view->setGraphicsEffect(nullptr);
    } else {
        auto* effect = qobject_cast<QGraphicsOpacityEffect*>(view->graphicsEffect());
        if (!effect) {
            effect = new QGraphicsOpacityEffect(view);
            view->setGraphicsEffect(effect);
        }
        effect->setOpacity(alpha);
    }
    view->show();
}

double alphaOf(const QWidget* view) {
    const QVariant alpha = view->property("partsongAlpha");
    if (alpha.isValid()) return alpha.toDouble();
    // A view never given an alpha counts as 1 when it would show under its parent, and 0
    // otherwise.
    return view->isVisibleTo(view->parentWidget()) ? 1.0 : 0.0;
}

}  // namespace partsong
