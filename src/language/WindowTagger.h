#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "language/Tagger.h"
#include "language/TaggerModel.h"

namespace partsong {

// Tags a text that arrives a block at a time, a window at a time, so that what
// is held is a window of the text rather than all of it. Each window is a
// Tagger over a stretch of the text that ends where nothing after it can
// change its tokens or classes (Tagger::setStart), so the windows together
// give exactly the tokens and classes of Tagger::setString on the whole text.
// A stretch with no such place in it, which is one run of whitespace or of
// bytes that are not text, is held whole until one comes.
class WindowTagger {
public:
    static constexpr std::size_t kWindowBytes = std::size_t{1} << 16;

    // The window that was tagged, and the offset of its first byte in the text.
    using Sink = std::function<void(const Tagger& window, std::size_t offset)>;

    // `windowBytes` is how much text is gathered before a window is looked for.
    explicit WindowTagger(std::shared_ptr<const TaggerModel> model, std::size_t windowBytes = kWindowBytes);

    // The next bytes of the text; hands `sink` the window they complete, if any.
    void append(std::string_view bytes, const Sink& sink);
    // The text has ended: hands `sink` the last window, empty for an empty text.
    void finish(const Sink& sink);

private:
    Tagger tagger_;
    std::string pending_;     // text not yet tagged
    std::size_t offset_ = 0;  // of pending_ in the text
    std::size_t windowBytes_;
    std::size_t lookAt_;  // pending_'s size at which a window is looked for next
};

}  // namespace partsong
