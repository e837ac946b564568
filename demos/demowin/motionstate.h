// SPDX-License-Identifier: MIT
// The state that a navigation model makes on its first call, owned: the
// model allocates it through the slot and the demo's record frees it.
#pragma once

#include <cstdlib>
#include <utility>

#include "qrvmath.h"

namespace demowin {

class MotionState {
public:
    MotionState() = default;
    MotionState(const MotionState&) = delete;
    MotionState& operator=(const MotionState&) = delete;
    MotionState& operator=(MotionState&& other) noexcept
    {
        std::swap(state_, other.state_);
        return *this;
    }
    ~MotionState() { std::free(state_); }  // the model made it with malloc
    // Where the model keeps its state.
    QRV_MotionState** slot() { return &state_; }

private:
    QRV_MotionState* state_ = nullptr;
};

}  // namespace demowin
