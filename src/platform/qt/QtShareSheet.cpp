/*
 * Shows the share sheet and carries out what the user picks in it. QtShareSheet::present builds a
 * SharePopup, places it beside the anchor inside the window's visible area, and keeps a guarded
 * pointer so the next present closes the old sheet. Each enabled popup button closes the sheet and
 * then calls QtShareActivities::perform, while the drag button starts a QDrag itself and closes
 * the sheet afterwards. Popups hold a reference to the adapter's activities_, which is why the
 * destructor deletes any open popup.
 */
#include "platform/qt/QtShareSheet.h"

#include <QApplication>
#include <QDrag>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QToolTip>
#include <QVBoxLayout>

#include "layout/Popover.h"
#include "phrases/ShareItem.h"
#include "platform/qt/Fonts.h"

namespace partsong {
namespace {

// Room between the sheet and the button it belongs to.
constexpr double kSheetGap = 8;
// The preview line is elided to 40 pixels less than this, 200 pixels.
constexpr int kSheetWidth = 240;
constexpr double kSheetFontSize = 15;

// The explicit size is needed because a string_view need not end in a null character.
QString qString(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

// The activity button for dragging: pressed and pulled, it drags the text
// onto whatever application the mouse is released over.
class DragHandle final : public QPushButton {
public:
    DragHandle(std::string text, QWidget* parent) : QPushButton(parent), text_(std::move(text)) {
        connect(this, &QPushButton::clicked, this, [this] {
            // A click alone cannot say where the text should go.
            QToolTip::showText(mapToGlobal(rect().center()),
                               tr("Hold the button and drag it onto another application."), this);
        });
    }

protected:
    void mousePressEvent(QMouseEvent* event) override {
        // Only a left press sets the point that the drag distance is measured from.
        if (event->button() == Qt::LeftButton) pressedAt_ = event->position().toPoint();
        QPushButton::mousePressEvent(event);
    }

    void mouseMoveEvent(QMouseEvent* event) override {
        // For example, with a drag distance of 10, a press at (5,5) and a move to (12,9) give 7+4
        // = 11, so the drag starts.
        const bool pulled =
            (event->buttons() & Qt::LeftButton) &&
            (event->position().toPoint() - pressedAt_).manhattanLength() >= QApplication::startDragDistance();
        if (!pulled) {
            QPushButton::mouseMoveEvent(event);
            return;
        }
        // Without this the button would still look pressed while the drag runs.
        setDown(false);
        // The sheet is taken before exec(), which returns only when the drag ends; closing it
        // deletes it along with this handle, so nothing follows the close.
        QWidget* sheet = window();
        auto* drag = new QDrag(this);
        drag->setMimeData(QtShareActivities::dragData(text_));
        drag->exec(Qt::CopyAction);
        // Dropped or not, the hand-over is over.
        sheet->close();
    }

private:
    std::string text_;
    QPoint pressedAt_;
};

// toAlignedRect rounds outward to the smallest integer rectangle that covers the fractional one.
QRect qRect(const Rect& r) { return QRectF(r.x, r.y, r.width, r.height).toAlignedRect(); }

Rect rect(const QRect& r) { return {double(r.x()), double(r.y()), double(r.width()), double(r.height())}; }

}  // namespace

SharePopup::SharePopup(const ShareItem& item, QtShareActivities& activities, QWidget* window)
    : QFrame(window, Qt::Popup), text_(item.text), offered_(offeredActivities(item.excludedActivityTypes)) {
    setObjectName(QStringLiteral("shareSheet"));
    setAccessibleName(tr("Share"));
    setAttribute(Qt::WA_DeleteOnClose);
    setStyleSheet(
        QStringLiteral("QFrame#shareSheet { background: white; border: 2px solid black; }"
                       "QPushButton { text-align: left; padding: 6px 10px; border: none; }"
                       "QPushButton:hover, QPushButton:focus { background: rgba(255, 45, 85, 30); }"
                       "QPushButton:disabled { color: gray; }"));
    setFixedWidth(kSheetWidth);
    setFont(appFont(QString::fromLatin1(kRegularFontName), kSheetFontSize));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 8, 6, 8);
    layout->setSpacing(0);

