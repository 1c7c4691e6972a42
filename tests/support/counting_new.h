#pragma once
// For tests that prove an operation allocates nothing. An executable that links
// counting_new.cpp has its global operator new replaced by one that counts every call, which is
// why such a test gets an executable of its own.

#include <cstddef>

// Calls of operator new (all forms) since the program started.
std::size_t AllocationCount();
