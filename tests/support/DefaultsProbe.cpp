// A second process for the tests of the defaults file: what another
// process finds in it, and writers that run beside the test's own.
//
// qt_defaults_probe FILE KEY...
//   Prints what a fresh process reads, one line a key: "KEY absent",
//   "KEY bool true", "KEY integer 5", "KEY double 5.0", "KEY string TEXT",
//   "KEY strings A|B", or "KEY json TEXT" for a value the store has no type
//   for, as its JSON text.
//
// qt_defaults_probe --save-loop FILE [COUNT]
//   Resumes the save loop (support/SaveLoop.h) from the list stored in FILE,
//   printing "resumed G", then stores each next generation with
//   storeSavedPhrases, printing "saved G" once it is on disk; stops after
//   COUNT saves, or runs until it is killed.
//
// qt_defaults_probe --window FILE NAME STEPS
//   Saves and deletes phrases as a window named NAME would
//   (support/SaveLoop.h), each change against the stored list. After each
//   step it prints "step K: NAME's phrases are A|B" when the store does not
//   hold exactly that window's phrases so far; "done" at the end.
#include <QCoreApplication>
#include <QFile>
#include <QStringList>

#include <cstdio>
#include <string>
#include <variant>

#include "base/LineText.h"
#include "doubles/NullConsole.h"
#include "launch/Launch.h"
#include "phrases/PhraseList.h"
#include "platform/qt/JsonSettingsFormat.h"
#include "platform/qt/SettingsDefaults.h"
#include "support/SaveLoop.h"

namespace {

std::string describe(const partsong::DefaultsValue& value) {
    struct Describe {
        std::string operator()(std::monostate) const { return "absent"; }
        std::string operator()(bool flag) const { return "bool " + partsong::lineText(flag); }
        std::string operator()(std::int64_t integer) const { return "integer " + std::to_string(integer); }
        std::string operator()(double number) const { return "double " + partsong::lineText(number); }
        std::string operator()(const std::string& text) const { return "string " + text; }
        std::string operator()(const std::vector<std::string>& list) const {
            std::string out = "strings ";
            for (std::size_t i = 0; i < list.size(); ++i) out += (i ? "|" : "") + list[i];
            return out;
        }
    };
    return std::visit(Describe{}, value);
}

// Console lines go out between the loop's own lines, where the parent sees them.
class FlushingConsole final : public partsong::Console {
public:
    void print(std::string_view line) override {
        std::printf("%.*s\n", static_cast<int>(line.size()), line.data());
        std::fflush(stdout);
    }
};

int readKeys(const QString& file, const QStringList& keys) {
    partsong::NullConsole console;
    const auto defaults = partsong::openDefaults(file, console);
    for (const QString& name : keys) {
        const std::string key = name.toStdString();
        std::string description = describe(defaults->valueForKey(key));
        if (description == "absent" && defaults->hasObjectForKey(key)) {
            // Only the file itself holds the text of an untyped value.
            QFile stored(file);
            stored.open(QIODevice::ReadOnly);
            const partsong::SettingsMap values =
                partsong::parseSettingsJson(stored.readAll()).value_or(partsong::SettingsMap{});
            description = "json " + values.value(name).value<partsong::RawJson>().text.toStdString();
        }
        std::printf("%s %s\n", key.c_str(), description.c_str());
    }
    return 0;
}

int saveLoop(const QString& file, long long count) {
    FlushingConsole console;
    const auto defaults = partsong::openDefaults(file, console);
    std::vector<std::string> phrases =
        defaults->stringArrayForKey(partsong::kSavedPhrasesKey).value_or(std::vector<std::string>{});
    const auto resumed = partsong::test::saveLoopGeneration(phrases);
    if (!resumed) {
        std::puts("resumed none");
        return 3;
    }
    std::printf("resumed %lld\n", static_cast<long long>(*resumed));
    std::fflush(stdout);
    for (std::int64_t generation = *resumed + 1; count < 0 || generation <= *resumed + count; ++generation) {
        partsong::test::saveLoopStep(phrases, generation);
        partsong::storeSavedPhrases(*defaults, phrases, console);
        std::printf("saved %lld\n", static_cast<long long>(generation));
        std::fflush(stdout);
    }
    return 0;
}

std::string joined(const std::vector<std::string>& phrases) {
    std::string out;
    for (std::size_t i = 0; i < phrases.size(); ++i) out += (i ? "|" : "") + phrases[i];
    return out;
}

int window(const QString& file, const std::string& name, long long steps) {
    FlushingConsole console;
    const auto defaults = partsong::openDefaults(file, console);
    for (long long step = 1; step <= steps; ++step) {
        const partsong::test::WindowStep next = partsong::test::windowStep(name, step);
        partsong::StoredPhrases stored = partsong::saveStoredPhrase(*defaults, next.save, console);
        if (next.remove) stored = partsong::removeStoredPhrase(*defaults, *next.remove, console);
        const auto own = partsong::test::phrasesOfWindow(stored.phrases, name);
        if (own != partsong::test::windowPhrases(name, step))
            std::printf("step %lld: %s's phrases are %s\n", step, name.c_str(), joined(own).c_str());
    }
    std::puts("done");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() >= 3 && arguments[1] == u"--save-loop")
        return saveLoop(arguments[2], arguments.size() > 3 ? arguments[3].toLongLong() : -1);
    if (arguments.size() == 5 && arguments[1] == u"--window")
        return window(arguments[2], arguments[3].toStdString(), arguments[4].toLongLong());
    if (arguments.size() >= 2 && !arguments[1].startsWith(u"--")) return readKeys(arguments[1], arguments.mid(2));
    std::fputs(
        "usage: qt_defaults_probe FILE KEY...\n       qt_defaults_probe --save-loop FILE [COUNT]\n"
        "       qt_defaults_probe --window FILE NAME STEPS\n",
        stderr);
    return 2;
}
