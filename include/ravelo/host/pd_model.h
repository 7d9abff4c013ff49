/* The host's table "PDModel": documents, their security and their pages. Pages count from 0. */
#pragma once

#include "ravelo/host/core.h"

typedef uint32_t PDPerms;
enum { kPDPermOpen = 1, kPDPermOwner = 2 };
#define kPDPermAll 0xFFFFFFFFu

/* The arguments of PDDocPermRequest and its answer. */
enum { kPDPermObjectDocument = 1, kPDPermOperationAll = 1 };
enum { kPDPermGranted = 0, kPDPermDenied = 1 };

/* Called inside PDDocOpenEx for a document that does not open without a password. It calls
 * PDDocAuthorize, answers whether that succeeded, and must not let an error pass. */
typedef ASBool (*PDAuthProc)(PDDoc doc, void* clientData);

/* What a document's users may do: the bits of StdSecurityData.permissions. */
enum {
  kAllowPrint = 0x4,
  kAllowModify = 0x8,
  kAllowCopy = 0x10,
  kAllowAnnotate = 0x20,
  kAllowFillForms = 0x100,
  kAllowAccessibility = 0x200,
  kAllowAssemble = 0x400,
  kAllowFullQualityPrint = 0x800,
};

enum { kCipherRc4 = 2, kCipherAes128 = 6, kCipherAes256 = 7 };

/* How the "Standard" security handler encrypts. An open password without an owner password serves
 * as both. */
typedef struct StdSecurityData {
  uint32_t size;
  ASBool newUserPassword;
  ASBool hasUserPassword;
  char userPassword[256];
  ASBool newOwnerPassword;
  ASBool hasOwnerPassword;
  char ownerPassword[256];
  uint32_t permissions;
  int32_t keyLength; /* In bytes. */
  int32_t revision;
  ASBool encryptMetadata;
  int32_t encryptMethod;
  ASBool reserved;
} StdSecurityData;

static_assert(offsetof(StdSecurityData, permissions) == 524, "fixed layout");
static_assert(sizeof(StdSecurityData) == 548, "fixed layout");

/* Save flags. A host may always save in full, and always collect garbage. */
enum {
  kSaveIncremental = 0,
  kSaveFull = 0x1,
  kSaveLinearized = 0x4,
  kSaveCollectGarbage = 0x20,
};
enum { kSave2ObjectStreams = 0x2 };

typedef struct PDDocSaveParams {
  uint32_t size;
  uint16_t saveFlags;
  ASPathName newPath;
  ASFileSys fileSys;
  /* The version in the header, which the host raises to what the cipher needs. */
  int16_t major;
  int16_t minor;
  uint32_t saveFlags2;
} PDDocSaveParams;

enum { kPDBeforeFirstPage = -1 };

/* The flags of PDDocInsertPages. With the first, the source's bookmarks hang under a new one that
 * is named after its file; with the others they follow at the top level. */
enum { kPDInsertUnderFileBookmark = 0x3000, kPDInsertPlain = 0x9000, kPDInsertCover = 0x1003 };

typedef CosObj PDViewDestination;
typedef CosObj PDAction;

/* A document flag: a run of changes is under way, which a viewer need not show one by one. */
enum { kPDDocChangesPending = 0x08000000 };

/* An annotation is its dictionary. */
typedef CosObj PDAnnot;
enum { kPDAnnotInvisible = 0x1, kPDAnnotHidden = 0x2, kPDAnnotNoView = 0x20 };

/* Which layers show when a document is opened. It belongs to the document. */
typedef struct PDOCContextRec* PDOCContext;

/* How a code is written: without a high byte that is 0, as its low byte, or as both bytes. */
enum { kEncodeMixed = 0, kEncodeOneByte = 1, kEncodeTwoBytes = 2 };

/* The characters of a text that one font shows, each once. A character is a UTF-16 unit. */
typedef struct TextRunFontTable {
  ASInt32 count;
  ASInt32 reserved;
  const char16_t* characters;
  const uint16_t* codes;
  const uint16_t* widths; /* In thousandths of the font size. */
  CosObj font;            /* For PDEFontCreateFromCosObj. */
  ASBool used;
  ASAtom resourceName; /* The caller's to write; the host does not read it. */
  ASInt32 encodingMode;
} TextRunFontTable;

typedef struct TextRunRecord {
  uint16_t codePage; /* Of the run's script: 932, 936, 949, 874, or else 1252. */
  TextRunFontTable tables[2];
} TextRunRecord;

