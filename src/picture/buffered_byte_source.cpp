// SPDX-License-Identifier: GPL-2.0-or-later
#include "picture/buffered_byte_source.h"

#include "picture/host_errors.h"

namespace vurnu::picture {

std::optional<std::uint8_t> BufferedByteSource::Peek() {
  if (position_ == filled_ && !at_end_) {
    const ReadOutcome outcome = file_.Read(buffer_);
    if (outcome.host_error != 0) {
      console::FatalError(ReadFailureErrorNumber(outcome.host_error), read_site_);
    }
    filled_ = outcome.bytes;
    position_ = 0;
    // Once the file has ended it stays ended: no read is asked for again.
    at_end_ = outcome.bytes == 0;
  }
  if (position_ == filled_) return std::nullopt;
  return buffer_[position_];
}

void BufferedByteSource::Take() {
  if (position_ < filled_) ++position_;
}

}  // namespace vurnu::picture
