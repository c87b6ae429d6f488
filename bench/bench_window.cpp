// What a keystroke costs in the real window: the rescan of the whole entry
// area and the redraw of the note row, on the offscreen platform.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTest>
#include <memory>

#include "HeadlessWindow.h"
#include "melody/NoteRowView.h"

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

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
