// SPDX-License-Identifier: MIT
#include "writeall.h"

#include <cerrno>
#include <unistd.h>

namespace qrv {

// Loops because write may accept only part of the buffer; empty text returns true without calling
// write.
bool WriteAll(int fd, std::string_view text)
{
    for (size_t done = 0; done < text.size();) {
        ssize_t n = write(fd, text.data() + done, text.size() - done);
        // A signal that interrupts write is retried, not reported as failure.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace qrv
