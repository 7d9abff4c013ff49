// Reading PDF objects that may be of any type, as they are in damaged files.
#pragma once

#include <optional>
#include <qpdf/QPDFObjectHandle.hh>
#include <string>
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

// A stream's decoded data. Nothing when they are damaged, or when !CanDecode.
std::optional<std::string> Decode(Object stream);
bool CanDecode(Object stream);

// Compresses the data at once, so that a large document's new streams stay small in memory.
void SetData(Object stream, const std::string& data);
Object NewStream(QPDF& pdf, const std::string& dictionary, const std::string& data);

}  // namespace ravelo::pellix
