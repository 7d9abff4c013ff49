// The forms for what the printer driver reads.
#include "companions/editors/forms.h"

namespace ravelo::editors {
namespace {

// The range is the same for every item, so the record is not looked at.
Range Qualities(const Record&) { return {0, 100}; }

// With the key missing or empty, the quality reads as 80, the fallback.
constexpr Field kCompression[] = {
    {{u"AutoCompressionRate", u"80"},
     u"Picture &quality",
     Number{Qualities},
     nullptr,
     u"Lower values give smaller files.\nAt 100, compression loses nothing."},
};
constexpr Page kCompressionPages[] = {{u"Pictures", kCompression}};

constexpr Page kFontPages[] = {{.title = u"Fonts",
                                .note = u"The fonts that a document uses are always embedded,\n"
                                        u"so an item has a name and nothing else to set."}};

// Naming a section makes Record ignore its item section, so these keys work with a Record of the
// whole file. There is no fallback text.
constexpr Key Word(Text name) { return {name, {}, u"Setting"}; }

// The condition for the three fields that refine tagging: with Tag at 0 they do not apply.
bool IsTagged(const Record& file) { return file.GetInt(Word(u"Tag")) != 0; }

// The letter after each & is the field's access key. All of them differ within this page, and a
// new label needs a free letter.
constexpr Field kWord[] = {
    {Word(u"Metadata"), u"Keep the document's &properties", Flag{}},
    {Word(u"Bookmark"), u"Make &bookmarks of headings", Flag{}},
    {Word(u"NoteLink"), u"Link &footnotes and endnotes", Flag{}},
    {Word(u"InternetLink"), u"Link &web addresses", Flag{}},
    {Word(u"CrossDocuLink"), u"Link other &documents", Flag{}},
    {Word(u"CrossRefLink"), u"Link cross-&references", Flag{}},
    {Word(u"TextBox"), u"Convert te&xt boxes", Flag{}},
    {Word(u"Comment"), u"Keep co&mments", Flag{}},
    {Word(u"Tag"), u"&Tag the document's structure", Flag{}},
    {Word(u"TextBoxTag"), u"Tag t&ext boxes", Flag{}, IsTagged},
    {Word(u"ShapeTag"), u"Tag &shapes", Flag{}, IsTagged},
    {Word(u"InlineShapeTag"), u"Tag shapes within a &line", Flag{}, IsTagged},
};
constexpr Page kWordPages[] = {{u"Word documents", kWord}};

}  // namespace

// Without a `no_item` text, ListDialog does not let the last item be deleted.
const ListForm kCompressionList = {.item = {u"Compression", kCompressionPages}};
const ListForm kFontList = {.item = {u"Font Embedding", kFontPages}};
const Form kWordForm = {u"Word Settings", kWordPages};

}  // namespace ravelo::editors
