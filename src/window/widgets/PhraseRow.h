#pragma once

#include <QWidget>

#include <optional>
#include <vector>

namespace partsong {

class Button;

// One row of the phrase list: its buttons side by side, filling the row's
// width in proportion to the widths they are constrained to, centred
// vertically. Buttons place themselves by frame (they draw outside it), so
// the row sets their frames rather than leaving them to a layout.
class PhraseRow final : public QWidget {
    Q_OBJECT
public:
    explicit PhraseRow(QWidget* parent = nullptr);

    void setSpacing(double spacing);
    // Adds `button` as the row's last view, at the size its frame has now.
    void addArrangedSubview(Button* button);
    // Holds the button at `width` and, when given, `height`, in place of the
    // size it had when added.
    void constrain(Button* button, double width, std::optional<double> height = std::nullopt);
    const std::vector<Button*>& arrangedSubviews() const { return buttons_; }

    // As tall as the tallest button; as wide as the buttons ask.
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void arrange();

    double spacing_ = 0;
    std::vector<Button*> buttons_;
    std::vector<QSizeF> sizes_;
};

}  // namespace partsong
