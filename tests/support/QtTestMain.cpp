#include <QApplication>

#include <gtest/gtest.h>

// One application object for every test of the Qt adapters and widgets,
// without a display unless the caller asks for one.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
