/*
 * Builds the controller's screen and starts it up. The constructor makes every child view and
 * hides it, then calls makeDictation. viewDidLoad takes the launch facts, calls composeScreen,
 * adds the keyboard, note, export and palette actions, orders the context menu, and schedules a
 * review check. composeScreen lays out the entry area, the note row, the control panel, the mode
 * buttons, the tempo row, save and share, and the phrase list, all from one ScreenGeometry, and
 * uses configureButton for the shared button styling. composeScreen must run before the action
 * setup, because it replaces textView and textView2, and makeNoteActions connects to the new
 * textView2.
 */
#include "window/ViewController.h"

#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>

#include <initializer_list>
#include <optional>

#include "controls/Tempo.h"
#include "input/Dictation.h"
#include "launch/Launch.h"
#include "window/widgets/Button.h"
#include "window/widgets/CustomSlider.h"
#include "window/widgets/NoteRowView.h"

#include "layout/ScreenGeometry.h"
#include "platform/qt/Fonts.h"
#include "platform/qt/Symbols.h"
#include "ports/ReviewRequester.h"
#include "ports/RunLoop.h"
#include "ports/SpeechRecognizer.h"
#include "window/widgets/BorderedScrollArea.h"
#include "window/widgets/StackView.h"
#include "window/widgets/View.h"

