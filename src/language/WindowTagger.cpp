#include "language/WindowTagger.h"

#include <algorithm>
#include <utility>

namespace partsong {

WindowTagger::WindowTagger(std::shared_ptr<const TaggerModel> model, std::size_t windowBytes)
    : tagger_(std::move(model)), windowBytes_(std::max<std::size_t>(windowBytes, 1)), lookAt_(windowBytes_) {}

void WindowTagger::append(std::string_view bytes, const Sink& sink) {
    pending_.append(bytes);
    if (pending_.size() < lookAt_) return;
    const std::size_t held = pending_.size();
    pending_ = tagger_.setStart(std::move(pending_));
    const std::size_t tagged = held - pending_.size();
    if (tagged == 0) {
        // Looked for again only once the text held has doubled, so that a long
        // stretch without a place to cut is searched a bounded number of times
        // over: the time stays linear in the text.
        lookAt_ = 2 * held;
        return;
    }
    sink(tagger_, offset_);
    offset_ += tagged;
    lookAt_ = pending_.size() + windowBytes_;
}

void WindowTagger::finish(const Sink& sink) {
    tagger_.setString(std::exchange(pending_, {}));
    sink(tagger_, offset_);
    offset_ += tagger_.string().size();
    lookAt_ = windowBytes_;
}

}  // namespace partsong
