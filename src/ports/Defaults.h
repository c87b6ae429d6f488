#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace partsong {

// A stored value, with its type kept: a count stored as a string stays a
// string, and readers decide what a wrong type means.
using DefaultsValue = std::variant<std::monostate, bool, std::int64_t, double, std::string, std::vector<std::string>>;

// The user-defaults store: a small persistent key-value map.
class Defaults {
public:
    virtual ~Defaults() = default;

    // The stored Boolean; absent reads as false. A stored number reads as
    // true when non-zero, a string when it is "true", "yes" or "1" (any case).
    virtual bool boolForKey(const std::string& key) const = 0;
    // The stored value as it is; std::monostate when absent.
    virtual DefaultsValue valueForKey(const std::string& key) const = 0;
    // True when anything is stored under `key`, of any kind.
    virtual bool hasObjectForKey(const std::string& key) const = 0;
    // The stored list of strings; nullopt when absent or not a list of strings.
    virtual std::optional<std::vector<std::string>> stringArrayForKey(const std::string& key) const = 0;

    virtual void setBool(bool value, const std::string& key) = 0;
    virtual void setInteger(std::int64_t value, const std::string& key) = 0;
    virtual void setString(const std::string& value, const std::string& key) = 0;
    virtual void setObject(const std::vector<std::string>& value, const std::string& key) = 0;
    // Moves the value under `from`, whatever its type, to `to`; false, and
    // nothing changes, when `from` holds nothing or `to` already holds a value.
    virtual bool moveObject(const std::string& from, const std::string& to) = 0;

    // Writes what changed to permanent storage; false when that failed.
    virtual bool synchronize() = 0;

    // Makes a change against what is stored now rather than against what
    // this store read earlier, so that the changes other processes made in
    // the meantime stay: under the store's lock, `change` is given the stored
    // values read afresh, with this store's unwritten changes on top; what it
    // changes is then written and synchronized. Afterwards this store reads
    // what is stored. Returns why the write failed, or nothing when it
    // succeeded (or there was nothing to write); a failed change is dropped,
    // and the store reads what is still stored.
    virtual std::optional<std::string> update(const std::function<void(Defaults& stored)>& change) = 0;
};

}  // namespace partsong