namespace partsong {
namespace {

// Copies the fields one by one, in the same order: x, y, width, height.
QRectF qRect(const Rect& r) { return {r.x, r.y, r.width, r.height}; }

// Turns on fill only when the colour has some alpha, so a fully transparent colour leaves the
// widget unfilled and its parent shows through.
void setBackground(QWidget* view, const QColor& color) {
    QPalette p = view->palette();
    p.setColor(QPalette::Window, color);
    view->setPalette(p);
    view->setAutoFillBackground(color.alpha() > 0);
}

// Sets both the WindowText and Text roles, so plain labels and text-entry widgets both take the
// colour.
void setTextColor(QWidget* view, const QColor& color) {
    QPalette p = view->palette();
    p.setColor(QPalette::WindowText, color);
    p.setColor(QPalette::Text, color);
    view->setPalette(p);
}

// A label holding a single space: its width comes from the bold font at fontSize, and it lets
// mouse events pass through to what lies beneath.
QLabel* makeSpacer(QWidget* parent, double fontSize) {
    auto* spacer = new QLabel(QStringLiteral(" "), parent);
    spacer->setFont(appFont(QStringLiteral("MADETommySoft-Bold"), fontSize));
    setTextColor(spacer, Qt::white);
    spacer->setAttribute(Qt::WA_TransparentForMouseEvents);
    return spacer;
}

}  // namespace

// How one button of the screen looks.
struct ButtonStyle {
    // Left at its default only when a style gives no frame; every style in composeScreen sets one.
    Rect frame{};
    QString symbol{};
    // The save and share styles leave this unset, so only the three mode buttons get a shadow.
    std::optional<QPointF> shadowOffset{};  // a hard black shadow, when set
    double cornerRadius = 0;
    bool border = false;
    // The microphone style leaves the default, so it keeps all corners; play and type round only
    // one side each.
    unsigned roundedCorners = kAllCorners;
    // Only the microphone style sets this to true.
    bool growsWithinFrame = false;
    QString accessibilityLabel{};
    // Connected to touchUpInside; touchDown and touchDragExit always go to buttonDown and
    // buttonExit.
    void (ViewController::*action)(Button*) = nullptr;
};

// The constructor runs before any geometry is known, so views get a parent here and a frame only
// in composeScreen.
ViewController::ViewController(ControllerServices services, QWidget* parent)
    : QWidget(parent), defaults(services.defaults), services_(std::move(services)) {
    // Every view starts as a fresh, unconfigured object; the screen's
    // composition configures them when the view loads.
    stackView = new StackView(this);
    stackView2 = new StackView(this);
    scrollView = new BorderedScrollArea(this);
    textView = new TextView(this);
    textView2 = new NoteRowView(this);
    playButton = new Button(this);
    typeButton = new Button(this);
    speakButton = new Button(this);
    timeSlider = new CustomSlider(this);
    timeLabel = new QLabel(this);
    timeIcon = new QLabel(this);
    timeIcon2 = new QLabel(this);
    saveButton = new Button(this);
    shareButton = new Button(this);
    // Hides every direct child made above, so none shows until composeScreen configures it and
    // shows it.
    for (QWidget* view : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) view->hide();
    makeDictation();
}

ViewController::~ViewController() = default;

void ViewController::viewDidLoad() {
    // Reads the stored launch facts; savedPhrases seeds the phrase list before the save button
    // first rebuilds its rows.
    const LaunchFacts facts = recordLaunch(*defaults, *services_.console);
    hasUsedAppBefore = facts.hasUsedAppBefore;
    appOpenCount = facts.appOpenCount;
    savedPhrases = facts.savedPhrases;
    printStatusBarHeight(services_.statusBarHeight, *services_.console);
    composeScreen();
    makeKeyboardAccess();
    makeNoteActions();
    makeExportActions();
    makePaletteActions();
    // Runs last, after the note, export and palette setup have each added their actions.
    orderContextMenu();
    // The delayed check holds on to the controller only while it exists.
    services_.runLoop->runAfter(1.0, [self = QPointer<ViewController>(this)] {
        if (self) self->askForReview();
    });
}

void ViewController::askForReview() {
    // With no connectedScenes callable set, the check gets an empty scene list.
    const std::vector<SceneInfo> scenes =
        services_.connectedScenes ? services_.connectedScenes() : std::vector<SceneInfo>{};
    partsong::askForReview(appOpenCount, scenes, *services_.console, *services_.reviewRequester);
}

void ViewController::configureButton(Button* button, const ButtonStyle& style) {
    const double H = rootHeight();
    // The shadow is hard black at full opacity and offset by the style's point.
    if (style.shadowOffset) button->setShadow(*style.shadowOffset, Qt::black, 1.0);
    button->setFrame(qRect(style.frame));
    button->setBackgroundColor(Qt::white);
    button->setCornerRadius(style.cornerRadius);
    // A two-pixel black border, which only the save and share styles ask for.
    if (style.border) button->setBorder(2, Qt::black);
    button->setFont(appFont(QStringLiteral("MADETommySoft-Bold"), H * 0.03125));
    // Sizes scale with root height: with H = 800, the title font is 25 and the symbol is 36.
    button->setTitleImage(symbolImage(style.symbol, H * 0.045, Qt::black, devicePixelRatioF()));
    button->setTitleColor(Qt::black);
    // All buttons share the press-down and drag-exit handlers; only the release action differs per
    // style.
    connect(button, &Button::touchDown, this, &ViewController::buttonDown);
    connect(button, &Button::touchUpInside, this, style.action);
    connect(button, &Button::touchDragExit, this, &ViewController::buttonExit);
    button->setAccessibilityLabel(style.accessibilityLabel);
    button->setMaskedCorners(style.roundedCorners);
    button->setGrowsWithinFrame(style.growsWithinFrame);
    button->show();
    // Raised so the button sits above the panel backdrop, which is created earlier in
    // composeScreen.
    button->raise();
}

void ViewController::composeScreen() {
    const double W = rootWidth(), H = rootHeight(), s = services_.statusBarHeight;
    const ScreenGeometry g = screenGeometry(W, H, s);
    const QString regular = QStringLiteral("MADETommySoft");
    const QString bold = QStringLiteral("MADETommySoft-Bold");

    // 1. The entry area replaces the view made at construction.
    delete textView;
    // The old entry area was one of the views the constructor hid; the new one is configured from
    // scratch here.
    textView = new TextView(this);
    setFrame(textView, qRect(g.textView));
    textView->setTextContainerInset(kTextContainerInset);
    textView->setTextColor(Qt::black);
    textView->setBackgroundColor(Qt::white);
    textView->setFont(appFont(regular, g.fonts.text));
    // With the controller as delegate, edits, the start and end of editing, and the return key all
    // reach the text handlers, which scan again.
    textView->setDelegate(this);
    textView->setAccessibleName(QStringLiteral("Sentence"));
    textView->setFocusPolicy(Qt::StrongFocus);
    setAlpha(textView, 1.0);

    // 2. The note row, likewise.
    delete textView2;
    // Replaced before makeNoteActions runs, so the tooltip provider and the hover connection
    // attach to this view and not to the deleted one.
    textView2 = new NoteRowView(this);
    setFrame(textView2, qRect(g.textView2));
    textView2->setTextContainerInset(kTextContainerInset);
    textView2->setCornerRadius(g.radii.noteRow);
    textView2->setTextAlignment(Qt::AlignHCenter);
    textView2->setBackgroundColor(toQColor(colors::systemPink, 0.05));
    textView2->setFont(appFont(regular, g.fonts.text));
    textView2->setAccessibleName(QStringLiteral("Melody"));
    textView2->show();

    // 3. The control panel's backdrop.
    auto* panel = new QLabel(this);
    // No member keeps the panel; the root owns it as its parent.
    setFrame(panel, qRect(g.controlPanel));
    setBackground(panel, toQColor(colors::systemPink));
    panel->setAlignment(Qt::AlignCenter);
    panel->setFont(appFont(bold, g.fonts.buttonTitle));
    panel->show();

    // 4.-6. The mode buttons.
    configureButton(playButton, {.frame = g.playButton,
                                 .symbol = QStringLiteral("play.fill"),
                                 .shadowOffset = QPointF(kPlayShadowOffset.x, kPlayShadowOffset.y),
                                 .cornerRadius = g.radii.modeButton,
                                 .roundedCorners = kRightCorners,
                                 .accessibilityLabel = QStringLiteral("Play"),
                                 .action = &ViewController::playFromButton});
    // The type button rounds its left corners and play rounds its right, so the square microphone
    // between them completes the shape.
    configureButton(typeButton, {.frame = g.typeButton,
                                 .symbol = QStringLiteral("text.cursor"),
                                 .shadowOffset = QPointF(kTypeShadowOffset.x, kTypeShadowOffset.y),
                                 .cornerRadius = g.radii.modeButton,
                                 .roundedCorners = kLeftCorners,
                                 .accessibilityLabel = QStringLiteral("Type"),
                                 .action = &ViewController::typeFromButton});
    // The square microphone sits flush between the two rounded halves.
    configureButton(speakButton, {.frame = g.speakButton,
                                  .symbol = QStringLiteral("mic.fill"),
                                  .shadowOffset = QPointF(kSpeakShadowOffset.x, kSpeakShadowOffset.y),
                                  .growsWithinFrame = true,
                                  .accessibilityLabel = QStringLiteral("Microphone"),
                                  .action = &ViewController::startStopRecording});

    // 7. The tempo row and its first spacer.
    setFrame(stackView, qRect(g.tempoRow));
    // The row runs spacer, quarter-note icon, slider, timer icon, spacer, in the order the
    // subviews are added below.
    stackView->setAxis(StackView::Axis::Horizontal);
    stackView->setSpacing(static_cast<int>(kStackSpacing));
    stackView->show();
    stackView->raise();
    stackView->addArrangedSubview(makeSpacer(stackView, g.fonts.spacer));

    // 8. The tempo value.
    setFrame(timeLabel, qRect(g.timeLabel));
    setTextColor(timeLabel, Qt::black);
    timeLabel->setAlignment(Qt::AlignCenter);
    timeLabel->setFont(appFont(regular, g.fonts.timeLabel));
    // Shows the tempo held in time before the slider is set.
    timeLabel->setText(QString::fromStdString(tempoText(time)));
    timeLabel->show();
    timeLabel->raise();

    // 9.-12. Icons, slider and the second spacer.
    const auto icon = [&](QLabel* label, const QString& symbol) {
        // Moves the constructor-made label from the root into the tempo stack.
        label->setParent(stackView);
        label->setPixmap(QPixmap::fromImage(symbolImage(symbol, g.symbols.tempoIcon, Qt::black, devicePixelRatioF())));
        label->setAlignment(Qt::AlignCenter);
        // Both icons get the same fixed box, so the slider's share of the row is the only part
        // that changes.
        label->setFixedWidth(qRound(g.timeIconWidthConstraint));
        label->setFixedHeight(qRound(g.timeIconSize.height));
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        stackView->addArrangedSubview(label);
        label->show();
    };
    icon(timeIcon2, QStringLiteral("music.quarternote.3"));
    timeSlider->setParent(stackView);
    timeSlider->resize(qRound(g.timeSliderSize.width), qRound(g.timeSliderSize.height));
    timeSlider->setMinimumHeight(qRound(g.timeSliderSize.height));
    // Expanding width lets the slider take whatever the fixed-width icons and spacers leave of the
    // row.
    timeSlider->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The range is 0.01 to 0.25, and the start value of 0.13 set below lies inside it.
    timeSlider->setMinimumValue(0.01f);
    timeSlider->setMaximumValue(0.25f);
    timeSlider->setMaximumTrackTintColor(QColor(0, 0, 0, 64));
    timeSlider->setMinimumTrackTintColor(QColor(0, 0, 0, 64));
    timeSlider->setThumbTintColor(Qt::black);
    // Connected before the start value is set, so that setting can reach sliderValueDidChange.
    connect(timeSlider, &CustomSlider::valueChanged, this, &ViewController::sliderValueDidChange);
    timeSlider->setContinuous(true);
    timeSlider->setAccessibleName(QStringLiteral("Tempo"));
    stackView->addArrangedSubview(timeSlider);
    timeSlider->show();
    icon(timeIcon, QStringLiteral("timer"));
    stackView->addArrangedSubview(makeSpacer(stackView, g.fonts.spacer));

    // 13.-14. Save and share.
    configureButton(saveButton, {.frame = g.saveButton,
                                 .symbol = QStringLiteral("square.and.arrow.down.fill"),
                                 .cornerRadius = g.radii.edgeButton,
                                 .border = true,
                                 .roundedCorners = kRightCorners,
                                 .accessibilityLabel = QStringLiteral("Save"),
                                 .action = &ViewController::saveButtonAction});
    configureButton(shareButton, {.frame = g.shareButton,
                                  .symbol = QStringLiteral("square.and.arrow.up.fill"),
                                  .cornerRadius = g.radii.edgeButton,
                                  .border = true,
                                  .roundedCorners = kLeftCorners,
                                  .accessibilityLabel = QStringLiteral("Share"),
                                  .action = &ViewController::shareButtonAction});

    // 15. The slider starts at the default tempo.
    timeSlider->setValue(0.13f, true);

    // 16.-17. The phrase list and its stack, invisible until opened.
    setFrame(scrollView, qRect(g.scrollView));
    // With both bars off, the list shows no scroll bars.
    scrollView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollView->setBackgroundColor(Qt::white);
    scrollView->setBorder(kBorderWidth, QColor(0, 0, 0, 8));
    scrollView->setCornerRadius(g.radii.phraseList);
    // A click on a row picks or deletes; it never takes the keyboard from
    // the entry area (a scroll area takes focus on click by default).
    scrollView->setFocusPolicy(Qt::NoFocus);
    // The phrase list and both text areas scroll only vertically.
    for (QAbstractScrollArea* scrolling :
         std::initializer_list<QAbstractScrollArea*>{scrollView, textView, textView2}) {
        // Each scroll area passes itself, so scrollViewDidScroll resets that area's sideways
        // offset to 0 whenever either bar moves.
        const auto didScroll = [this, scrolling] { scrollViewDidScroll(scrolling); };
        connect(scrolling->verticalScrollBar(), &QScrollBar::valueChanged, this, didScroll);
        connect(scrolling->horizontalScrollBar(), &QScrollBar::valueChanged, this, didScroll);
    }
    // Reparented into the scroll area, then handed over by setWidget as its scrolled content.
    stackView2->setParent(scrollView);
    setFrame(stackView2, qRect(g.stackView2));
    stackView2->setAlignment(StackView::Alignment::Leading);
    stackView2->setAxis(StackView::Axis::Vertical);
    stackView2->setSpacing(static_cast<int>(kStackSpacing));
    setBackground(stackView2, toQColor(colors::systemPink, 0.05));
    scrollView->setWidget(stackView2);
    // The stack keeps the size it is given; rebuildPhraseRows resizes it to the root width and the
    // laid-out height, and that becomes the scrollable content.
    scrollView->setWidgetResizable(false);
    // Raised above the controls, so when it is opened the list covers them.
    scrollView->raise();
    // Starts at alpha 0; saveButtonAction opens the list only when the alpha is not exactly 1.0,
    // and closes it otherwise.
    setAlpha(scrollView, 0.0);

    // 18.-19. Taps on the background reach mousePressEvent; the root is white.
    setBackground(this, Qt::white);
}

}  // namespace partsong
