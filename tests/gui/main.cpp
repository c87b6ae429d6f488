#include <gtest/gtest.h>

#include <QApplication>

#include "platform/Fonts.h"

// The widgets need an application object; the tests run on the offscreen
// platform unless one is chosen.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    partsong::registerFontSubstitutes();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
