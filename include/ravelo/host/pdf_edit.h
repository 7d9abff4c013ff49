/* The host's tables "PagePDEContent", "PDFEditRead" and "PDFEditWrite": what a page or a form
 * draws, as a list of elements.
 *
 * Objects are counted. What a Create or Acquire routine returns is the caller's to release, before
 * the documents that it draws from are closed; what a Get routine returns belongs to the object
 * that was asked. An object that is handed to another is kept by that one as long as needed, so it
 * may be released at once. An object of the wrong type, or an index out of range, raises. */
#pragma once

#include "ravelo/host/pd_model.h"
#include "ravelo/host/pd_sys_font.h"

typedef struct PDEObjectRec* PDEObject;
typedef PDEObject PDEContent, PDEElement, PDEText, PDEPath, PDEForm, PDEContainer;
typedef PDEObject PDEClip, PDEFont, PDEColorSpace, PDEExtGState, PDSysEncoding;

typedef enum PDEType {
  kPDEContent,
  kPDEText,
  kPDEPath,
  kPDEImage,
  kPDEForm,
  kPDEShading,
  kPDEContainer, /* Marked content that belongs to a layer. */
  kPDEClip,
  kPDEFont,
  kPDEColorSpace,
  kPDEExtGState,
  kPDSysEncoding,
} PDEType;

/* The two places where an element can be added. */
enum { kPDEBeforeFirst = -1, kPDEAfterLast = 0x7FFFFFFE };

typedef struct PDEColorSpec {
  PDEColorSpace space; /* Borrowed. Null is DeviceGray. */
  ASFixed value[3];
} PDEColorSpec;

/* Read during the call that takes it. An added element is drawn with this and nothing of what the
 * elements before it have left behind. */
typedef struct PDEGraphicState {
  PDEColorSpec fillColorSpec;
  PDEColorSpec strokeColorSpec;
  ASFixed lineWidth;
  ASFixed miterLimit;
  ASFixed flatness;
  PDEExtGState extGState; /* Borrowed, or null. */
} PDEGraphicState;

enum { kPDETextFill = 0, kPDETextStroke = 1, kPDETextFillAndStroke = 2 };

/* Text has no added spacing or rise, and a horizontal scaling of 100 %. */
typedef struct PDETextState {
  ASFixed fontSize;
  ASInt32 renderMode;
} PDETextState;

/* The one kind of segment, and the one way in which a path is painted. */
enum { kPDERect = 5 };
enum { kPDEFill = 2 };

typedef struct PDEFontInfo {
  ASAtom name;         /* One that PDFindSysFont knows. */
  ASFixed italicAngle; /* In degrees; below 0 for a font that leans to the right. */
} PDEFontInfo;

/* How a font is made: the flags of PDEFontCreateFromSysFont and ...AndEncoding. */
enum { kPDEFontDoNotEmbed = 0x4, kPDEFontEmbedSubset = 0x8063 };

/* What a font in a document still lacks for the text that was written with it. */
enum {
  kPDEFontNeedWidths = 0x10000,
  kPDEFontNeedToUnicode = 0x20000,
  kPDEFontNeedEmbed = 0x40000,
};

typedef struct PagePDEContentTable {
  /* A content of the caller's own: the page changes by PDPageSetPDEContent alone. Acquiring, adding
   * and setting are cheap and leave the page's streams as they are. Counting, getting or removing
   * elements makes the host parse them. */
  PDEContent (*PDPageAcquirePDEContent)(PDPage page);
  /* An element that was added while the document is open can be removed again without a trace. */
  void (*PDPageSetPDEContent)(PDPage page, PDEContent content);
  /* The same as PDERelease. */
  void (*PDPageReleasePDEContent)(PDEContent content);
} PagePDEContentTable;

