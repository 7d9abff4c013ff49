// Reading PDF objects that may be of any type, as they are in damaged files.
#pragma once

#include <memory>
#include <optional>
#include <qpdf/Pipeline.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <string>
#include <string_view>
#include <vector>

namespace ravelo::pellix {

using Object = QPDFObjectHandle;

// An entry of a dictionary or of a stream's dictionary, or an item of an array; else null.
Object Get(Object holder, const std::string& key);
Object At(Object array, int index);

std::string NameOf(Object name);
int IntegerOf(Object number);
// Empty unless the object is an array of nothing but numbers.
std::vector<double> NumbersOf(Object array);
Object NewNumbers(const std::vector<double>& numbers);

// A stream's decoded data, of which only the first `most` bytes are kept: the rest is decoded just
// to see that it is sound. Nothing when they are damaged, or when !CanDecode.
std::optional<std::string> Decode(Object stream, size_t most);
bool CanDecode(Object stream);

// Compresses data as they come, so that a large document's new streams stay small in memory.
class Compressor {
 public:
  Compressor();
  Compressor(const Compressor&) = delete;
  Compressor& operator=(const Compressor&) = delete;
  ~Compressor();

  void Write(std::string_view data);
  // Once only.
  std::string Finish();

 private:
  void Pass();

  std::string compressed_;
  // Many small pieces cost the compressor more than few large ones.
  std::string gathered_;
  std::unique_ptr<Pipeline> sink_;
  std::unique_ptr<Pipeline> flate_;
};

void SetData(const Object& stream, const std::string& data);
// For data that a Compressor made.
void SetCompressedData(Object stream, const std::string& compressed);
Object NewStream(QPDF& pdf, const std::string& dictionary, const std::string& data);

}  // namespace ravelo::pellix
