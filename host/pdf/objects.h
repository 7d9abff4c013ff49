// Reading a document's structures, which may be malformed in any way, and growing them.
#pragma once

#include <qpdf/QPDFObjectHandle.hh>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace ravelo::pdfhost {

using Object = QPDFObjectHandle;
using Objects = std::vector<Object>;

// Null unless this is a dictionary or a stream with that key, so that lookups can be chained.
Object Get(Object dictionary, const std::string& key);

double NumberOr(Object number, double otherwise);

// None unless this is an array.
Objects Items(Object array);

// The keys and values of a name tree ("/Names") or a number tree ("/Nums"), in their order.
std::vector<std::pair<Object, Object>> TreeEntries(const Object& root, const std::string& key);

// The dictionary under that key, which is made when missing.
Object Subdictionary(Object dictionary, const std::string& key);

// Puts a copy of a dictionary that others may share under that key; an empty one for anything else.
Object OwnDictionary(Object holder, const std::string& key, Object shared);

// Whether a value holds more than a few items, counted down to the indirect objects that it refers
// to, so that repeating it costs much.
bool IsHeavy(const Object& value);

// Makes indirect what a dictionary that others share holds directly of some size, so that copies of
// the dictionary refer to it rather than each repeat it in the file.
void ShareHeavyValues(QPDF& pdf, Object dictionary);

// Adds to the array under that key, which is made when there is something to add.
void Append(Object dictionary, const std::string& key, const Objects& items);

// A date string of the present moment.
Object NewDate();

// Keeps a walk from going round in circles.
class Visits {
 public:
  // False for an indirect object that was met before.
  bool IsFirst(const Object& object) {
    return !object.isIndirect() || met_.insert(object.getObjGen()).second;
  }

 private:
  std::set<QPDFObjGen> met_;
};

}  // namespace ravelo::pdfhost
