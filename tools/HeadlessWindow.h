#pragma once

#include <memory>

#include "doubles/MemoryDefaults.h"
#include "doubles/NullConsole.h"
#include "doubles/VirtualRunLoop.h"
#include "language/TaggerModel.h"
#include "ports/Haptics.h"
#include "ports/ReviewRequester.h"
#include "window/ViewController.h"

namespace partsong {

// The window on the phone's default screen with quiet stand-ins for the
// world around it: for tools and benchmarks that drive the real widgets.
struct HeadlessWindow {
    class NoReviews final : public ReviewRequester {
    public:
        void requestReviewInScene(const SceneInfo&) override {}
    };

    NullConsole console;
    VirtualRunLoop runLoop;
    NoHaptics haptics;
    NoReviews reviews;
    std::unique_ptr<ViewController> controller;

    HeadlessWindow() {
        ControllerServices services;
        services.defaults = std::make_shared<MemoryDefaults>();
        services.console = &console;
        services.runLoop = &runLoop;
        services.haptics = &haptics;
        services.reviewRequester = &reviews;
        services.model = sharedTaggerModel();
        controller = std::make_unique<ViewController>(services);
        controller->setFixedSize(390, 844);
        controller->viewDidLoad();
        controller->show();
    }
};

}  // namespace partsong
