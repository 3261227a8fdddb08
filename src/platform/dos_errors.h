// The DOS error codes of failed file operations, and what a host failure stands for.
#pragma once

#include <cstdint>

namespace platform {

// A host error number as DOS reports it: 2 file not found, 3 path not found, 4 too many open
// files, 5 access denied; 101 a disk that is full (a short write); critical errors as 150 plus
// their number: 150 write-protected, 160 write fault, 161 read fault.
std::uint16_t DosError(int err, bool writing);

}  // namespace platform
