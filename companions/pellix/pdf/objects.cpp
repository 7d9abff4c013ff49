#include "companions/pellix/pdf/objects.h"

#include <algorithm>
#include <climits>
#include <qpdf/Pl_Flate.hh>
#include <qpdf/Pl_String.hh>
#include <qpdf/QPDF.hh>

namespace ravelo::pellix {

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
  return static_cast<int>(std::clamp<double>(number.getNumericValue(), INT_MIN, INT_MAX));
}

std::vector<double> NumbersOf(Object array) {
  if (!array.isArray()) return {};
  std::vector<double> numbers;
  for (Object item : array.aitems()) {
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

std::optional<std::string> Decode(Object stream) {
  if (!CanDecode(stream)) return std::nullopt;
  std::string data;
  Pl_String sink("decoded", nullptr, data);
  bool decoded = false;
  if (!stream.pipeStreamData(&sink, &decoded, 0, qpdf_dl_all, true) || !decoded) {
    return std::nullopt;
  }
  return data;
}

bool CanDecode(Object stream) {
  bool can = false;
  if (stream.isStream()) stream.pipeStreamData(nullptr, &can, 0, qpdf_dl_all, true);
  return can;
}

void SetData(Object stream, const std::string& data) {
  std::string compressed;
  Pl_String sink("compressed", nullptr, compressed);
  Pl_Flate flate("flate", &sink, Pl_Flate::a_deflate);
  flate.writeString(data);
  flate.finish();
  stream.replaceStreamData(compressed, Object::newName("/FlateDecode"), Object::newNull());
}

Object NewStream(QPDF& pdf, const std::string& dictionary, const std::string& data) {
  Object stream = pdf.newStream();
  stream.replaceDict(Object::parse(&pdf, "<<" + dictionary + ">>"));
  SetData(stream, data);
  return stream;
}

}  // namespace ravelo::pellix
