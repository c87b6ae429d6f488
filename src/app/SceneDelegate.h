#pragma once

#include <QPointer>
#include <QWidget>

namespace partsong {

// The window scene's delegate. It keeps the scene's window; the scene's
// comings and goings change nothing in the app.
class SceneDelegate {
public:
    QPointer<QWidget> window;

    void willConnectToSession() {}
    void sceneDidDisconnect() {}
    void sceneDidBecomeActive() {}
    void sceneWillResignActive() {}
    void sceneWillEnterForeground() {}
    void sceneDidEnterBackground() {}
};

}  // namespace partsong
