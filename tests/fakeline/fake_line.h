// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>

// Later reads consume this buffer, which is kept without copying.
void FakeLineLoad(const uint8_t* data, size_t size);
// True once every loaded byte has been read.
bool FakeLineEmpty();
