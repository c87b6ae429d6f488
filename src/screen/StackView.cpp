/*
 * Wraps a margin-free QBoxLayout as a row or column, keeping its own list of arranged views beside
 * the layout's. Each view is aligned across the axis that is current when it is added, so a later
 * setAxis does not realign it.
 */
#include "screen/StackView.h"

#include <algorithm>

namespace partsong {

StackView::StackView(QWidget* parent) : QWidget(parent), layout_(new QBoxLayout(QBoxLayout::LeftToRight, this)) {
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
}

void StackView::setAxis(Axis axis) {
    layout_->setDirection(axis == Axis::Horizontal ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
}

void StackView::addArrangedSubview(QWidget* view) {
    const bool horizontal = layout_->direction() == QBoxLayout::LeftToRight;
    layout_->addWidget(view, 0, horizontal ? Qt::AlignVCenter : Qt::AlignHCenter);
    arranged_.push_back(view);
}

void StackView::removeArrangedSubview(QWidget* view) {
    layout_->removeWidget(view);
    arranged_.erase(std::remove(arranged_.begin(), arranged_.end(), view), arranged_.end());
    // Deletion waits for the event loop, so the caller may still touch the view in the current
    // event.
    view->deleteLater();
}

}  // namespace partsong
