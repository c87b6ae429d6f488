/*
 * Lays out buttons in one row by passing their stored preferred sizes, the row's width and the
 * spacing to fillProportionally, then applying the frames it returns. sizes_ is kept parallel to
 * buttons_. Each entry is seeded from its button's frame when the button is added, and constrain
 * can override it. Each change updates the size hint and arranges the row again.
 */
#include "window/widgets/PhraseRow.h"

#include <QResizeEvent>

#include <algorithm>
#include <cmath>

#include "phrases/PhraseRowLayout.h"
#include "window/widgets/Button.h"

namespace partsong {
namespace {

std::vector<Size> preferredSizes(const std::vector<QSizeF>& sizes) {
    std::vector<Size> preferred;
    preferred.reserve(sizes.size());
    for (const QSizeF& size : sizes) preferred.push_back({size.width(), size.height()});
    return preferred;
}

}  // namespace

PhraseRow::PhraseRow(QWidget* parent) : QWidget(parent) { setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed); }

void PhraseRow::setSpacing(double spacing) {
    spacing_ = spacing;
    arrange();
}

void PhraseRow::addArrangedSubview(Button* button) {
    button->setParent(this);
    buttons_.push_back(button);
    sizes_.push_back(button->frame().size());
    updateGeometry();
    arrange();
}

void PhraseRow::constrain(Button* button, double width, std::optional<double> height) {
    const auto found = std::find(buttons_.begin(), buttons_.end(), button);
    if (found == buttons_.end()) return;
    // The width is always replaced, and the height only when one is given. A button that is not in
    // the row is ignored.
    QSizeF& size = sizes_[static_cast<std::size_t>(found - buttons_.begin())];
    size.setWidth(width);
    if (height) size.setHeight(*height);
    updateGeometry();
    arrange();
}

QSize PhraseRow::sizeHint() const {
    const std::vector<Size> preferred = preferredSizes(sizes_);
    // Spacing counts the gaps between buttons. Taking the max with 1 keeps an empty row at zero
    // gaps instead of letting the unsigned subtraction wrap. Three 50-wide buttons with spacing 8
    // give a width of 166.
    double width = spacing_ * static_cast<double>(std::max<std::size_t>(preferred.size(), 1) - 1);
    for (const Size& size : preferred) width += size.width;
    return {static_cast<int>(std::lround(width)), static_cast<int>(std::lround(rowHeight(preferred)))};
}

void PhraseRow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    arrange();
}

void PhraseRow::arrange() {
    const std::vector<Rect> frames = fillProportionally(preferredSizes(sizes_), width(), spacing_);
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        const Rect& f = frames[i];
        buttons_[i]->setFrame(QRectF(f.x, f.y, f.width, f.height));
    }
}

}  // namespace partsong
