// What the real window's heavier moments cost on the offscreen platform: a
// keystroke (the rescan of the whole entry area and the note row's redraw)
// and opening the phrase list over many saved sentences.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QScrollArea>

#include <QTest>
#include <memory>
#include <string>
#include "window/widgets/BorderedScrollArea.h"

#include "HeadlessWindow.h"
#include "window/widgets/Button.h"
#include "window/widgets/NoteRowView.h"

namespace {

using namespace partsong;

QString proseOfWords(int words) {
    const QString sentence = QStringLiteral(
        "The committee met on Tuesday to discuss the new budget, and most members agreed that it was far too "
        "optimistic. ");
    QString text;
    for (int count = 0; count < words; count += 20) text += sentence;
    return text;
}

// Typing one character at the end of a long text: the edit, the scan of
// all of it, and the note row's redraw, painted.
void keystrokeInLongText(benchmark::State& state) {
    HeadlessWindow window;
    window.controller->textView->setText(proseOfWords(static_cast<int>(state.range(0))));
    window.controller->textView->becomeFirstResponder();
    window.controller->textView->moveCursor(QTextCursor::End);
    bool add = true;
    for (auto _ : state) {
        QTest::keyClick(window.controller->textView, add ? Qt::Key_A : Qt::Key_Backspace);
        window.controller->textView2->viewport()->repaint();
        add = !add;
    }
    state.counters["notes"] = static_cast<double>(window.controller->melody.size());
}
BENCHMARK(keystrokeInLongText)->Arg(2000)->Unit(benchmark::kMillisecond);

// What marking the sounding note costs the main thread at each note of a
// melody: the note row's and the entry area's marks moved on, and the paint
// of what they changed, through the whole melody of a long text, the note
// row scrolling to follow the mark line by line.
void soundingNoteThroughLongMelody(benchmark::State& state) {
    HeadlessWindow window;
    ViewController& controller = *window.controller;
    controller.textView->setText(proseOfWords(static_cast<int>(state.range(0))));
    controller.scanFrom("keyboard");
    QCoreApplication::processEvents();
    const auto sounding = controller.followPlaying();
    std::size_t note = 0;
    for (auto _ : state) {
        sounding(note);
        QCoreApplication::processEvents();
        note = (note + 1) % controller.melody.size();
    }
    state.counters["notes"] = static_cast<double>(controller.melody.size());
}
BENCHMARK(soundingNoteThroughLongMelody)
    ->Arg(2000)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// Opening the phrase list: the rows built from nothing, the previous
// opening's rows deleted, and everything the event loop then does (polish,
// layout, paint) until the list is on screen.
void openPhraseList(benchmark::State& state) {
    HeadlessWindow window;
    ViewController& controller = *window.controller;
    for (int k = 0; k < state.range(0); ++k)
        controller.savedPhrases.push_back("Saved sentence number " + std::to_string(k) + " sings along.");
    for (auto _ : state) {
        controller.saveButtonAction(controller.saveButton);  // opens
        QCoreApplication::processEvents();
        controller.scrollView->viewport()->repaint();
        state.PauseTiming();
        controller.saveButtonAction(controller.saveButton);  // closes
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["rows"] = static_cast<double>(controller.buttons.size());
}
BENCHMARK(openPhraseList)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
