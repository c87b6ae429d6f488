/*
 * Stores a melody's notes as one byte each, the note's place in kClassNames. Bytes accumulate in a
 * string up to memoryBytes_; when the string is full, it is written out whole to a temporary file
 * and emptied. add turns a name into its byte, caching the lookup for the last name's view.
 * forEach reads the file back from its start and then the bytes still in memory, so notes come
 * back in the order they were added.
 */
#include "cli/NoteSpool.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "language/LexicalClass.h"

namespace partsong {
namespace {

// A note's stored byte is its index here, so the order only has to stay fixed while one spool is
// written and read; 21 entries fit a byte.
constexpr std::array<std::string_view, 21> kClassNames = {
    lexical::kNoun,
    lexical::kVerb,
    lexical::kAdjective,
    lexical::kAdverb,
    lexical::kPronoun,
    lexical::kDeterminer,
    lexical::kParticle,
    lexical::kPreposition,
    lexical::kNumber,
    lexical::kConjunction,
    lexical::kInterjection,
    lexical::kOtherWord,
    lexical::kWhitespace,
    lexical::kParagraphBreak,
    lexical::kSentenceTerminator,
    lexical::kOpenQuote,
    lexical::kCloseQuote,
    lexical::kOpenParenthesis,
    lexical::kCloseParenthesis,
    lexical::kDash,
    lexical::kOtherPunctuation,
};

// The place of `name` in kClassNames; its size for a name not in it.
std::uint8_t indexOf(std::string_view name) {
    for (std::size_t i = 0; i < kClassNames.size(); ++i)
        if (kClassNames[i] == name) return static_cast<std::uint8_t>(i);
    // Returning the size as "not found" lets add reject the name, and it guarantees that every
    // stored byte indexes kClassNames.
    return static_cast<std::uint8_t>(kClassNames.size());
}

}  // namespace

// A limit of 0 becomes 1, so a spill is only ever triggered with at least one byte to write.
NoteSpool::NoteSpool(std::size_t memoryBytes) : memoryBytes_(std::max<std::size_t>(memoryBytes, 1)) {
    memory_.reserve(memoryBytes_);
}

bool NoteSpool::add(std::string_view name) {
    // Notes come in runs of a class (the spaces of a run of them), and the
    // names are the same few views of LexicalClass.h's constants.
    if (name.data() != lastName_.data() || name.size() != lastName_.size()) {
        lastName_ = name;
        lastIndex_ = indexOf(name);
    }
    if (lastIndex_ == kClassNames.size()) return false;
    if (memory_.size() == memoryBytes_ && !spill()) return false;
    memory_.push_back(static_cast<char>(lastIndex_));
    ++count_;
    return true;
}

bool NoteSpool::spill() {
    if (!file_) file_.reset(std::tmpfile());
    if (!file_) return false;
    // The write succeeds only if every byte was written; memory is emptied either way.
    const bool written = std::fwrite(memory_.data(), 1, memory_.size(), file_.get()) == memory_.size();
    memory_.clear();
    return written;
}

bool NoteSpool::forEach(const std::function<void(std::string_view name)>& note) {
    if (file_) {
        // Reading starts from the file's beginning, after pending writes are pushed out.
        if (std::fflush(file_.get()) != 0 || std::fseek(file_.get(), 0, SEEK_SET) != 0) return false;
        std::array<char, 1 << 16> block{};
        std::size_t read = 0;
        while ((read = std::fread(block.data(), 1, block.size(), file_.get())) > 0)
            for (std::size_t i = 0; i < read; ++i) note(kClassNames[static_cast<std::uint8_t>(block[i])]);
        if (std::ferror(file_.get())) return false;
    }
    for (const char c : memory_) note(kClassNames[static_cast<std::uint8_t>(c)]);
    return true;
}

}  // namespace partsong
