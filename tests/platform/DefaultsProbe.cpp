// Prints what a fresh process reads from a defaults file, one line a key:
// "KEY absent", "KEY bool true", "KEY integer 5", "KEY double 5.0",
// "KEY string TEXT" or "KEY strings A|B".
// Usage: qt_defaults_probe FILE KEY...
#include <QCoreApplication>
#include <QStringList>

#include <cstdio>
#include <string>
#include <variant>

#include "platform/Console.h"
#include "platform/SettingsDefaults.h"

namespace {

std::string describe(const partsong::DefaultsValue& value) {
    struct Describe {
        std::string operator()(std::monostate) const { return "absent"; }
        std::string operator()(bool flag) const { return "bool " + partsong::swiftDescription(flag); }
        std::string operator()(std::int64_t integer) const { return "integer " + std::to_string(integer); }
        std::string operator()(double number) const { return "double " + partsong::swiftDescription(number); }
        std::string operator()(const std::string& text) const { return "string " + text; }
        std::string operator()(const std::vector<std::string>& list) const {
            std::string out = "strings ";
            for (std::size_t i = 0; i < list.size(); ++i) out += (i ? "|" : "") + list[i];
            return out;
        }
    };
    return std::visit(Describe{}, value);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 2) {
        std::fputs("usage: qt_defaults_probe FILE KEY...\n", stderr);
        return 2;
    }
    partsong::NullConsole console;
    const auto defaults = partsong::openDefaults(arguments[1], console);
    for (qsizetype i = 2; i < arguments.size(); ++i) {
        const std::string key = arguments[i].toStdString();
        std::printf("%s %s\n", key.c_str(), describe(defaults->valueForKey(key)).c_str());
    }
    return 0;
}
