#pragma once

#include <array>
#include <streambuf>

namespace partsong {

// A stream buffer reading straight from a file descriptor (standard input),
// so that a read error, such as EISDIR when the input is a folder, fails the
// stream (badbit) instead of passing for the end of the input, as it does
// through std::cin's stdio buffer.
class DescriptorInputBuffer final : public std::streambuf {
public:
    explicit DescriptorInputBuffer(int descriptor) : descriptor_(descriptor) {}

protected:
    int_type underflow() override;

private:
    int descriptor_;
    std::array<char, 1 << 16> buffer_{};
};

}  // namespace partsong
