#pragma once

#include <string>

namespace partsong {

// The one kind of scene the app has, and which delegate runs it.
struct SceneConfiguration {
    std::string name;
    std::string sessionRole;
};

inline constexpr const char* kDefaultConfiguration = "Default Configuration";
inline constexpr const char* kApplicationSessionRole = "UIWindowSceneSessionRoleApplication";

// The application's delegate: nothing to do at launch; every scene uses the
// default configuration.
class AppDelegate {
public:
    bool didFinishLaunchingWithOptions() { return true; }
    SceneConfiguration configurationForConnectingSceneSession(const std::string& role) {
        return {kDefaultConfiguration, role};
    }
    void didDiscardSceneSessions() {}
};

}  // namespace partsong
