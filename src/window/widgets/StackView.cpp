/*
 * Wraps a zero-margin, zero-spacing QBoxLayout so that views join in insertion order along the
 * chosen axis, while a parallel list remembers them. A vertical stack gets one trailing stretch,
 * and later views are inserted just before it, so the stretch keeps them packed at the start.
 */
#include "window/widgets/StackView.h"

#include <algorithm>

namespace partsong {

StackView::StackView(QWidget* parent) : QWidget(parent), layout_(new QBoxLayout(QBoxLayout::LeftToRight, this)) {
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
}

void StackView::setAxis(Axis axis) {
    layout_->setDirection(axis == Axis::Horizontal ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    // The stretch is added at most once; it stays in the layout even if the axis later turns back
    // to horizontal.
    if (axis == Axis::Vertical && !packed_) {
        layout_->addStretch(1);
        packed_ = true;
    }
}

void StackView::addArrangedSubview(QWidget* view) {
    // Direction and alignment are read when each view is added, so set the axis and alignment
    // before adding views.
    const bool horizontal = layout_->direction() == QBoxLayout::LeftToRight;
    const Qt::Alignment across = alignment_ == Alignment::Leading ? (horizontal ? Qt::AlignTop : Qt::AlignLeft)
                                                                  : (horizontal ? Qt::AlignVCenter : Qt::AlignHCenter);
    // While packed, the stretch is the layout's last item, so count() - 1 puts the view just
    // before it; otherwise the view is appended.
    layout_->insertWidget(packed_ ? layout_->count() - 1 : layout_->count(), view, 0, across);
    arranged_.push_back(view);
}

void StackView::removeArrangedSubview(QWidget* view) {
    layout_->removeWidget(view);
    arranged_.erase(std::remove(arranged_.begin(), arranged_.end(), view), arranged_.end());
    view->hide();
    view->deleteLater();
}

}  // namespace partsong