typedef struct PDModelTable {
  /* Documents. A save leaves the old file or the whole new one, never a part. */
  PDDoc (*PDDocCreate)(void);
  PDDoc (*PDDocOpenEx)(ASPathName path, ASFileSys fileSys, PDAuthProc authorize, void* clientData,
                       ASBool repair);
  void (*PDDocClose)(PDDoc doc);
  /* Saves into the document's own file, at the version that it has. */
  void (*PDDocSave)(PDDoc doc, uint16_t saveFlags);
  void (*PDDocSaveWithParams)(PDDoc doc, const PDDocSaveParams* params);
  /* The file belongs to the document. Raises for a document that was not opened from one. */
  ASFile (*PDDocGetFile)(PDDoc doc);
  CosDoc (*PDDocGetCosDoc)(PDDoc doc);
  uint32_t (*PDDocGetFlags)(PDDoc doc);
  void (*PDDocSetFlags)(PDDoc doc, uint32_t flags);
  void (*PDDocClearFlags)(PDDoc doc, uint32_t flags);
  PDOCContext (*PDDocGetOCContext)(PDDoc doc);

  /* Document information, as PDF text strings, kept in step with an XMP packet. PDDocGetInfo copies
   * at most `size` bytes and answers the whole value's length. */
  size_t (*PDDocGetInfo)(PDDoc doc, const char* key, char* buffer, size_t size);
  void (*PDDocSetInfo)(PDDoc doc, const char* key, const char* bytes, size_t size);

  /* Access. The "Standard" handler's authorisation data are a narrow password, or null. */
  PDPerms (*PDDocAuthorize)(PDDoc doc, PDPerms wanted, const void* authData);
  PDPerms (*PDDocGetPermissions)(PDDoc doc);
  ASInt32 (*PDDocPermRequest)(PDDoc doc, ASInt32 object, ASInt32 operation);
  ASBool (*PDDocGetAuthData)(PDDoc doc, PDPerms wanted, void** authData);
  void (*PDDocReleaseAuthData)(PDDoc doc, void* authData);

  /* The security of the next save, which is the document's own until it is set. Setting it needs
   * owner access; the null atom is no security. The record belongs to the document. */
  ASAtom (*PDDocGetNewCryptHandler)(PDDoc doc);
  void (*PDDocSetNewCryptHandler)(PDDoc doc, ASAtom handler);
  StdSecurityData* (*PDDocGetNewSecurityData)(PDDoc doc);
  void (*PDDocSetNewSecurityData)(PDDoc doc, const StdSecurityData* data);

  /* Pages, which are released before their document is closed. */
  ASInt32 (*PDDocGetNumPages)(PDDoc doc);
  PDPage (*PDDocAcquirePage)(PDDoc doc, ASInt32 index);
  PDPage (*PDDocCreatePage)(PDDoc doc, ASInt32 afterIndex, ASFixedRect mediaBox);
  /* Appends all pages of `source` to a document from PDDocCreate, or raises and adds nothing. They
   * bring their annotations, form fields, layers, labels, article threads, named destinations and
   * bookmarks, but not the source's attached files. A name that is taken gets a number. */
  void (*PDDocInsertPages)(PDDoc doc, PDDoc source, uint16_t flags);
  void (*PDPageRelease)(PDPage page);
  /* The page's own, or those that it inherits. */
  CosObj (*PDPageGetCosResources)(PDPage page);
  /* What a viewer shows: the crop box cut to the media box. */
  ASFixedRect (*PDPageGetCropBox)(PDPage page);
  /* 0, 90, 180 or 270. */
  ASInt32 (*PDPageGetRotate)(PDPage page);
  /* Turns the page upright and takes the lower left corner of what is shown to the origin. */
  ASFixedMatrix (*PDPageGetDefaultMatrix)(PDPage page);
  void (*PDPageAddCosResource)(PDPage page, const char* type, const char* name, CosObj resource);
  void (*PDPageAddCosContents)(PDPage page, CosObj stream);

  /* The box around all that the page's content shows, without hidden layers and annotations, cut to
   * the crop box; all zeros for a blank page. */
  ASFixedRect (*PDPageGetBBox)(PDPage page);
  /* Renews the /LastModified of a page that has one, by which an editor knows its data as stale. */
  void (*PDPageNotifyContentsChanged)(PDPage page);

  /* An annotation on a hidden layer has kPDAnnotHidden, and so has one that is no dictionary. */
  ASInt32 (*PDPageGetNumAnnots)(PDPage page);
  PDAnnot (*PDPageGetAnnot)(PDPage page, ASInt32 index);
  uint32_t (*PDAnnotGetFlags)(PDAnnot annot);
  ASFixedRect (*PDAnnotGetRect)(PDAnnot annot);

  /* Shares the characters of a text out among the named font, or what stands in for it, and other
   * fonts for those that it lacks. Every character of the text is in one table; line breaks and the
   * first half of a surrogate pair have the width 0. `box` gets the greatest ascent of the fonts as
   * its top and their lowest descent, below 0, as its bottom, in thousandths of the font size. The
   * runs serve any text of these characters in that document, and may be released after it is
   * closed. Raises on a machine without fonts. */
  TextRunRecord* (*PDTextRunsCreate)(CosDoc doc, const char16_t* text, size_t length,
                                     ASAtom fontName, ASInt32* runCount, ASFixedRect* box);
  void (*PDTextRunsRelease)(TextRunRecord* runs);

  /* Where a document opens. A zoom of 0 keeps the viewer's. */
  PDViewDestination (*PDViewDestCreate)(PDPage page, ASAtom fitType, ASFixedRect box, ASFixed zoom);
  PDAction (*PDActionNewFromDest)(PDDoc doc, PDViewDestination destination);
  void (*PDDocSetOpenAction)(PDDoc doc, PDAction action);

  /* Later entries. */
  CosObj (*PDPageGetCosObj)(PDPage page);
  /* How far each unit of the text moves the pen when PDETextAdd shows the text, in the codes of
   * the runs, in one call with this font of the runs: letters join, kern and form ligatures with
   * their neighbours in the text, and each cluster of units that is drawn together, such as a
   * letter and its accents, gives its advance to its first unit and 0 to the others. In thousandths
   * of the font size. Null: lines are measured by the widths in the runs. */
  void (*PDTextRunsMeasure)(CosObj font, const char16_t* text, size_t length, uint16_t* widths);
  /* Of the page's resources, only those that its content uses, and what these use in turn, in an
   * indirect dictionary that pages which use the same share. The null object when that is not
   * known: the content is not read whole, or names a great many things. Null: the module takes all
   * of the page's resources. */
  CosObj (*PDPageGetUsedCosResources)(PDPage page);
} PDModelTable;
