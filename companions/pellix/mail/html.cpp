/*
 * Parses mail HTML into a tree with libxml2 and writes new HTML from it, keeping the elements,
 * attributes and style properties it knows. SafeHtml builds the tree and a Rewriter walks it
 * without recursion: Enter writes text, pictures and start tags, Leave writes end tags, and open_
 * connects the two. Attribute values pass through SafeValue, which sends styles on to SafeStyle.
 * Pictures come from the caller's PictureFinder, whose result goes into the output as it is.
 */
#include "companions/pellix/mail/html.h"

#include <fmt/core.h>
#include <libxml/HTMLparser.h>

#include <algorithm>
#include <sstream>
#include <vector>

#include "companions/pellix/common/glib_owner.h"
#include "companions/pellix/mail/picture.h"
#include "platform/text.h"

namespace ravelo::pellix {
namespace {

// Lists of names, each between blanks. Of an element in none of them, only the content is kept.
constexpr std::string_view kDroppedElements =
    " applet head iframe script style svg template title ";
// Open writes these without remembering them, so Leave adds no end tag. They must also be in
// kElements to be written at all.
constexpr std::string_view kEmptyElements = " br col hr ";
constexpr std::string_view kBlockElements =
    " article aside figcaption figure footer header main nav section ";
constexpr std::string_view kElements =
    " a address b big blockquote br caption center cite code col colgroup dd del div dl dt em font"
    " h1 h2 h3 h4 h5 h6 hr i ins kbd li ol p pre s small span strike strong sub sup table tbody td"
    " tfoot th thead tr tt u ul ";
constexpr std::string_view kAttributes =
    " align bgcolor border cellpadding cellspacing color colspan dir face rowspan size span start"
    " type valign ";
constexpr std::string_view kProperties =
    " background background-color border border-bottom border-left border-right border-top color"
    " font font-family font-size font-style font-weight margin margin-bottom margin-left"
    " margin-right margin-top padding padding-bottom padding-left padding-right padding-top"
    " text-align text-decoration text-indent ";

// Deeper elements lose their tags, so that the layout program cannot be made to recurse for ever.
constexpr size_t kMaxDepth = 100;

// A name with a blank could match two neighbours at once, as "br col" would in kEmptyElements, so
// it is refused.
bool IsIn(std::string_view list, const std::string& name) {
  return name.find(' ') == std::string::npos && list.find(' ' + name + ' ') != std::string::npos;
}

const char* Chars(const xmlChar* text) { return text ? reinterpret_cast<const char*>(text) : ""; }

std::string Normalized(const std::string& text) {
  return WideToUtf8(ToLower(Trim(Utf8ToWide(text))));
}

std::string ValueOf(const xmlAttr* attribute) {
  return attribute && attribute->children ? Chars(attribute->children->content) : "";
}

std::string Attribute(const xmlNode* element, const char* name) {
  return ValueOf(xmlHasProp(element, reinterpret_cast<const xmlChar*>(name)));
}

// A width or height in pixels; 0 for any other.
int Pixels(const std::string& size) {
  return size.find('%') == std::string::npos ? std::max(0, ParseInt(Utf8ToWide(size))) : 0;
}

// Without brackets, escapes and comments, a value can name no other file.
bool IsPlainValue(std::string value) {
  // The one opening bracket allowed is that of the first rgb(. From color: rgb(1,2,3) this leaves
  // color: 1,2,3), which passes, while a second rgb( would fail. The value must be in lower case
  // already, as SafeStyle makes it, since the searches are case-sensitive.
  if (const size_t color = value.find("rgb("); color != std::string::npos) value.erase(color, 4);
  return value.find_first_of("(\\/@{}<") == std::string::npos &&
         value.find("url") == std::string::npos;
}

// Lowers the case of the whole style, splits it at semicolons and keeps the declarations that
// pass: "Color: Red; position: fixed" becomes "color: red;" because position is not in
// kProperties.
std::string SafeStyle(const std::string& style) {
  std::string safe;
  std::istringstream declarations(Normalized(style));
  for (std::string declaration; std::getline(declarations, declaration, ';');) {
    const size_t colon = declaration.find(':');
    if (colon != std::string::npos && IsIn(kProperties, Normalized(declaration.substr(0, colon))) &&
        IsPlainValue(declaration)) {
      safe += declaration + ';';
    }
  }
  return safe;
}

bool IsOutwardLink(const std::string& target) {
  const std::string text = Normalized(target);
  return text.starts_with("http://") || text.starts_with("https://") || text.starts_with("mailto:");
}

// Empty for an attribute that is to go.
std::string SafeValue(const std::string& name, const std::string& value) {
  if (name == "style") return SafeStyle(value);
  if (name == "href") return IsOutwardLink(value) ? value : "";
  if ((name == "color" || name == "bgcolor") && value.size() == 4 && value[0] == '#') {
    // The layout program misreads the short form in an attribute.
    return fmt::format("#{0}{0}{1}{1}{2}{2}", value[1], value[2], value[3]);
  }
  // With kTextWidth at 620, a width of 800 becomes 100%, while 50% counts as 0 pixels and stays as
  // written.
  if (name == "width") return Pixels(value) > kTextWidth ? "100%" : value;
  return IsIn(kAttributes, name) ? value : "";
}

class Rewriter {
 public:
  explicit Rewriter(const PictureFinder& find_picture) : find_picture_(find_picture) {}

