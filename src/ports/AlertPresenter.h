#pragma once

#include <string>
#include <vector>

namespace partsong {

// One button of an alert. Pressing any of them dismisses the alert; none
// here has more to do than that.
struct AlertAction {
    enum class Style { Default, Cancel, Destructive };
    std::string title;
    Style style = Style::Default;
};

struct Alert {
    std::string title;
    std::string message;
    std::vector<AlertAction> actions;
};

// Shows alerts over the screen. Presenting returns at once; the alert goes
// when one of its actions is pressed.
class AlertPresenter {
public:
    virtual ~AlertPresenter() = default;
    virtual void present(const Alert& alert) = 0;
};

}  // namespace partsong
