#include "layout/ScreenGeometry.h"

namespace partsong {

ScreenGeometry screenGeometry(double W, double H, double s) {
    ScreenGeometry g;
    g.width = W;
    g.height = H;
    g.statusBarHeight = s;

    const double h = (0.5 * H - s) * 0.5;
    g.textAreaHeight = h;

    // The text areas are created with their frame and then only centred
    // across; their tops stay where the frame put them.
    g.textView = Rect{0, s, 0.9 * W, h}.withCentreX(0.5 * W);
    // 20 less 2 rather than 18: the two sums can differ in the last place,
    // and m is read back from this frame.
    g.textView2 = Rect{0, s + h + 20 - 2, 0.9 * W, h}.withCentreX(0.5 * W);

    const double m = g.textView2.maxY();
    const double a = 0.7 * H - m;
    g.noteRowBottom = m;
    g.bandHeight = a;

    g.controlPanel = Rect::sized({W, 0.3 * H}).withCentre({0.5 * W, 0.85 * H});

    const Size modeButton{0.3 * W, 0.15 * H};
    g.playButton = Rect::sized(modeButton).withCentre({0.8 * W - kModeButtonOverlap, 0.875 * H});
    g.typeButton = Rect::sized(modeButton).withCentre({0.2 * W + kModeButtonOverlap, 0.875 * H});
    g.speakButton = Rect::sized(modeButton).withCentre({0.5 * W, 0.875 * H});

    g.tempoRow = Rect::sized({0.9 * W, 0.05 * H}).withCentre({0.5 * W, 0.75 * H});
    g.timeLabel = Rect::sized({0.15 * W, 0.05 * H}).withCentre({0.5 * W, 0.725 * H});
    g.timeIconSize = {0.1 * W, 0.05 * H};
    g.timeIconWidthConstraint = 0.1 * W;
    g.timeSliderSize = {0.7 * W, 0.05 * H};

    // Both edge buttons sit in the band between the note row and the panel,
    // their centres so near the edges that a sliver of each is off screen.
    const Rect edgeButton{0, m + 0.15 * a, 0.2 * W, 0.7 * a};
    g.saveButton = edgeButton.withCentreX(0.095 * W);
    g.shareButton = edgeButton.withCentreX(0.905 * W);

    g.scrollView = Rect{0, s, 0.9 * W, 0.5 * H - s + kTextAreaGap}.withCentreX(0.5 * W);
    g.stackView2 = Rect{0, 0, 0.9 * W, H}.withCentreX(0.5 * W);

    g.fonts = {.text = 0.03125 * H, .timeLabel = 0.0225 * H, .buttonTitle = 0.03125 * H, .spacer = 0.01 * H};
    g.symbols = {.button = 0.045 * H, .tempoIcon = 0.0225 * H, .noteGlyph = H * 0.03125};
    g.radii = {.noteRow = 0.03125 * H, .modeButton = 0.03125 * H, .edgeButton = 0.0225 * H, .phraseList = 0.0225 * H};
    return g;
}

}  // namespace partsong
