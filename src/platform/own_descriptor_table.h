// A thread's own table of descriptors. The kernel takes one lock of a process's table for
// every open and close, and threads that open and close many files side by side (the
// readers of a folder's headers) wait on it more than they read. Each such thread can keep
// a copy of the table instead: the copy holds what was open when it was taken (the
// folder's descriptor, for openat), what the thread opens then is in its copy alone, and
// the copy goes with the thread. Record locks belong to the table that set them and
// flock locks to the open file, so closing the copy's descriptors releases none.
#pragma once

namespace zem {

// For the calling thread, from now on; false when the system refuses, and the thread
// then goes on sharing the process's table.
bool takeOwnDescriptorTable();

}  // namespace zem
