// libFuzzer target: any bytes as the settings file. Checks that what the
// reader accepts, written back, reads back the same:
// parse(write(parse(x))) == parse(x).

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/qt/JsonSettingsFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const auto parsed = partsong::parseSettingsJson(bytes);
    if (!parsed) return 0;
    const auto again = partsong::parseSettingsJson(partsong::settingsJson(*parsed));
    if (!again || *again != *parsed) std::abort();
    return 0;
}