  std::string Rewrite(const xmlNode* node) {
    // Goes down to the first child if Enter wants the content, otherwise on to the next sibling,
    // climbing and closing parents until one has a sibling. Above the top, node becomes null,
    // which matches no open element in Leave and ends the walk.
    while (node) {
      if (Enter(node) && node->children) {
        node = node->children;
        continue;
      }
      for (Leave(node); node && !node->next; Leave(node)) node = node->parent;
      if (node) node = node->next;
    }
    return std::move(html_);
  }

 private:
  // Whether the node's content is wanted.
  bool Enter(const xmlNode* node) {
    if (node->type == XML_TEXT_NODE) html_ += Escape(Chars(node->content));
    if (node->type != XML_ELEMENT_NODE) return false;
    const std::string name = Chars(node->name);
    if (name == "img") WritePicture(node);
    if (IsIn(kBlockElements, name)) Open(node, "div");
    // No name is in both this list and kBlockElements, so an element gets one start tag at most.
    // One in neither, such as body, gets none, yet its children are still visited.
    if (IsIn(kElements, name)) Open(node, name);
    return !IsIn(kDroppedElements, name);
  }

  void Open(const xmlNode* element, const std::string& name) {
    // At 100 open elements the tag is left out, and as the element is not put in open_, Leave
    // writes no end tag for it either.
    if (open_.size() == kMaxDepth) return;
    html_ += '<' + name;
    for (const xmlAttr* attribute = element->properties; attribute; attribute = attribute->next) {
      const std::string value = SafeValue(Chars(attribute->name), ValueOf(attribute));
      if (!value.empty()) html_ += fmt::format(" {}=\"{}\"", Chars(attribute->name), Escape(value));
    }
    html_ += '>';
    if (!IsIn(kEmptyElements, name)) open_.emplace_back(element, name);
  }

  void Leave(const xmlNode* node) {
    // Elements close in the reverse of the order they opened, so comparing the last entry is
    // enough.
    if (open_.empty() || open_.back().first != node) return;
    html_ += "</" + open_.back().second + '>';
    open_.pop_back();
  }

  void WritePicture(const xmlNode* element) {
    const std::string picture =
        find_picture_(Attribute(element, "src"), Pixels(Attribute(element, "width")));
    const std::string description = Attribute(element, "alt");
    html_ += picture.empty() && !description.empty() ? '[' + Escape(description) + ']' : picture;
  }

  const PictureFinder& find_picture_;
  std::string html_;
  std::vector<std::pair<const xmlNode*, std::string>> open_;
};

}  // namespace

// Writes the four characters that have a meaning in markup as numbers, so a double quote becomes
// &#34; and cannot end an attribute. Control characters other than newline and tab are dropped.
// The cast to unsigned keeps the bytes of multi-byte UTF-8 characters, which are negative where
// char is signed.
std::string Escape(std::string_view text) {
  std::string escaped;
  for (const char character : text) {
    if (character == '&' || character == '<' || character == '>' || character == '"') {
      escaped += fmt::format("&#{};", int{character});
    } else if (static_cast<unsigned char>(character) >= ' ' || character == '\n' ||
               character == '\t') {
      escaped += character;
    }
  }
  return escaped;
}

std::string SafeHtml(const std::string& html, const PictureFinder& find_picture) {
  // The text is UTF-8 by now, so HTML_PARSE_IGNORE_ENC makes the parser disregard a charset named
  // in the document itself. XML_PARSE_HUGE lifts the parser's built-in size limits.
  constexpr int kOptions = HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING |
                           HTML_PARSE_NONET | HTML_PARSE_IGNORE_ENC | int{XML_PARSE_HUGE};
  const Owned<xmlDoc, xmlFreeDoc> document(
      htmlReadDoc(reinterpret_cast<const xmlChar*>(html.c_str()), nullptr, "UTF-8", kOptions));
  return document ? Rewriter(find_picture).Rewrite(document->children) : "";
}

}  // namespace ravelo::pellix
