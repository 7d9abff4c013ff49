/*
 * Turns the MIME tree of a message into one string of HTML and a list of attachment names.
 * ReadBody gives the root to a BodyReader, which checks the depth, indexes the parts that HTML may
 * name, then walks the tree in order and appends texts and pictures. Indexing comes first because
 * an HTML text can stand before the pictures it names. Parts that are not body text gather in
 * others_, and after the walk shown_ helps decide which are listed. The part pointers are borrowed
 * from the message, which must outlive the reader.
 */
#include "companions/pellix/mail/body.h"

#include <fmt/core.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>

#include "companions/pellix/common/glib_owner.h"
#include "companions/pellix/mail/html.h"
#include "companions/pellix/mail/picture.h"

namespace ravelo::pellix {
namespace {

using OwnedText = Owned<char, g_free>;

bool HasType(GMimeObject* part, const char* type, const char* subtype) {
  return g_mime_content_type_is_type(g_mime_object_get_content_type(part), type, subtype);
}

// A part without a Content-Disposition header counts as not attached, just like an inline one.
bool IsAttached(GMimeObject* part) {
  GMimeContentDisposition* disposition = g_mime_object_get_content_disposition(part);
  return disposition && g_mime_content_disposition_is_attachment(disposition);
}

bool IsText(GMimeObject* part) {
  return GMIME_IS_PART(part) && (HasType(part, "text", "plain") || HasType(part, "text", "html"));
}

bool IsRichText(GMimeObject* part) {
  return HasType(part, "application", "rtf") || HasType(part, "text", "rtf");
}

// Decoded, a part is never larger than it is stored, so one stored larger than `most` is left as it
// is.
std::optional<std::string> BytesOf(GMimeObject* part, int64_t most) {
  GMimeDataWrapper* content =
      GMIME_IS_PART(part) ? g_mime_part_get_content(GMIME_PART(part)) : nullptr;
  if (!content) return "";
  if (g_mime_stream_length(g_mime_data_wrapper_get_stream(content)) > most) return std::nullopt;
  const Owned<GMimeStream> stream(g_mime_stream_mem_new());
  g_mime_data_wrapper_write_to_stream(content, stream.get());
  const GByteArray* bytes = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(stream.get()));
  return std::string(bytes->data, bytes->data + bytes->len);
}

// The office suite would take far longer than it is given to lay out more.
std::string TextBytesOf(GMimeObject* part) {
  constexpr int64_t kLongestText = 32 << 20;
  std::optional<std::string> bytes = BytesOf(part, kLongestText);
  if (!bytes) {
    throw std::runtime_error(fmt::format(
        "the message has a text of more than {} MB, too long to lay out", kLongestText >> 20));
  }
  return *std::move(bytes);
}

// Mail often declares no character set, or a wrong one.
std::string TextOf(GMimeObject* part) {
  const std::string bytes = TextBytesOf(part);
  const char* declared = g_mime_object_get_content_type_parameter(part, "charset");
  const char* charset = declared ? g_mime_charset_iconv_name(declared) : "UTF-8";
  // What is called Latin-1 is nearly always its superset with the typographic quotes.
  if (g_ascii_strcasecmp(charset, "iso-8859-1") == 0) charset = "CP1252";
  // g_convert gives null when the bytes do not fit the candidate or its name is unknown, so a
  // wrong declaration moves on to UTF-8. Text that is neither falls through to the lenient
  // decoding below.
  for (const char* candidate : {charset, "UTF-8"}) {
    gsize size = 0;
    const OwnedText text(g_convert(bytes.data(), static_cast<gssize>(bytes.size()), "UTF-8",
                                   candidate, nullptr, &size, nullptr));
    if (!text) continue;
    std::string converted(text.get(), size);
    // SafeHtml hands the text to the parser as a C string, which a NUL would cut short.
    std::erase(converted, '\0');
    return converted;
  }
  // This passes over the bytes that do not fit.
  const char* charsets[] = {charset, "CP1252", nullptr};
  const Owned<GMimeParserOptions, g_mime_parser_options_free> options(g_mime_parser_options_new());
  g_mime_parser_options_set_fallback_charsets(options.get(), charsets);
  return OwnedText(g_mime_utils_decode_8bit(options.get(), bytes.data(), bytes.size())).get();
}

// Falls back from the file name to the name parameter, then to an embedded message's subject, and
// last to the type, so a nameless PNG is listed as (image/png).
std::string NameOf(GMimeObject* part) {
  const char* name = g_mime_object_get_content_disposition_parameter(part, "filename");
  if (!name) name = g_mime_object_get_content_type_parameter(part, "name");
  if (!name && GMIME_IS_MESSAGE_PART(part)) {
    GMimeMessage* message = g_mime_message_part_get_message(GMIME_MESSAGE_PART(part));
    if (message) name = g_mime_message_get_subject(message);
  }
  if (name && *name) return name;
  const OwnedText type(g_mime_content_type_get_mime_type(g_mime_object_get_content_type(part)));
  return std::string("(") + type.get() + ')';
}

// Empty for anything but a multipart. An embedded message is therefore not descended into, but
// treated as one part.
std::vector<GMimeObject*> ChildrenOf(GMimeObject* part) {
  std::vector<GMimeObject*> children;
  if (!GMIME_IS_MULTIPART(part)) return children;
  GMimeMultipart* multipart = GMIME_MULTIPART(part);
  for (int i = 0; i < g_mime_multipart_get_count(multipart); ++i) {
    children.push_back(g_mime_multipart_get_part(multipart, i));
  }
  return children;
}

// Mail programs nest a few levels; the parser leaves out what lies very deep, body text and all.
constexpr int kDeepestNesting = 100;

// The root starts with 100 levels and a child gets one fewer, so a part 100 levels below the root
// passes and one at 101 makes this true. The recursion itself ends there, and as Read calls this
// first, the recursive walks after it are bounded too.
bool NestsDeeperThan(GMimeObject* part, int levels) {
  if (levels < 0) return true;
  const std::vector<GMimeObject*> children = ChildrenOf(part);
  return std::ranges::any_of(
      children, [&](GMimeObject* child) { return NestsDeeperThan(child, levels - 1); });
}

class BodyReader {
 public:
  Body Read(GMimeObject* root) {
    if (NestsDeeperThan(root, kDeepestNesting)) {
      throw std::runtime_error(fmt::format(
          "the message has parts nested more than {} levels deep, too deep to be read whole",
          kDeepestNesting));
    }
    IndexPictures(root);
    Show(root);
    // A part declared an attachment is listed even when its picture is already in the body.
    for (GMimeObject* part : others_) {
      if (IsAttached(part) || !shown_.contains(part)) body_.attachments.push_back(NameOf(part));
    }
    return body_;
  }

