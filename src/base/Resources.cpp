#include "base/Resources.h"

#include <filesystem>
#include <system_error>

namespace partsong {

const std::string& resourceDir() {
    static const std::string dir = [] {
        namespace fs = std::filesystem;
        std::error_code error;
        const fs::path exe = fs::read_symlink("/proc/self/exe", error);
        const fs::path installed = error ? fs::path() : exe.parent_path().parent_path() / "share" / "partsong";
#ifdef PARTSONG_RESOURCE_DIR
        if (installed.empty() || !fs::is_directory(installed, error)) return std::string(PARTSONG_RESOURCE_DIR);
#endif
        // Without a fallback a missing folder shows in the path that fails to open.
        return installed.string();
    }();
    return dir;
}

std::string resourcePath(const std::string& relative) { return resourceDir() + "/" + relative; }

}  // namespace partsong