    // What is being shared, on one line: the buttons below say what to do with it.
    auto* preview = new QLabel(this);
    preview->setObjectName(QStringLiteral("sharedText"));
    preview->setFont(appFont(QString::fromLatin1(kBoldFontName), kSheetFontSize));
    preview->setContentsMargins(10, 0, 10, 6);
    // Newlines become spaces so that the label stays on one line; the tooltip holds the full text.
    const QString oneLine = qString(text_).replace(QLatin1Char('\n'), QLatin1Char(' '));
    preview->setText(preview->fontMetrics().elidedText(oneLine.isEmpty() ? tr("(no text)") : oneLine, Qt::ElideRight,
                                                       kSheetWidth - 40));
    preview->setToolTip(qString(text_));
    layout->addWidget(preview);

    for (const ActivityType type : offered_) add(type, activities);
    adjustSize();
}

void SharePopup::add(ActivityType type, QtShareActivities& activities) {
    const ActivityInfo& info = activityInfo(type);
    // Only the drag activity gets a DragHandle; it needs the mouse moves, not a click.
    QPushButton* button = type == ActivityType::dragToApplication ? new DragHandle(text_, this) : new QPushButton(this);
    button->setText(qString(info.title));
    button->setObjectName(QStringLiteral("activity.") + qString(info.name));
    button->setAccessibleName(qString(info.title));
    button->setFont(font());
    button->setFlat(true);
    button->setCursor(type == ActivityType::dragToApplication ? Qt::OpenHandCursor : Qt::PointingHandCursor);
    // An unavailable activity stays listed but disabled and gets no handler. An available drag
    // button also gets no perform call, since its own click only shows a hint.
    if (!info.availableOnDesktop) {
        button->setEnabled(false);
        button->setToolTip(tr("Not available on this desktop"));
    } else if (type != ActivityType::dragToApplication) {
        // The text is copied into the lambda, so perform does not depend on the popup that close()
        // marks for deletion.
        connect(button, &QPushButton::clicked, this, [this, type, &activities, text = text_] {
            // The sheet goes first, as the activity may open a window of its own.
            close();
            activities.perform(type, text);
        });
    }
    layout()->addWidget(button);
}

QtShareSheet::QtShareSheet(QWidget* window) : window_(window), activities_(window) {}

QtShareSheet::~QtShareSheet() {
    // The sheet's buttons call on activities_, which go with this object.
    delete open_.data();
}

void QtShareSheet::present(const ShareItem& item, const Rect& anchor) {
    if (!window_) return;
    // The old sheet deletes itself on close, and open_ is then set to the new one.
    if (open_) open_->close();
    auto* popup = new SharePopup(item, activities_, window_);

    const QPoint origin = window_->mapToGlobal(QPoint(0, 0));
    const QRect windowArea(origin, window_->size());
    // The bounds are the window's area in global coordinates, cut to the screen's available area.
    // When the window lies wholly off screen the whole window area is used instead.
    QRect bounds = windowArea;
    if (const QScreen* screen = window_->screen()) {
        const QRect onScreen = windowArea.intersected(screen->availableGeometry());
        if (!onScreen.isEmpty()) bounds = onScreen;
    }
    // The anchor is in window coordinates. For example, x 30 in a window at global x 100 becomes
    // 130.
    const Rect globalAnchor{anchor.x + origin.x(), anchor.y + origin.y(), anchor.width, anchor.height};
    // The popup was sized by adjustSize() in its constructor, so this is its final size.
    const Size size{double(popup->width()), double(popup->height())};
    popup->move(qRect(popoverFrame(globalAnchor, size, rect(bounds), kSheetGap)).topLeft());
    popup->show();
    open_ = popup;
}

}  // namespace partsong
