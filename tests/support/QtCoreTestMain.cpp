#include <gtest/gtest.h>

#include <QCoreApplication>

// The recogniser posts its results to the main thread's event loop.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
