#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <algorithm>
#include <memory>
#include <string>

#include "doubles/MemoryDefaults.h"
#include "doubles/VirtualRunLoop.h"
#include "language/TaggerModel.h"
#include "platform/qt/QtNotices.h"
#include "ports/Haptics.h"
#include "support/RecordingConsole.h"
#include "support/RecordingReviewRequester.h"
#include "window/ViewController.h"

namespace partsong::test {

// What the window shows of `widget` and around it, as painted into the
// window (not `widget` drawn afresh on its own, which hides leftovers).
inline QImage shownAround(QWidget* widget) {
    QTest::qWait(50);  // the paints that are due
    QWidget* window = widget->window();
    const QRect area = QRect(widget->mapTo(window, QPoint(0, 0)), widget->size()).adjusted(-8, -8, 8, 8);
    return window->screen()->grabWindow(window->winId(), area.x(), area.y(), area.width(), area.height()).toImage();
}

// The colour of the opaque pixels in the middle of a note glyph.
inline QColor glyphColor(const QImage& image) {
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = argb.height() / 4; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x)
            if (qAlpha(argb.pixel(x, y)) == 255) return QColor(argb.pixel(x, y));
    return {};
}

class CountingHaptics final : public Haptics {
public:
    void selectionChanged() override { ++ticks; }
    int ticks = 0;
};

// A loaded, shown controller on the phone's default screen, with doubles for
// everything but the widgets and the tagger.
class WindowFixture : public ::testing::Test {
protected:
    void SetUp() override { open(std::make_shared<MemoryDefaults>()); }

    void open(std::shared_ptr<Defaults> store, bool foregroundActive = true) {
        controller.reset();
        ControllerServices services;
        services.defaults = std::move(store);
        services.console = &console;
        services.runLoop = &runLoop;
        services.haptics = &haptics;
        services.reviewRequester = &reviews;
        services.audio = audio;
        services.noSoundOutput = noSoundOutput;
        services.speechRecognizers = speechRecognizers;
        services.audioEngine = audioEngine;
        services.model = sharedTaggerModel();
        services.connectedScenes = [foregroundActive] { return std::vector<SceneInfo>{{foregroundActive, true, 1}}; };
        controller = std::make_unique<ViewController>(services);
        notices = std::make_unique<QtNotices>(controller.get());
        controller->setNotices(notices.get());
        controller->setFixedSize(390, 844);
        controller->viewDidLoad();
        controller->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(controller.get()));
    }

    // The texts of the notices open over the window.
    std::vector<std::string> noticeTexts() const {
        std::vector<std::string> texts;
        for (const QMessageBox* box : controller->findChildren<QMessageBox*>(QStringLiteral("notice")))
            if (box->isVisible()) texts.push_back(box->text().toStdString());
        return texts;
    }

    int count(const std::string& line) const {
        return static_cast<int>(std::count(console.lines.begin(), console.lines.end(), line));
    }

    RecordingConsole console;
    VirtualRunLoop runLoop;
    CountingHaptics haptics;
    RecordingReviewRequester reviews;
    GSAudio* audio = nullptr;                              // none: the controller plays nothing
    std::string noSoundOutput;                             // the sound output is there
    SpeechRecognizerFactory* speechRecognizers = nullptr;  // none: no recogniser
    std::shared_ptr<AudioEngine> audioEngine;              // none: no microphone
    std::unique_ptr<ViewController> controller;
    std::unique_ptr<QtNotices> notices;
};

}  // namespace partsong::test
