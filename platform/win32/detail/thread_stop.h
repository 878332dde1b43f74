// The one place where TerminateThread reaches a thread: its blocking serial event wait.
#pragma once

namespace win32_detail {

// Thrown at a blocking wait when the thread is to stop; the thread's entry catches it and the
// thread ends. Nothing else catches it.
struct ThreadStop {};

// The calling thread is about to block until `wakeFd` (an eventfd) is written. Throws
// ThreadStop when a stop has been asked for. Threads the layer did not start just block.
void EnterBlockingWait(int wakeFd);
// The blocking call has returned. Throws ThreadStop when a stop was asked for meanwhile.
void LeaveBlockingWait();

} // namespace win32_detail
