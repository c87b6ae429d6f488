#pragma once

#include <QColor>
#include <QScrollArea>

namespace partsong {

// A scroll area drawn as a layer is: a background, rounded corners and a
// border lying inside its edge, with the content inset by the border.
// Painted by hand rather than by a style sheet, which would restyle every
// widget inside it, a cost that grows with each row a long list adds.
class BorderedScrollArea final : public QScrollArea {
    Q_OBJECT
public:
    explicit BorderedScrollArea(QWidget* parent = nullptr);

    void setBackgroundColor(const QColor& color);
    void setBorder(qreal width, const QColor& color);
    void setCornerRadius(qreal radius);

protected:
    bool event(QEvent* event) override;

private:
    QColor background_ = Qt::white;
    QColor borderColor_ = Qt::transparent;
    qreal borderWidth_ = 0;
    qreal cornerRadius_ = 0;
};

}  // namespace partsong