 private:
  void IndexPictures(GMimeObject* part) {
    if (const char* id = g_mime_object_get_content_id(part)) {
      // GMime gives the id without its angle brackets, so the key has the form that an img source
      // uses. Where two parts share a name, the later one wins.
      named_[std::string("cid:") + id] = part;
    }
    if (const char* place = g_mime_object_get_header(part, "Content-Location")) {
      named_[place] = part;
    }
    for (GMimeObject* child : ChildrenOf(part)) IndexPictures(child);
  }

  void Show(GMimeObject* part) {
    const bool is_sealed = HasType(part, "multipart", "encrypted") ||
                           HasType(part, "application", "pkcs7-mime") ||
                           HasType(part, "application", "x-pkcs7-mime");
    if (is_sealed && body_.html.empty()) {
      throw std::runtime_error("the message is encrypted or sealed in a signature");
    }
    // An RTF form beside a plain or HTML one that is not empty does not get here, as ShowBestOf
    // picks the other; a lone RTF form does.
    if (IsRichText(part) && !IsAttached(part) && body_.html.empty()) {
      throw std::runtime_error("the message has its text only as RTF");
    }
    if (HasType(part, "multipart", "alternative")) return ShowBestOf(ChildrenOf(part));
    for (GMimeObject* child : ChildrenOf(part)) Show(child);
    if (GMIME_IS_MULTIPART(part)) return;
    if (IsText(part) && !IsAttached(part)) return ShowText(part);

    others_.push_back(part);
    // Earlier HTML may have placed this picture already, so it is not repeated. One marked as an
    // attachment is added here only if the RTF form names it.
    if ((!IsAttached(part) || IsNamedInRichText(part)) && !shown_.contains(part)) {
      const std::string picture = pictures_.Element(PictureBytesOf(part), 0);
      if (!picture.empty() && shown_.insert(part).second) body_.html += "<p>" + picture + "</p>\n";
    }
  }

