#pragma once

#include <QBoxLayout>
#include <QWidget>
#include <vector>

namespace partsong {

// A row or column that lays out its arranged subviews in order with a fixed
// spacing, centring them across its axis.
class StackView : public QWidget {
    Q_OBJECT
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };
    // Where views sit across the axis.
    enum class Alignment { Centre, Leading };

    explicit StackView(QWidget* parent = nullptr);

    // A vertical stack packs its views at the top: room left over, as after
    // a removal, stays below the last one.
    void setAxis(Axis axis);
    void setAlignment(Alignment alignment) { alignment_ = alignment; }
    void setSpacing(int spacing) { layout_->setSpacing(spacing); }
    void addArrangedSubview(QWidget* view);
    // Takes a view out of the arrangement, hides it and deletes it once
    // control returns to the event loop (it may be the sender of the event
    // being handled).
    void removeArrangedSubview(QWidget* view);
    const std::vector<QWidget*>& arrangedSubviews() const { return arranged_; }

private:
    QBoxLayout* layout_;
    std::vector<QWidget*> arranged_;
    Alignment alignment_ = Alignment::Centre;
    bool packed_ = false;  // a trailing stretch keeps the views together
};

}  // namespace partsong
