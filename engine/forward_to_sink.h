#pragma once

namespace ravelo {

template <typename Sink, typename Operation>
Sink& SinkOf(void* context, Operation Sink::*) {
  return *static_cast<Sink*>(context);
}

// A procedure for an engine's table whose context is a sink: it calls that operation of the sink.
template <auto Operation>
constexpr auto kForward = [](void* context, auto... arguments) {
  return (SinkOf(context, Operation).*Operation)(arguments...);
};

}  // namespace ravelo
