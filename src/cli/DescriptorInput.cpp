#include "cli/DescriptorInput.h"

#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace partsong {

DescriptorInputBuffer::int_type DescriptorInputBuffer::underflow() {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    ssize_t got = 0;
    do {
        got = ::read(descriptor_, buffer_.data(), buffer_.size());
    } while (got < 0 && errno == EINTR);
    // The stream catches this and sets badbit: the only way a stream buffer
    // has to tell an error from the end.
    if (got < 0) throw std::system_error(errno, std::generic_category(), "read");
    if (got == 0) return traits_type::eof();
    setg(buffer_.data(), buffer_.data(), buffer_.data() + got);
    return traits_type::to_int_type(*gptr());
}

}  // namespace partsong
