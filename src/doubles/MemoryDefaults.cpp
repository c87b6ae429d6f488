/*
 * Keeps a Defaults store in a map held in memory. values_ is the live state that every getter and
 * setter uses. synchronized_ is a copy taken only by the constructor, synchronize and update, and
 * stands for what a restart would read back. Reads convert stored values by type, for example
 * BoolReading for booleans.
 */
#include "doubles/MemoryDefaults.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace partsong {
namespace {

// Compares byte by byte, ignoring case, and requires equal lengths. Non-ASCII bytes are compared
// through tolower unchanged.
bool sameIgnoringCase(const std::string& text, std::string_view word) {
    return std::equal(text.begin(), text.end(), word.begin(), word.end(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}

// A missing key or an array reads false, and numbers read true when nonzero. Strings read true
// only for "true" or "yes" in any case, or "1", so "YES" is true and "2" is false.
struct BoolReading {
    bool operator()(std::monostate) const { return false; }
    bool operator()(bool value) const { return value; }
    bool operator()(std::int64_t value) const { return value != 0; }
    bool operator()(double value) const { return value != 0; }
    bool operator()(const std::string& text) const {
        return sameIgnoringCase(text, "true") || sameIgnoringCase(text, "yes") || text == "1";
    }
    bool operator()(const std::vector<std::string>&) const { return false; }
};

}  // namespace

// values_ is declared before synchronized_, so it is already filled when copied into the snapshot.
MemoryDefaults::MemoryDefaults(Values stored) : values_(std::move(stored)), synchronized_(values_) {}

bool MemoryDefaults::boolForKey(const std::string& key) const { return std::visit(BoolReading{}, valueForKey(key)); }

DefaultsValue MemoryDefaults::valueForKey(const std::string& key) const {
    const auto found = values_.find(key);
    return found == values_.end() ? DefaultsValue{} : found->second;
}

// A missing key and a value of another type both give nullopt.
std::optional<std::vector<std::string>> MemoryDefaults::stringArrayForKey(const std::string& key) const {
    const auto found = values_.find(key);
    if (found == values_.end()) return std::nullopt;
    if (const auto* strings = std::get_if<std::vector<std::string>>(&found->second)) return *strings;
    return std::nullopt;
}

void MemoryDefaults::setBool(bool value, const std::string& key) { values_[key] = value; }

void MemoryDefaults::setInteger(std::int64_t value, const std::string& key) { values_[key] = value; }

void MemoryDefaults::setString(const std::string& value, const std::string& key) { values_[key] = value; }

void MemoryDefaults::setObject(const std::vector<std::string>& value, const std::string& key) { values_[key] = value; }

// Refuses if from is missing or to is taken, changing nothing. When from equals to, to is already
// present, so the call returns false.
bool MemoryDefaults::moveObject(const std::string& from, const std::string& to) {
    auto found = values_.find(from);
    if (found == values_.end() || values_.contains(to)) return false;
    DefaultsValue value = std::move(found->second);
    values_.erase(found);
    values_[to] = std::move(value);
    return true;
}

void MemoryDefaults::setValue(DefaultsValue value, const std::string& key) {
    // Storing nothing is removing, as setting nil is on the platform.
    if (std::holds_alternative<std::monostate>(value))
        values_.erase(key);
    else
        values_[key] = std::move(value);
}

void MemoryDefaults::removeObjectForKey(const std::string& key) { values_.erase(key); }

bool MemoryDefaults::synchronize() {
    synchronized_ = values_;
    return true;
}

// Returns nullopt, as no step here reports an error.
std::optional<std::string> MemoryDefaults::update(const std::function<void(Defaults& stored)>& change) {
    change(*this);
    synchronize();
    return std::nullopt;
}

}  // namespace partsong
