// The DOS error codes of failed file operations, what a host failure stands for, and the mark
// DOS calls read-only.
#pragma once

#include <sys/stat.h>

#include <cstdint>

namespace platform {

// The error numbers the reader meets, as DOS and the run-time library give them.
namespace dos {
inline constexpr std::uint16_t kFileNotFound = 2;
inline constexpr std::uint16_t kPathNotFound = 3;
inline constexpr std::uint16_t kTooManyFiles = 4;
inline constexpr std::uint16_t kAccessDenied = 5;
inline constexpr std::uint16_t kInvalidHandle = 6;
inline constexpr std::uint16_t kReadError = 100;          // a read that delivered fewer bytes
inline constexpr std::uint16_t kWriteError = 101;         // a short write: the disk is full
inline constexpr std::uint16_t kWriteProtected = 150;     // critical error 0
inline constexpr std::uint16_t kWriteFault = 160;         // critical error 10
inline constexpr std::uint16_t kReadFault = 161;          // critical error 11
inline constexpr std::uint16_t kLastCriticalError = 162;  // critical error 12, general failure
inline constexpr std::uint16_t kHeapOverflow = 203;
}  // namespace dos

// A host error number as DOS reports it: 2 file not found, 3 path not found, 4 too many open
// files, 5 access denied; 101 a disk that is full (a short write); critical errors as 150 plus
// their number: 150 write-protected, 160 write fault, 161 read fault.
std::uint16_t DosError(int err, bool writing);

// The mark DOS calls read-only: no write permission bit at all. The check is made by the
// program, since the operating system lets root write any file.
inline bool MarkedReadOnly(const struct stat& st) { return (st.st_mode & 0222) == 0; }

}  // namespace platform
