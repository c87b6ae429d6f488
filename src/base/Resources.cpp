#include "base/Resources.h"

#include <filesystem>
#include <system_error>

namespace partsong {

const std::string& resourceDir() {
    static const std::string dir = [] {
        namespace fs = std::filesystem;
        std::error_code error;
        const fs::path exe = fs::read_symlink("/proc/self/exe", error);
        if (!error) {
            const fs::path installed = exe.parent_path().parent_path() / "share" / "partsong";
            if (fs::is_directory(installed, error)) return installed.string();
        }
        return std::string(PARTSONG_RESOURCE_DIR);
    }();
    return dir;
}

std::string resourcePath(const std::string& relative) { return resourceDir() + "/" + relative; }

}  // namespace partsong
