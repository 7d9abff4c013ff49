#include "pdf/image/shared_streams.h"

namespace ravelo {

CosObject SharedStreams::FlateStream(std::string_view bytes) {
  if (const auto known = streams_.find(bytes); known != streams_.end()) return known->second;
  const CosObject stream = document_.NewFlateStream(bytes);
  if (streams_.size() < kMostKept) streams_.emplace(bytes, stream);
  return stream;
}

}  // namespace ravelo
