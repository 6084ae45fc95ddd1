#pragma once
// The call site of an operation that can fail.  Every such operation takes a
// `Where` as its last parameter, defaulted to the caller's position, and hands
// it to fatal_error, so that each call site has a location of its own.
#include <source_location>

using Where = std::source_location;
