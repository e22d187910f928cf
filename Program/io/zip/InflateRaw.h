#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Vorn {

// kInflateDefaultOutputLimit: the most inflateRaw produces unless told
// otherwise: the largest entry a 32-bit ZIP archive can declare. A stream may
// expand about a thousand times, so without a ceiling a small crafted file
// could ask for more memory than the machine has.
inline constexpr std::uint64_t kInflateDefaultOutputLimit = 0xFFFFFFFFull;

// inflateRaw decodes a raw DEFLATE stream (RFC 1951, no zlib or gzip wrapper)
// held wholly in memory into out, which is emptied first (its capacity kept).
// expectedSize (0 when unknown) only sizes the first reservation, bounded so
// that a lying size cannot reserve more than the input could ever expand to
// nor more than 256 MiB; the decoded length is not compared with it.
// outputLimit refuses a stream that would produce more bytes than that.
// Returns true once a block marked final has been decoded completely; on false
// out holds what was decoded before the failure (callers discard it) and
// *error, when given, says why. Never throws; pure apart from its outputs, so
// any number of threads may call it at once.
[[nodiscard]] bool inflateRaw(const std::uint8_t *input, std::uint64_t inputSize,
                              std::uint64_t expectedSize, std::vector<std::uint8_t> &out,
                              std::string *error = nullptr,
                              std::uint64_t outputLimit = kInflateDefaultOutputLimit);

} // namespace Vorn
