#include "doubles/VirtualRunLoop.h"

#include <algorithm>
#include <cmath>

namespace partsong {
namespace {

class VirtualTimer final : public Timer {
public:
    explicit VirtualTimer(std::shared_ptr<bool> valid) : valid_(std::move(valid)) {}
    void invalidate() override { *valid_ = false; }
    bool isValid() const override { return *valid_; }

private:
    // Shared with the loop's entry, so the handle may outlive the loop.
    std::shared_ptr<bool> valid_;
};

// Far beyond any test, and still far from the end of the tick type.
constexpr double kLongestDelay = 1e9;  // seconds, some 32 years

std::int64_t ticksOf(double seconds) {
    if (!(seconds > 0)) return 0;
    return std::llround(std::min(seconds, kLongestDelay) * 1e9);
}

}  // namespace

double VirtualRunLoop::now() const { return static_cast<double>(now_) / 1e9; }

std::shared_ptr<Timer> VirtualRunLoop::schedule(double seconds, std::function<void()> fire) {
    auto valid = std::make_shared<bool>(true);
    add(seconds, std::move(fire), valid);
    return std::make_shared<VirtualTimer>(std::move(valid));
}

void VirtualRunLoop::runAfter(double seconds, std::function<void()> work) { add(seconds, std::move(work), nullptr); }

void VirtualRunLoop::add(double seconds, std::function<void()> run, std::shared_ptr<bool> valid) {
    const Ticks due = now_ + ticksOf(seconds);
    queue_.emplace(Key{due, nextSequence_++}, Entry{std::move(run), std::move(valid)});
}

void VirtualRunLoop::advance(double seconds) {
    const Ticks end = now_ + ticksOf(seconds);
    // Taken one at a time: a callback may add entries ahead of the rest.
    while (!queue_.empty() && queue_.begin()->first.first <= end) {
        auto node = queue_.extract(queue_.begin());
        now_ = node.key().first;
        Entry& entry = node.mapped();
        if (entry.valid) {
            if (!*entry.valid) continue;
            // A timer is spent once it fires, even while its callback runs.
            *entry.valid = false;
        }
        entry.run();
    }
    now_ = end;
}

std::size_t VirtualRunLoop::pending() const {
    return static_cast<std::size_t>(std::count_if(
        queue_.begin(), queue_.end(), [](const auto& item) { return !item.second.valid || *item.second.valid; }));
}

}  // namespace partsong
