// Graphic states, paths and clips.
#include "host/pdf/atoms.h"
#include "host/pdf/content/form_element.h"
#include "host/pdf/tables.h"

namespace ravelo::pdfhost {
namespace {

PDEGraphicState PDEDefaultGState() { return kDefaultGState; }

PDEColorSpace PDEColorSpaceCreateFromName(ASAtom name) {
  const bool rgb = NameOf(name) == "/DeviceRGB";
  // With just these two spaces, a colour has either one or three components to write.
  Require(rgb || NameOf(name) == "/DeviceGray", "unknown colour space");
  return NewForCaller<ColorSpace>(rgb ? DeviceSpace::kRgb : DeviceSpace::kGray);
}

PDEExtGState PDEExtGStateCreate(CosObj dictionary) {
  Require(Document::Unwrap(dictionary).isDictionary(), "graphics parameters are a dictionary");
  return NewForCaller<ExtGState>(dictionary);
}

void PDEElementSetGState(PDEElement element, const PDEGraphicState* state) {
  // The struct is read during the call, so the caller may change or discard it afterwards. Only
  // forms take a state.
  As<FormElement>(element).SetState(*state);
}

PDEPath PDEPathCreate() { return NewForCaller<Path>(); }

void PDEPathAddSegment(PDEPath path, ASInt32 segment, ASFixed x, ASFixed y, ASFixed width,
                       ASFixed height) {
  Require(segment == kPDERect, "unknown kind of segment");
  // Segments add up in one path. Values of 10, 20, 100 and 50 append "10 20 100 50 re ", the last
  // two being width and height, not a corner.
  As<Path>(path).value +=
      Operands({FromFixed(x), FromFixed(y), FromFixed(width), FromFixed(height)}) + "re ";
}

// Filling is the one accepted operation, so there is nothing to record in the path.
void PDEPathSetPaintOp(PDEPath, ASInt32 operation) {
  Require(operation == kPDEFill, "unknown way of painting");
}

PDEClip PDEClipCreate() { return NewForCaller<Clip>(); }

void PDEClipAddElem(PDEClip clip, PDEPath path) {
  // "W" intersects the clip with the path and "n" ends the path without painting it, so each added
  // path narrows the clip further. The text is copied: segments added to the path later do not
  // reach the clip.
  As<Clip>(clip).value += As<Path>(path).value + "W n ";
}

void PDEElementSetClip(PDEElement element, PDEClip clip) {
  // This too is a copy, so a clip has to be complete before it is set.
  As<FormElement>(element).SetClip(As<Clip>(clip));
}

}  // namespace

void OfferGraphicsRoutines(Tables& tables) {
  RAVELO_OFFER(tables.edit_read, PDEDefaultGState);
  RAVELO_OFFER(tables.edit_write, PDEColorSpaceCreateFromName);
  RAVELO_OFFER(tables.edit_write, PDEExtGStateCreate);
  RAVELO_OFFER(tables.edit_write, PDEElementSetGState);
  RAVELO_OFFER(tables.edit_write, PDEPathCreate);
  RAVELO_OFFER(tables.edit_write, PDEPathAddSegment);
  RAVELO_OFFER(tables.edit_write, PDEPathSetPaintOp);
  RAVELO_OFFER(tables.edit_write, PDEClipCreate);
  RAVELO_OFFER(tables.edit_write, PDEClipAddElem);
  RAVELO_OFFER(tables.edit_write, PDEElementSetClip);
}

}  // namespace ravelo::pdfhost
