// The test seams of a port's open: a hook run before each of its steps, and a watch that a
// test can make unavailable.
#pragma once

#include "win32_testing.h"

namespace win32_detail {

// Runs the hook a test set for the steps of an open, if any.
void RunOpenStep(win32_testing::OpenStep step);

// True, once, after a test asked for the next device watch to fail.
bool TakeWatchFailure();

} // namespace win32_detail
