// SPDX-License-Identifier: MIT
// Writing a whole buffer to a descriptor: a short write or a signal does not
// lose the rest.
#pragma once

#include <string_view>

namespace qrv {

// Writes all of `text` at the descriptor's position; false on an error.
bool WriteAll(int fd, std::string_view text);

}  // namespace qrv
