// Comes before every file that uses qpdf. qpdf's JSON.hh has a std::vector of a class that is not
// yet complete, whose destructor Clang (for the fuzzers and clang-tidy) would instantiate too
// early. None of ours destroys such a vector, so the declaration needs no definition.
#pragma once

#ifdef __clang__
#pragma clang system_header
#include <vector>

class JSON;
template <>
constexpr std::vector<JSON>::~vector() noexcept;
#endif
