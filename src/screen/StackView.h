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

    explicit StackView(QWidget* parent = nullptr);

    void setAxis(Axis axis);
    void setSpacing(int spacing) { layout_->setSpacing(spacing); }
    void addArrangedSubview(QWidget* view);
    // Takes a view out of the arrangement and deletes it.
    void removeArrangedSubview(QWidget* view);
    const std::vector<QWidget*>& arrangedSubviews() const { return arranged_; }

private:
    QBoxLayout* layout_;
    std::vector<QWidget*> arranged_;
};

}  // namespace partsong
