#pragma once

#include "layout/Geometry.h"

namespace partsong {

// A desktop window has no status bar above its content.
inline constexpr double kDesktopStatusBarHeight = 0.0;

// Fixed lengths of the composition, in points, whatever the screen's size.
inline constexpr double kTextAreaGap = 18;         // between the entry area and the note row
inline constexpr double kModeButtonOverlap = 2;    // each outer mode button reaches under the middle one
inline constexpr double kTextContainerInset = 10;  // on all four sides of both text areas
inline constexpr double kStackSpacing = 20;        // the tempo row and the phrase stack
inline constexpr double kBorderWidth = 2;          // save and share buttons, the phrase list

// Which corners a corner radius rounds, as layer corner flags.
enum CornerMask : unsigned {
    kTopLeftCorner = 0x1,
    kTopRightCorner = 0x2,
    kBottomLeftCorner = 0x4,
    kBottomRightCorner = 0x8,
    kLeftCorners = kTopLeftCorner | kBottomLeftCorner,     // 0x5
    kRightCorners = kTopRightCorner | kBottomRightCorner,  // 0xA
    kAllCorners = kLeftCorners | kRightCorners,
};

struct FontSizes {
    double text = 0;         // both text areas, "MADETommySoft"
    double timeLabel = 0;    // the tempo value, "MADETommySoft"
    double buttonTitle = 0;  // all five buttons, "MADETommySoft-Bold"
    double spacer = 0;       // the tempo row's two spacers, "MADETommySoft-Bold"
};

// Point sizes of the symbol images.
struct SymbolSizes {
    double button = 0;     // the five button titles, and the save button's faces
    double tempoIcon = 0;  // "music.quarternote.3" and "timer"
    double noteGlyph = 0;  // each "music.note" of the note row
};

struct CornerRadii {
    double noteRow = 0;     // textView2
    double modeButton = 0;  // play and type; the microphone button stays square
    double edgeButton = 0;  // save and share
    double phraseList = 0;  // scrollView
};

// Hard shadows of the three mode buttons (radius 0, opacity 1): each falls
// away from the middle of the panel.
inline constexpr Point kPlayShadowOffset{-5, 5};
inline constexpr Point kTypeShadowOffset{5, 5};
inline constexpr Point kSpeakShadowOffset{0, 5};

// Every frame of the one screen, computed once at load and never again.
// Frames are final: each view is sized at the origin (or at the origin its
// step gives) and then its centre is moved, so these are the frames after
// the move, in the coordinates of the view each one is added to.
struct ScreenGeometry {
    double width = 0;            // W, the root view's width
    double height = 0;           // H, the root view's height
    double statusBarHeight = 0;  // s, the top inset

    double textAreaHeight = 0;  // h = (0.5H - s) * 0.5, each text area
    double noteRowBottom = 0;   // m, the maximum y of the placed note row
    double bandHeight = 0;      // a = 0.7H - m, between the note row and the control panel

    Rect textView;      // the entry area
    Rect textView2;     // the note row, kTextAreaGap below the entry area
    Rect controlPanel;  // the pink backdrop, the lowest 30 % of the screen
    Rect playButton;
    Rect typeButton;
    Rect speakButton;
    Rect tempoRow;   // stackView; it places its arranged views itself
    Rect timeLabel;  // its centre x later follows the slider's thumb

    // The tempo row's arranged views start at these sizes; the row decides
    // where they end up. The icons' widths are also held by a constraint.
    Size timeIconSize;  // timeIcon2 and timeIcon
    double timeIconWidthConstraint = 0;
    Size timeSliderSize;

    Rect saveButton;   // its left edge lies 0.005W beyond the screen
    Rect shareButton;  // its right edge likewise
    Rect scrollView;   // the phrase list, exactly over both text areas and the gap
    Rect stackView2;   // the phrase stack, in the list's coordinates

    FontSizes fonts;
    SymbolSizes symbols;
    CornerRadii radii;
};

// The composition of the screen for a root view of `width` x `height` under
// a status bar `statusBarHeight` tall.
ScreenGeometry screenGeometry(double width, double height, double statusBarHeight);

}  // namespace partsong
