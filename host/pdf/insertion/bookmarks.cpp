// Bookmarks are linked anew, not copied with their links: a loop or a wrong count in one source
// would otherwise spoil the bookmarks of all that follow.
#include "host/pdf/insertion/transfer.h"

namespace ravelo::pdfhost {
namespace {

constexpr const char* kKeptKeys[] = {"/Title", "/Dest", "/A", "/C", "/F"};

// In a list of these, a parent comes before its children, and siblings are in their order.
struct Bookmark {
  Object source;
  Object copy;
  size_t parent = 0;
  bool open = true;
  int shown_below = 0;  // While it is open.
};

int Count(const Object& bookmark) {
  Object count = Get(bookmark, "/Count");
  return count.isInteger() ? count.getIntValueAsInt() : 0;
}

void AppendChild(Object parent, Object child) {
  child.replaceKey("/Parent", parent);
  if (Object last = Get(parent, "/Last"); last.isNull()) {
    parent.replaceKey("/First", child);
  } else {
    last.replaceKey("/Next", child);
    child.replaceKey("/Prev", last);
  }
  parent.replaceKey("/Last", child);
}

Object NewFileBookmark(Transfer& transfer, const std::string& title) {
  Object bookmark = transfer.NewDictionary();
  bookmark.replaceKey("/Title", Object::newUnicodeString(title));
  bookmark.replaceKey("/Dest",
                      Object::newArray({transfer.pages().front(), Object::newName("/Fit")}));
  return bookmark;
}

// Each indirect object adds to the time of a save, and some producers make three for a bookmark.
// Only its first use takes an object in, so that one which many share is not multiplied.
Object Direct(Object value, Visits& visits) {
  const bool takes_in = value.isIndirect() && !value.isStream() && visits.IsFirst(value);
  return takes_in ? value.unsafeShallowCopy() : value;
}

// Copies all that lies below the last bookmark of the list.
void CopyDescendants(Transfer& transfer, std::vector<Bookmark>& list) {
  Visits items;
  Visits values;
  for (size_t parent = list.size() - 1; parent < list.size(); ++parent) {
    for (Object item = Get(list[parent].source, "/First");
         item.isDictionary() && items.IsFirst(item); item = Get(item, "/Next")) {
      Object copy = transfer.NewDictionary();
      for (const char* key : kKeptKeys) {
        copy.replaceKey(key, transfer.Copy(Direct(Get(item, key), values)));
      }
      list.push_back({item, copy, parent, Count(item) > 0});
    }
  }
}

// The first of the list stands for the target's outline.
void Link(std::vector<Bookmark>& list, Object outline) {
  list.front().copy = outline;
  for (size_t i = 1; i < list.size(); ++i) AppendChild(list[list[i].parent].copy, list[i].copy);
  for (size_t i = list.size() - 1; i > 0; --i) {
    auto& [source, copy, parent, open, shown_below] = list[i];
    if (shown_below > 0) {
      copy.replaceKey("/Count", Object::newInteger(open ? shown_below : -shown_below));
    }
    list[parent].shown_below += 1 + (open ? shown_below : 0);
  }
  outline.replaceKey("/Count", Object::newInteger(Count(outline) + list.front().shown_below));
}

Object Outline(QPDF& pdf) {
  if (!pdf.getRoot().hasKey("/Outlines")) {
    pdf.getRoot().replaceKey("/Outlines",
                             pdf.makeIndirectObject(Object::parse("<< /Type /Outlines >>")));
  }
  return pdf.getRoot().getKey("/Outlines");
}

}  // namespace

void BringBookmarks(Transfer& transfer, const std::optional<std::string>& title) {
  const Object outline = transfer.SourceEntry("/Outlines");
  std::vector<Bookmark> list = {{outline}};
  if (title && !transfer.pages().empty()) {
    list.push_back({outline, NewFileBookmark(transfer, *title)});
  }
  CopyDescendants(transfer, list);
  if (list.size() == 1) return;
  transfer.OnCommit([&pdf = transfer.target().pdf(), list = std::move(list)]() mutable {
    Link(list, Outline(pdf));
  });
}

}  // namespace ravelo::pdfhost
