/*
 * Describes the editor for watermarks as constant tables that kWatermarkList gathers for the form
 * code. Each field joins a key of the record to a kind of control and, where it depends on other
 * values, to a predicate on the record. The predicates, ranges and checks read the record afresh
 * at each call and keep no state, so a changed type or unit counts at once. Two hooks,
 * ConvertLengths and TakeFirstPage, adjust dependent values after such a change.
 */
#include <algorithm>

#include "companions/editors/forms.h"
#include "companions/editors/item_list.h"
#include "platform/list_files.h"
#include "ravelo/api.h"

namespace ravelo::editors {
namespace {

// These numbers are stored in the record through kTypes, so inserting a kind before the last would
// change what existing records mean.
enum Type { kText, kPicture, kPdfPage, kGroup };

constexpr int kLongestText = 127;
constexpr double kMostInches = 200;

// No Type has the number -1, so a record that reads as -1 fails every predicate below, and Check
// asks for a kind.
constexpr Key kType = {u"Type", u"-1"};
constexpr Key kWords = {u"Text"};
constexpr Key kFont = {u"TextFont", u"Arial"};
constexpr Key kFile = {u"FileName"};
constexpr Key kPage = {u"PageIdentifier", u"0"};
constexpr Key kInclude = {u"Include"};
constexpr Key kCovers = {u"bCoverWholePage"};
constexpr Key kCrosses = {u"bCrossPageWatermark"};
constexpr Key kUnit = {u"Unit"};
constexpr Key kWidth = {u"Width", u"0.53"};
constexpr Key kHeight = {u"Height", u"0.53"};
constexpr Key kXOffset = {u"XOffset"};
constexpr Key kYOffset = {u"YOffset"};
constexpr Key kClearance = {u"Clearance"};
constexpr Key kPosition = {u"Position"};

bool IsText(const Record& item) { return item.GetInt(kType) == kText; }
bool IsPicture(const Record& item) { return item.GetInt(kType) == kPicture; }
bool IsPdfPage(const Record& item) { return item.GetInt(kType) == kPdfPage; }
bool IsGroup(const Record& item) { return item.GetInt(kType) == kGroup; }
bool HasSource(const Record& item) { return IsPicture(item) || IsPdfPage(item); }
// A source that covers the whole page needs no size of its own, so width and height count only
// without that flag.
bool IsSized(const Record& item) { return HasSource(item) && !item.GetInt(kCovers); }
// Text is placed whatever kCovers says; a picture that covers the page is neither placed, split
// nor anchored.
bool IsPlaced(const Record& item) { return IsText(item) || IsSized(item); }
bool IsSplit(const Record& item) { return IsPlaced(item) && item.GetInt(kCrosses); }
// Every placed item is either split or anchored, never both, which lets the two sets of placement
// fields exclude each other.
bool IsAnchored(const Record& item) { return IsPlaced(item) && !item.GetInt(kCrosses); }

struct Unit {
  Text suffix;
  double per_inch;
  int decimals;
};

const Unit& UnitOf(int code) {
  static constexpr Unit kByCode[] = {{u" in", 1, 3}, {u" mm", 25.4, 2}, {u" pt", 72, 2}};
  // The code comes from the record, so anything outside the table is read as inches: 7 and -1 both
  // give entry 0.
  return kByCode[code > 0 && code < std::ssize(kByCode) ? code : 0];
}

// The limit is kept in inches and scaled to the unit: 200 inches become 5080 mm or 14400 pt.
Range Lengths(const Record& item) {
  const Unit& unit = UnitOf(item.GetInt(kUnit));
  return {0, kMostInches * unit.per_inch, unit.suffix, unit.decimals};
}

Range Offsets(const Record& item) {
  Range range = Lengths(item);
  // Offsets run both ways, so in millimeters the range is -5080 to 5080.
  range.least = -range.most;
  return range;
}

Range FontSizes(const Record&) { return {1, 300, u" pt"}; }
Range Angles(const Record&) { return {-90, 90, u"°"}; }
Range PageNumbers(const Record&) { return {1, 99999}; }

// Another unit leaves the watermark as large as it was, and where it was.
void ConvertLengths(const Record& item, int old_unit) {
  // The record must already hold the new unit, as only the old one is passed in. From inches to
  // millimeters the factor is 25.4, and a width of 3 becomes 76.2.
  const double factor = UnitOf(item.GetInt(kUnit)).per_inch / UnitOf(old_unit).per_inch;
  // A length that is stored in the chosen unit must be listed here, or it keeps its number and
  // changes its size. The text size is left out because it is in points whatever the unit.
  for (const Key& key : {kWidth, kHeight, kXOffset, kYOffset, kClearance, kPosition}) {
    item.SetNumber(key, item.GetReal(key) * factor);
  }
}

// The page is read for a picture too, where the user does not see it.
void TakeFirstPage(const Record& item, int /*old_type*/) {
  // A picture goes back to page 1 even if a PDF page had left 5 there; other kinds keep a page of
  // 1 or more.
  if (IsPicture(item) || item.GetInt(kPage) < 1) item.SetNumber(kPage, 1);
}

std::vector<std::u16string> PossibleMembers(const Record& group) {
  std::vector<std::u16string> titles;
  for (const Item& item : ListItems(group.file())) {
    const Record other(group.file(), ItemSection(item.number));
    // Groups are left out, so a group can hold neither itself nor another group.
    if (IsText(other) || HasSource(other)) titles.push_back(item.title);
  }
  return titles;
}

std::optional<Problem> CheckText(const Record& item) {
  if (item.Get(kWords).empty()) return Problem{kWords, u"Enter the text to stamp."};
  if (item.Get(kFont).empty()) return Problem{kFont, u"Choose a font."};
  return std::nullopt;
}

std::optional<Problem> CheckSource(const Record& item) {
  const std::u16string path = item.Get(kFile);
  // A path of exactly kMaxPath characters is already too long.
  if (path.size() >= kMaxPath) return Problem{kFile, u"The path is longer than 259 characters."};
  if (!IsFile(path)) return Problem{kFile, u"Choose a file that exists."};
  for (const Key& key : {kWidth, kHeight}) {
    // A size of 0 is let through when the picture covers the page.
    if (IsSized(item) && item.GetReal(key) == 0) return Problem{key, u"Enter a size above 0."};
  }
  return std::nullopt;
}

std::optional<Problem> CheckGroup(const Record& item) {
  const std::vector<std::u16string> members = SplitUniqueList(item.Get(kInclude));
  // One listed title that still exists is enough, so titles of watermarks that are gone do not
  // make the group fail. The empty result means no problem.
  if (std::ranges::find_first_of(members, PossibleMembers(item)) != members.end()) return {};
  return Problem{kInclude, u"Tick at least one watermark for the group."};
}

std::optional<Problem> Check(const Record& item) {
  if (IsText(item)) return CheckText(item);
  if (HasSource(item)) return CheckSource(item);
  // A type outside the enum ends here, so no record passes without a known kind.
  return IsGroup(item) ? CheckGroup(item) : Problem{kType, u"Choose the kind of watermark."};
}

constexpr Option kTypes[] = {{kText, u"Text"},
                             {kPicture, u"Picture"},
                             {kPdfPage, u"PDF page"},
                             {kGroup, u"Group of watermarks"}};
constexpr Option kStyles[] = {{0, u"Regular"}, {1, u"Bold"}, {2, u"Italic"}, {3, u"Bold italic"}};
constexpr Option kUnits[] = {{0, u"Inches"}, {1, u"Millimeters"}, {2, u"Points"}};
// The list reads row by row from the top, while the codes run clockwise: corners 1 to 4 from the
// top left, edges 5 to 8 from the top, and 0 for the center.
constexpr Option kAnchors[] = {{1, u"Top left"},    {5, u"Top"},    {2, u"Top right"},
                               {8, u"Left"},        {0, u"Center"}, {6, u"Right"},
                               {4, u"Bottom left"}, {7, u"Bottom"}, {3, u"Bottom right"}};
constexpr Option kBindings[] = {
    {0, u"First page on the left"}, {1, u"First page on the right"}, {2, u"First page above"}};

constexpr Text kMacroHint =
    u"%P% page, %N% pages, %B% Bates number, %FileName%,\n"
    u"%Title%, %Author%, %Y%-%M%-%D% date, %% a percent sign";
constexpr Text kPictureFilter =
    u"Pictures (*.png *.jpg *.jpeg *.tif *.tiff *.gif *.bmp *.jp2 *.wmf *.emf)";

// The file key appears twice with different filters, under predicates that never hold together.
// The same holds for fields that share an access key, such as the two angles.
constexpr Field kContent[] = {
    {kType, u"&Kind", Choice{kTypes, kNoOption}, nullptr, {}, TakeFirstPage},
    {kWords, u"&Text", Line{kLongestText}, IsText, kMacroHint},
    {kFont, u"&Font", FontName{}, IsText},
    {{u"TextSize", u"72"}, u"&Size", Number{FontSizes}, IsText},
    {{u"TextStyle", u"1"}, u"St&yle", Choice{kStyles}, IsText},
    {{u"TextColor"}, u"Co&lor", Color{}, IsText},
    {{u"TextAngle"}, u"&Angle", Number{Angles}, IsText},
    {{u"bOutlineOnly"}, u"Outlin&e only", Flag{}, IsText},
    {kFile, u"&File", FilePath{kPictureFilter}, IsPicture},
    {kFile, u"&File", FilePath{u"PDF files (*.pdf)"}, IsPdfPage},
    {kPage, u"&Page", Number{PageNumbers}, IsPdfPage},
    {{u"Rotation"}, u"&Angle", Number{Angles}, HasSource},
    {{u"bMarkedAreaOnly", u"1"}, u"Leave out blank &margins", Flag{}, HasSource},
    {kInclude, u"&Members", Members{PossibleMembers}, IsGroup,
     u"They are stamped in the order in which you tick them."},
};

// Access key A serves both the anchor and the distance along the binding, which works because no
// item is anchored and split at once.
constexpr Field kPlacement[] = {
    {kCovers, u"Cover the whole &page", Flag{}, HasSource},
    {{u"bKeepRatio", u"1"}, u"&Keep the proportions", Flag{}, HasSource},
    {kCrosses, u"&Split over facing pages", Flag{}, IsPlaced},
    {kUnit, u"&Measure in", Choice{kUnits}, IsPlaced, {}, ConvertLengths},
    {kWidth, u"&Width", Number{Lengths}, IsSized},
    {kHeight, u"&Height", Number{Lengths}, IsSized},
    {{u"Anchor"}, u"&Anchor", Choice{kAnchors}, IsAnchored},
    {kXOffset, u"Hori&zontal offset", Number{Offsets}, IsAnchored},
    {kYOffset, u"&Vertical offset", Number{Offsets}, IsAnchored,
     u"Inwards from an edge; else to the right and downwards."},
    {{u"Binding"}, u"&Binding", Choice{kBindings}, IsSplit},
    {kClearance, u"&From the binding", Number{Lengths}, IsSplit},
    {kPosition, u"&Along the binding", Number{Lengths}, IsSplit},
    {{u"Duplex"}, u"&Two-sided: pair pages 2 and 3, 4 and 5, ...", Flag{}, IsSplit},
};

constexpr Page kPages[] = {{u"Content", kContent}, {u"Placement", kPlacement}};

// Type 0 is text; the size of 3 by 3 comes into play once the kind is changed to one with a
// source.
constexpr Preset kPresets[] = {{kType, u"0"}, {kWidth, u"3"}, {kHeight, u"3"}};

}  // namespace

// The members key is the one under which CheckGroup looks up a group's titles, so both must name
// the same entry.
const ListForm kWatermarkList = {.item = {u"Watermarks", kPages, Check},
                                 .no_item = u"No watermark",
                                 .presets = kPresets,
                                 .members_key = kInclude.name};

}  // namespace ravelo::editors