  bool IsNamedInRichText(GMimeObject* part) const {
    const char* id = g_mime_object_get_content_id(part);
    return id && *id && rich_text_.find(std::string("cid:") + id) != std::string::npos;
  }

  // The richest form comes last.
  void ShowBestOf(const std::vector<GMimeObject*>& forms) {
    for (GMimeObject* form : forms) {
      if (IsRichText(form)) rich_text_ = TextBytesOf(form);
    }
    // The search runs from the end, so of plain and HTML it takes the HTML, but passes over an
    // empty HTML text for the plain one. A multipart qualifies without a look inside. If nothing
    // qualifies, the forms are shown one after the other.
    const auto best = std::find_if(forms.rbegin(), forms.rend(), [](GMimeObject* form) {
      return GMIME_IS_MULTIPART(form) || (IsText(form) && !TextBytesOf(form).empty());
    });
    if (best != forms.rend()) return Show(*best);
    for (GMimeObject* form : forms) Show(form);
  }

  void ShowText(GMimeObject* part) {
    const auto find_picture = [this](const std::string& source, int wanted_width) {
      return FindPicture(source, wanted_width);
    };
    body_.html += HasType(part, "text", "html")
                      ? "<div>" + SafeHtml(TextOf(part), find_picture) + "</div>\n"
                      : "<pre>" + Escape(TextOf(part)) + "</pre>\n";
  }

  std::string FindPicture(const std::string& source, int wanted_width) {
    if (source.starts_with("data:")) {
      gsize size = 0;
      // Without a comma, find gives npos, and npos + 1 wraps to 0, so the decoding then starts at
      // the beginning of the source.
      const Owned<guchar, g_free> bytes(g_base64_decode(&source[source.find(',') + 1], &size));
      return pictures_.Element({reinterpret_cast<const char*>(bytes.get()), size}, wanted_width);
    }
    const OwnedText unescaped(g_uri_unescape_string(source.c_str(), nullptr));
    // The source is tried as written and then with its escapes undone, so cid:a%2Bb also finds
    // cid:a+b. An invalid escape makes unescaped null, and the second try is skipped.
    auto found = named_.find(source);
    if (found == named_.end() && unescaped) found = named_.find(unescaped.get());
    if (found == named_.end()) return "";
    std::string picture = pictures_.Element(PictureBytesOf(found->second), wanted_width);
    if (!picture.empty()) shown_.insert(found->second);
    return picture;
  }

  // Each part is decoded once, however often it is named. One too large to be shown at all stays
  // as it is, and so is named among the attachments.
  const std::string& PictureBytesOf(GMimeObject* part) {
    // An empty string is stored for a part over the limit, so a later request does not measure it
    // again. References into a std::map stay valid as it grows, which lets the bytes be handed out
    // uncopied.
    auto [found, is_new] = pictures_bytes_.try_emplace(part);
    if (is_new) found->second = BytesOf(part, kMostPictureBytes).value_or("");
    return found->second;
  }

  Body body_;
  // An RTF form is not shown, as it can refer to other files. Its pictures follow the plain text.
  std::string rich_text_;
  std::map<std::string, GMimeObject*> named_;
  std::vector<GMimeObject*> others_;
  std::set<GMimeObject*> shown_;
  std::map<GMimeObject*, std::string> pictures_bytes_;
  PagePictures pictures_;
};

}  // namespace

// A message without a MIME part gives an empty body rather than an error.
Body ReadBody(GMimeMessage* message) {
  GMimeObject* root = g_mime_message_get_mime_part(message);
  return root ? BodyReader().Read(root) : Body{};
}

}  // namespace ravelo::pellix
