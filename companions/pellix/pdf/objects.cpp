/*
 * Reads PDF objects whatever their type, giving null, zero or an empty result where the type does
 * not fit, and decodes and makes streams. New data go through a Compressor, which gathers small
 * pieces, deflates them in larger ones and gives up the whole at Finish; the stream is then marked
 * as Flate data.
 */
#include "companions/pellix/pdf/objects.h"

#include <algorithm>
#include <climits>
#include <qpdf/Pl_Flate.hh>
#include <qpdf/Pl_String.hh>
#include <qpdf/QPDF.hh>

namespace ravelo::pellix {
namespace {

constexpr size_t kGathered = 64 << 10;

// Keeps the first bytes that pass.
class StartOf : public Pipeline {
 public:
  explicit StartOf(size_t most) : Pipeline("decoded", nullptr), most_(most) {}

  void write(const unsigned char* data, size_t size) override {
    // The data never exceed most_, so the subtraction cannot wrap. With a limit of 10 and 8 bytes
    // held, a piece of 5 adds 2; later pieces add nothing, but are accepted so that decoding runs
    // to the end.
    data_.append(reinterpret_cast<const char*>(data), std::min(size, most_ - data_.size()));
  }
  void finish() override {}

  std::string data() && { return std::move(data_); }

 private:
  size_t most_;
  std::string data_;
};

}  // namespace

Object Get(Object holder, const std::string& key) {
  if (holder.isStream()) holder = holder.getDict();
  return holder.isDictionary() ? holder.getKey(key) : Object::newNull();
}

Object At(Object array, int index) {
  const bool present = array.isArray() && index < array.getArrayNItems();
  return present ? array.getArrayItem(index) : Object::newNull();
}

std::string NameOf(Object name) { return name.isName() ? name.getName() : ""; }

int IntegerOf(Object number) {
  if (!number.isNumber()) return 0;
  // Converting a double beyond the range of int is undefined, hence the clamp first: 1e12 gives
  // INT_MAX, and 2.7 gives 2.
  return static_cast<int>(std::clamp<double>(number.getNumericValue(), INT_MIN, INT_MAX));
}

std::vector<double> NumbersOf(Object array) {
  if (!array.isArray()) return {};
  std::vector<double> numbers;
  for (Object item : array.aitems()) {
    // One wrong item voids the whole array, as leaving it out would shift the numbers after it.
    if (!item.isNumber()) return {};
    numbers.push_back(item.getNumericValue());
  }
  return numbers;
}

Object NewNumbers(const std::vector<double>& numbers) {
  Object array = Object::newArray();
  for (const double number : numbers) array.appendItem(Object::newReal(number));
  return array;
}

std::optional<std::string> Decode(Object stream, size_t most) {
  if (!CanDecode(stream)) return std::nullopt;
  StartOf sink(most);
  bool decoded = false;
  // Both answers count: the piping can succeed with the data passed on undecoded.
  if (!stream.pipeStreamData(&sink, &decoded, 0, qpdf_dl_all, true) || !decoded) {
    return std::nullopt;
  }
  return std::move(sink).data();
}

bool CanDecode(Object stream) {
  bool can = false;
  // Without a pipeline qpdf only tells whether it knows the stream's filters. The data themselves
  // may still prove damaged.
  if (stream.isStream()) stream.pipeStreamData(nullptr, &can, 0, qpdf_dl_all, true);
  return can;
}

// Data run from flate_ to sink_ to compressed_, so each must exist before the one that writes to
// it; the order of the members sees to that.
Compressor::Compressor()
    : sink_(std::make_unique<Pl_String>("compressed", nullptr, compressed_)),
      flate_(std::make_unique<Pl_Flate>("flate", sink_.get(), Pl_Flate::a_deflate)) {}

Compressor::~Compressor() = default;

void Compressor::Pass() {
  flate_->write(reinterpret_cast<const unsigned char*>(gathered_.data()), gathered_.size());
  gathered_.clear();
}

void Compressor::Write(std::string_view data) {
  gathered_.append(data);
  if (gathered_.size() >= kGathered) Pass();
}

std::string Compressor::Finish() {
  // What is still gathered must go in before the compressor is finished.
  Pass();
  flate_->finish();
  return std::move(compressed_);
}

void SetData(const Object& stream, const std::string& data) {
  Compressor compressor;
  compressor.Write(data);
  SetCompressedData(stream, compressor.Finish());
}

void SetCompressedData(Object stream, const std::string& compressed) {
  // The null clears any decode parameters of the former data, which would not fit the new.
  stream.replaceStreamData(compressed, Object::newName("/FlateDecode"), Object::newNull());
}

Object NewStream(QPDF& pdf, const std::string& dictionary, const std::string& data) {
  Object stream = pdf.newStream();
  // The dictionary is given without its brackets. It is set before the data, since setting the
  // data adds the filter to it.
  stream.replaceDict(Object::parse(&pdf, "<<" + dictionary + ">>"));
  SetData(stream, data);
  return stream;
}

}  // namespace ravelo::pellix
