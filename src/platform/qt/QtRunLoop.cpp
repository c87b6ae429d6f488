#include "platform/qt/QtRunLoop.h"

#include <QTimer>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>

namespace partsong {

// One scheduled timer, shared by the queue and its handle.
struct QtRunLoop::Pending {
    double due = 0;
    std::uint64_t order = 0;
    std::function<void()> fire;  // empty once fired or invalidated
    QtRunLoop* loop = nullptr;   // null once the loop is gone
};

namespace {

int milliseconds(double seconds) {
    if (!(seconds > 0)) return 0;  // also NaN: at once
    return static_cast<int>(std::min(std::llround(seconds * 1000.0), static_cast<long long>(INT_MAX)));
}

// Within this of its deadline a timer is due: Qt wakes in whole milliseconds.
constexpr double kDueSlack = 0.0005;

// The heap's order: the earliest deadline on top, ties in scheduling order.
bool later(const std::shared_ptr<QtRunLoop::Pending>& a, const std::shared_ptr<QtRunLoop::Pending>& b) {
    return a->due != b->due ? a->due > b->due : a->order > b->order;
}

}  // namespace

class QtRunLoop::QueuedTimer final : public Timer {
public:
    explicit QueuedTimer(std::shared_ptr<Pending> entry) : entry_(std::move(entry)) {}

    // The entry stays in the queue until it is due or swept; emptied, it is
    // skipped, and what its work held goes at once.
    void invalidate() override {
        if (!entry_->fire) return;
        entry_->fire = nullptr;
        if (entry_->loop) entry_->loop->noteInvalidated();
    }
    bool isValid() const override { return entry_->loop && entry_->fire; }

private:
    std::shared_ptr<Pending> entry_;
};

QtRunLoop::QtRunLoop() {
    clock.start();
    alarm.setSingleShot(true);
    alarm.setTimerType(Qt::PreciseTimer);
    QObject::connect(&alarm, &QTimer::timeout, &context, [this] { fireDue(); });
}

QtRunLoop::~QtRunLoop() {
    for (const auto& entry : pending) {
        entry->fire = nullptr;
        entry->loop = nullptr;
    }
}

std::shared_ptr<Timer> QtRunLoop::schedule(double seconds, std::function<void()> fire) {
    auto entry = std::make_shared<Pending>();
    // Anything due now or earlier is due now: such timers keep their order.
    entry->due = now() + (seconds > 0 ? seconds : 0.0);
    entry->order = scheduled++;
    entry->fire = std::move(fire);
    entry->loop = this;
    pending.push_back(entry);
    std::push_heap(pending.begin(), pending.end(), later);
    if (pending.front() == entry) arm();
    return std::make_shared<QueuedTimer>(std::move(entry));
}

std::shared_ptr<Timer> QtRunLoop::scheduleAhead(double seconds, double lead, std::function<void()> fire) {
    return schedule(lead > 0 ? seconds - lead : seconds, std::move(fire));
}

void QtRunLoop::runAfter(double seconds, std::function<void()> work) {
    QTimer::singleShot(milliseconds(seconds), Qt::PreciseTimer, &context, std::move(work));
}

double QtRunLoop::now() const { return static_cast<double>(clock.nsecsElapsed()) / 1e9; }

void QtRunLoop::fireDue() {
    // Each is taken off before it fires, so that its work may schedule and
    // invalidate as it likes.
    while (!pending.empty() && pending.front()->due <= now() + kDueSlack) {
        std::pop_heap(pending.begin(), pending.end(), later);
        const std::shared_ptr<Pending> entry = std::move(pending.back());
        pending.pop_back();
        if (!entry->fire) {
            --invalidated;
            continue;
        }
        const std::function<void()> fire = std::move(entry->fire);
        entry->fire = nullptr;
        fire();
    }
    arm();
}

void QtRunLoop::noteInvalidated() {
    ++invalidated;
    sweepInvalidated();
}

void QtRunLoop::arm() {
    if (pending.empty()) {
        alarm.stop();
        return;
    }
    const double wait = pending.front()->due - now();
    // Rounded up: the alarm must not ring before the deadline it serves.
    const double ms = std::ceil(std::max(0.0, wait) * 1000.0);
    alarm.start(std::chrono::milliseconds(static_cast<long long>(std::min(ms, static_cast<double>(INT_MAX)))));
}

// Invalidated entries would otherwise wait for their deadlines: a long
// melody played again and again would pile them up.
void QtRunLoop::sweepInvalidated() {
    if (invalidated * 2 <= pending.size() || pending.size() < 64) return;
    std::erase_if(pending, [](const auto& entry) { return !entry->fire; });
    std::make_heap(pending.begin(), pending.end(), later);
    invalidated = 0;
    arm();
}

}  // namespace partsong
