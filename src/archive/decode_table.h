// The archive's substitution table, the same for every archive the reader reads.
#pragma once

#include <array>
#include <cstdint>

namespace archive {

// The stored byte b stands for the character DecodeTableConstant[b].
extern const std::array<std::uint8_t, 256> DecodeTableConstant;

}  // namespace archive
