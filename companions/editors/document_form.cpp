/*
 * Describes the document information form as constant tables, which kDocumentForm joins into three
 * pages. The only behaviour is in two small functions, one that decides whether the information
 * fields apply and one that gives the range of a page number. A FormView keeps pointers into these
 * tables, so they have to outlive it.
 */
#include "companions/editors/forms.h"
#include "companions/editors/info_entries.h"

namespace ravelo::editors {
namespace {

constexpr Key kStrips = {u"bDoNotAddDocuInfo", {}, u"General"};

constexpr Key Info(Text name) { return {name, {}, kInfoSection}; }
constexpr Key Opening(Text name, Text fallback = {}) { return {name, fallback, u"Open Option"}; }

// Only the value 1 makes the information fields go away.
bool Adds(const Record& file) { return file.GetInt(kStrips) != 1; }

// The range is the same for every record; the parameter is there because Number takes a function
// of this type.
Range PageNumbers(const Record&) { return {1, 99999}; }

constexpr Line kInfoLine = {kLongestInfoText};

// The last row has no condition. It stays in view when it hides the eight above it, so that the
// user can untick it again.
constexpr Field kDescription[] = {
    {Info(u"Title"), u"&Title", kInfoLine, Adds},
    {Info(u"Subject"), u"&Subject", kInfoLine, Adds},
    {Info(u"Author"), u"&Author", kInfoLine, Adds},
    {Info(u"Keywords"), u"&Keywords", kInfoLine, Adds},
    {Info(u"Creator"), u"Cr&eator", kInfoLine, Adds},
    {Info(u"Producer"), u"&Producer", kInfoLine, Adds},
    {Info(u"BaseURL"), u"&Base of links", kInfoLine, Adds},
    {Info(u"Lang"), u"&Language", kInfoLine, Adds,
     u"Such as en-GB. Where a field is empty, the document keeps its own."},
    {kStrips, u"&Remove the document's information instead of adding any", Flag{}},
};

// This is the page's one field, so when Adds is false FormView hides the whole tab.
constexpr Field kCustom[] = {{Info(u"Custom"), u"&Entries", CustomEntries{}, Adds}};

// The order is the one the user sees, and the file stores the value: "Fit the page" is second in
// the list but is stored as 3.
constexpr Option kMagnifications[] = {{0, u"As the viewer likes"},
                                      {3, u"Fit the page"},
                                      {2, u"Fit the width"},
                                      {1, u"Fit the width of the content"},
                                      {4, u"25%"},
                                      {5, u"50%"},
                                      {6, u"75%"},
                                      {7, u"100%"},
                                      {8, u"125%"},
                                      {9, u"150%"},
                                      {10, u"200%"},
                                      {11, u"400%"},
                                      {12, u"800%"},
                                      {13, u"1600%"}};
constexpr Option kLayouts[] = {{0, u"As the viewer likes"},
                               {1, u"One page"},
                               {2, u"One column"},
                               {3, u"Two pages"},
                               {4, u"Two columns"},
                               {5, u"Two pages, the first alone"},
                               {6, u"Two columns, the first page alone"}};
constexpr Option kPanes[] = {
    {0, u"None"}, {1, u"Bookmarks"}, {2, u"Page thumbnails"}, {3, u"Attachments"}, {4, u"Layers"}};
constexpr Option kWindows[] = {
    {0, u"As the viewer likes"}, {1, u"Fitted to the page"}, {2, u"Centered"}, {4, u"Full screen"}};

// The first page falls back to 1, the least that PageNumbers allows.
constexpr Field kOpening[] = {
    {Opening(u"InitialPage", u"1"), u"&First page", Number{PageNumbers}},
    {Opening(u"Magnification"), u"&Zoom", Choice{kMagnifications}},
    {Opening(u"Layout"), u"&Layout", Choice{kLayouts}},
    {Opening(u"NavigationPane"), u"Side &pane", Choice{kPanes}},
    {Opening(u"InitialWindow"), u"&Window", Choice{kWindows}},
    {Opening(u"bDocumentTitle"), u"Show the &title in place of the file's name", Flag{}},
    {Opening(u"bHideMenubar"), u"Hide the &menu bar", Flag{}},
    {Opening(u"bHideToolbar"), u"Hide the tool &bars", Flag{}},
    {Opening(u"bHideControl"), u"&Hide the window's controls", Flag{}},
};

constexpr Page kPages[] = {
    {u"Description", kDescription}, {u"Custom entries", kCustom}, {u"When opened", kOpening}};

}  // namespace

// It has no check of its own, so editors::FindProblem tests just the range of the first page. The
// extern declaration in forms.h is what makes this constant visible to other sources.
const Form kDocumentForm = {u"Document Information", kPages};

}  // namespace ravelo::editors
