// Standard streams that are neither redirected nor read, for machines in tests.
#pragma once

#include "machine/standard_streams.h"

namespace vurnu::frontend::audio::testing {

using QuietStreams = machine::NullStreams;

}  // namespace vurnu::frontend::audio::testing
