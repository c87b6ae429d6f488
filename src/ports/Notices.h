#pragma once

#include <string>

namespace partsong {

// Tells the user of a problem without stopping them: the window stays
// usable while a notice shows, and nothing waits for it to be read.
class Notices {
public:
    virtual ~Notices() = default;
    virtual void show(const std::string& title, const std::string& message) = 0;
};

}  // namespace partsong
