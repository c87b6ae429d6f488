#pragma once

#include <map>
#include <string>

#include "ports/Defaults.h"

namespace partsong {

// A defaults store that lives in memory only: the test double of the store.
// (The app's own fallback, when no settings file can be written, is the one
// openDefaults makes.) It reads by the rules of Defaults.
class MemoryDefaults final : public Defaults {
public:
    using Values = std::map<std::string, DefaultsValue>;

    MemoryDefaults() = default;
    // A store that already holds `stored`, as one read back from disk.
    explicit MemoryDefaults(Values stored);

    bool boolForKey(const std::string& key) const override;
    DefaultsValue valueForKey(const std::string& key) const override;
    std::optional<std::vector<std::string>> stringArrayForKey(const std::string& key) const override;
    bool hasObjectForKey(const std::string& key) const override { return values_.contains(key); }

    void setBool(bool value, const std::string& key) override;
    void setInteger(std::int64_t value, const std::string& key) override;
    void setString(const std::string& value, const std::string& key) override;
    void setObject(const std::vector<std::string>& value, const std::string& key) override;
    bool moveObject(const std::string& from, const std::string& to) override;
    // Stores any value with its type, such as a count written as a string
    // by an older build or by hand.
    void setValue(DefaultsValue value, const std::string& key);
    void removeObjectForKey(const std::string& key);

    // Takes a snapshot of the values as they would now be on disk; nothing
    // can fail in memory.
    bool synchronize() override;
    // Applies `change` to the values and synchronizes; there is no other
    // process to merge with, and nothing fails.
    std::optional<std::string> update(const std::function<void(Defaults& stored)>& change) override;

    // The values as of the last synchronize: what a store that had written
    // them out would find again after a restart.
    const Values& synchronizedValues() const { return synchronized_; }
    const Values& values() const { return values_; }

private:
    Values values_;
    Values synchronized_;
};

}  // namespace partsong
