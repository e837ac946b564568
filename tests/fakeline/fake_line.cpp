// SPDX-License-Identifier: MIT
// A serial line that plays back the fuzzer's input: every read takes a length
// byte and then up to that many bytes; writes go nowhere; sleeps and waits
// for input return at once, moving the line's clock on instead. Linked in place of the real line so that detection replies and
// packets alike come from the input.
#include "fake_line.h"

#include <algorithm>
#include <cstring>

#include "udcom.h"

namespace {

const uint8_t* input;
size_t left;
long long clock;  // milliseconds

}  // namespace

void FakeLineLoad(const uint8_t* data, size_t size)
{
    input = data;
    left = size;
}

bool FakeLineEmpty()
{
    return left == 0;
}

int UdComOpen(UdDevInfo* info)
{
    info->fd = 3;
    return 0;
}

int UdComClose(UdDevInfo*)
{
    return 0;
}

int UdComRead(UdDevInfo*, void* buffer, int max)
{
    if (left == 0 || max <= 0)
        return -1;
    size_t want = *input++;
    left--;
    size_t n = std::min({want, left, static_cast<size_t>(max)});
    if (n == 0)
        return -1;
    std::memcpy(buffer, input, n);
    input += n;
    left -= n;
    return static_cast<int>(n);
}

int UdComWrite(UdDevInfo*, const void*, int count)
{
    return count > 0 ? count : -1;
}

int analyzed_write(UdDevInfo*, unsigned char)
{
    return 1;
}

int UdSleep(int milliseconds)
{
    clock += milliseconds;
    return 0;
}

int UdComWaitInput(const UdDevInfo*, int milliseconds)
{
    if (left > 0)
        return 1;
    clock += milliseconds;
    return 0;
}

long long UdComClock()
{
    return clock;
}

void UdComResetCommand() {}

int UdComLineLost()
{
    return 0;
}