typedef struct PDFEditReadTable {
  PDEType (*PDEObjectGetType)(PDEObject object);

  /* False for a container, a form or an image whose own layer the context hides. */
  ASBool (*PDEElementIsVisible)(PDEElement element, PDOCContext context);

  /* What is removed from this content is missing wherever the outermost content draws that form;
   * the XObject itself stays as it is. So each form is handed out through one element only: the
   * others answer null, as do forms that are nested absurdly deep, and a walk through all contents
   * always ends. An element that the caller made has an outermost content of its own. */
  PDEContent (*PDEFormGetContent)(PDEForm form);
  PDEContent (*PDEContainerGetContent)(PDEContainer container);

  /* Black, a line width of 1, a miter limit of 10. It holds nothing to release. */
  PDEGraphicState (*PDEDefaultGState)(void);

  /* Later entries. */
  /* Null: the objects that the module made are the host's to release. */
  void (*PDERelease)(PDEObject object);
  /* Elements count from 0, in the order in which they are drawn. */
  ASInt32 (*PDEContentGetNumElems)(PDEContent content);
  PDEElement (*PDEContentGetElem)(PDEContent content, ASInt32 index);
  /* Of a text or a form element that the caller made, in the space of the content that it goes
   * into. A text's box holds its advance, its fonts' ascent and descent and all of its ink, slant
   * and stroke included; it is all zeros without any run. A form's box is its /BBox under its
   * /Matrix and the element's matrix. Raises for text in a font that is not embedded. */
  ASFixedRect (*PDEElementGetBBox)(PDEElement element);
  /* The form XObject that the element draws. */
  CosObj (*PDEFormGetCosObj)(PDEForm form);
  PDEFontInfo (*PDEFontGetInfo)(PDEFont font);
} PDFEditReadTable;

typedef struct PDFEditWriteTable {
  /* Adds a text or a form element that the caller made, at kPDEBeforeFirst or kPDEAfterLast. */
  void (*PDEContentAddElem)(PDEContent content, ASInt32 where, PDEElement element);
  /* A new form XObject in `target` that draws the content, with /FormType 1, that /BBox and its
   * /Resources in place. What it needs of other documents is copied. The content of a form is drawn
   * as that form draws it, under its /Matrix, so that PDEElementGetBBox gives the box for it. */
  CosObj (*PDEContentToCosObj)(PDEContent content, ASFixedRect box, CosDoc target);

  /* An element that draws a form XObject, of any open document, with that form's own resources. */
  PDEForm (*PDEFormCreateFromCosObj)(CosObj form, ASFixedMatrix matrix);
  /* For a form element that the caller made. The clip is in the space of the content. */
  void (*PDEElementSetGState)(PDEElement element, const PDEGraphicState* state);
  void (*PDEElementSetClip)(PDEElement element, PDEClip clip);

  /* A clip leaves what is inside all of its paths, as they were when they were added. */
  PDEClip (*PDEClipCreate)(void);
  PDEPath (*PDEPathCreate)(void);
  void (*PDEPathAddSegment)(PDEPath path, ASInt32 segment, ASFixed x, ASFixed y, ASFixed width,
                            ASFixed height);

  /* "DeviceGray" or "DeviceRGB". */
  PDEColorSpace (*PDEColorSpaceCreateFromName)(ASAtom name);
  PDEExtGState (*PDEExtGStateCreate)(CosObj dictionary);

  PDEText (*PDETextCreate)(void);
  /* Appends a run. The bytes are codes of the font: one byte each, in WinAnsiEncoding, for a font
   * that is not embedded; two each, those of PDTextRunsCreate, for every other font alike. A null
   * text state is filled text of size 1. */
  void (*PDETextAdd)(PDEText text, const char* bytes, size_t size, PDEFont font,
                     const PDEGraphicState* state, const PDETextState* textState,
                     ASFixedMatrix textMatrix);

  /* From the font dictionary of a text run. */
  PDEFont (*PDEFontCreateFromCosObj)(CosObj font);
  /* With kPDEFontDoNotEmbed, for one of the standard fonts. */
  PDEFont (*PDEFontCreateFromSysFont)(PDSysFont font, uint32_t flags);
  /* With kPDEFontEmbedSubset. */
  PDEFont (*PDEFontCreateFromSysFontAndEncoding)(PDSysFont font, PDSysEncoding encoding,
                                                 uint32_t flags);
  /* "Identity-H"; a host that has vertical fonts also takes "Identity-V". */
  PDSysEncoding (*PDSysEncodingCreateFromCMapName)(ASAtom name);

  /* A document has each font once, whichever way it was made. A save completes every font that
   * still needs it; these do so sooner. */
  uint32_t (*PDEFontGetCreateNeedFlags)(PDEFont font, CosDoc doc);
  void (*PDEFontCreateWidthsNow)(PDEFont font, CosDoc doc);
  void (*PDEFontSubsetNow)(PDEFont font, CosDoc doc);
  void (*PDEFontCreateToUnicodeNow)(PDEFont font, CosDoc doc);
  void (*PDEFontEmbedNow)(PDEFont font, CosDoc doc);

  /* Later entries. */
  PDEContent (*PDEContentCreate)(void);
  /* What the other elements look like does not change. */
  void (*PDEContentRemoveElem)(PDEContent content, ASInt32 index);
  void (*PDEClipAddElem)(PDEClip clip, PDEPath path);
  void (*PDEPathSetPaintOp)(PDEPath path, ASInt32 operation);
} PDFEditWriteTable;
