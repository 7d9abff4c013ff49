// The host's routines as guarded calls: `host::PDDocGetNumPages(document)` may throw a HostError.
// include/ravelo/host/ says what each one does.
#pragma once

#include "pdf/host/guarded_call.h"

// NOLINTNEXTLINE(bugprone-macro-parentheses): the arguments are names.
#define RAVELO_ROUTINE(Table, name) \
  inline constexpr Routine<&Table::name> name { #name }

namespace ravelo::host {

RAVELO_ROUTINE(CoreTable, ASAtomFromString);
RAVELO_ROUTINE(CoreTable, ASAtomGetString);

RAVELO_ROUTINE(AcroSupportTable, ASfree);
RAVELO_ROUTINE(AcroSupportTable, ASFloatToFixed);
RAVELO_ROUTINE(AcroSupportTable, ASFixedToFloat);
RAVELO_ROUTINE(AcroSupportTable, ASFixedMatrixConcat);
RAVELO_ROUTINE(AcroSupportTable, ASFixedMatrixInvert);
RAVELO_ROUTINE(AcroSupportTable, ASFixedMatrixTransformRect);
RAVELO_ROUTINE(AcroSupportTable, ASGetDefaultFileSys);
RAVELO_ROUTINE(AcroSupportTable, ASFileSysCreatePathName);
RAVELO_ROUTINE(AcroSupportTable, ASFileSysGetPathText);
RAVELO_ROUTINE(AcroSupportTable, ASFileSysReleasePath);
RAVELO_ROUTINE(AcroSupportTable, ASFileSysOpenFile);
RAVELO_ROUTINE(AcroSupportTable, ASFileAcquirePathName);
RAVELO_ROUTINE(AcroSupportTable, ASFileClose);
RAVELO_ROUTINE(AcroSupportTable, ASFileStmRdOpen);
RAVELO_ROUTINE(AcroSupportTable, ASMemStmRdOpen);
RAVELO_ROUTINE(AcroSupportTable, ASStmRead);
RAVELO_ROUTINE(AcroSupportTable, ASStmClose);

RAVELO_ROUTINE(ASExtraTable, ASTextFromUnicode);
RAVELO_ROUTINE(ASExtraTable, ASTextFromSizedPDText);
RAVELO_ROUTINE(ASExtraTable, ASTextGetUnicode);
RAVELO_ROUTINE(ASExtraTable, ASTextGetPDTextCopy);
RAVELO_ROUTINE(ASExtraTable, ASTextDestroy);

RAVELO_ROUTINE(CosTable, CosDocGetRoot);
RAVELO_ROUTINE(CosTable, CosDocGetInfoDict);
RAVELO_ROUTINE(CosTable, CosObjGetType);
RAVELO_ROUTINE(CosTable, CosObjGetDoc);
RAVELO_ROUTINE(CosTable, CosObjGetID);
RAVELO_ROUTINE(CosTable, CosObjEqual);
RAVELO_ROUTINE(CosTable, CosObjEnum);
RAVELO_ROUTINE(CosTable, CosObjCopy);
RAVELO_ROUTINE(CosTable, CosDocClearCopyCache);
RAVELO_ROUTINE(CosTable, CosNewInteger);
RAVELO_ROUTINE(CosTable, CosNewFixed);
RAVELO_ROUTINE(CosTable, CosNewBoolean);
RAVELO_ROUTINE(CosTable, CosNewName);
RAVELO_ROUTINE(CosTable, CosNewString);
RAVELO_ROUTINE(CosTable, CosNewDict);
RAVELO_ROUTINE(CosTable, CosNewArray);
RAVELO_ROUTINE(CosTable, CosNewStream);
RAVELO_ROUTINE(CosTable, CosFixedValue);
RAVELO_ROUTINE(CosTable, CosIntegerValue);
RAVELO_ROUTINE(CosTable, CosNameValue);
RAVELO_ROUTINE(CosTable, CosStringValue);
RAVELO_ROUTINE(CosTable, CosDictGet);
RAVELO_ROUTINE(CosTable, CosDictPut);
RAVELO_ROUTINE(CosTable, CosDictRemove);
RAVELO_ROUTINE(CosTable, CosArrayLength);
RAVELO_ROUTINE(CosTable, CosArrayGet);
RAVELO_ROUTINE(CosTable, CosArrayPut);
RAVELO_ROUTINE(CosTable, CosArrayInsert);
RAVELO_ROUTINE(CosTable, CosArrayRemoveNth);
RAVELO_ROUTINE(CosTable, CosStreamOpenStm);

RAVELO_ROUTINE(PDModelTable, PDDocCreate);
RAVELO_ROUTINE(PDModelTable, PDDocOpenEx);
RAVELO_ROUTINE(PDModelTable, PDDocClose);
RAVELO_ROUTINE(PDModelTable, PDDocSave);
RAVELO_ROUTINE(PDModelTable, PDDocSaveWithParams);
RAVELO_ROUTINE(PDModelTable, PDDocGetFile);
RAVELO_ROUTINE(PDModelTable, PDDocGetCosDoc);
RAVELO_ROUTINE(PDModelTable, PDDocGetFlags);
RAVELO_ROUTINE(PDModelTable, PDDocSetFlags);
RAVELO_ROUTINE(PDModelTable, PDDocClearFlags);
RAVELO_ROUTINE(PDModelTable, PDDocGetOCContext);
RAVELO_ROUTINE(PDModelTable, PDDocGetInfo);
RAVELO_ROUTINE(PDModelTable, PDDocSetInfo);
RAVELO_ROUTINE(PDModelTable, PDDocAuthorize);
RAVELO_ROUTINE(PDModelTable, PDDocGetPermissions);
RAVELO_ROUTINE(PDModelTable, PDDocPermRequest);
RAVELO_ROUTINE(PDModelTable, PDDocGetAuthData);
RAVELO_ROUTINE(PDModelTable, PDDocReleaseAuthData);
RAVELO_ROUTINE(PDModelTable, PDDocGetNewCryptHandler);
RAVELO_ROUTINE(PDModelTable, PDDocSetNewCryptHandler);
RAVELO_ROUTINE(PDModelTable, PDDocGetNewSecurityData);
RAVELO_ROUTINE(PDModelTable, PDDocSetNewSecurityData);
RAVELO_ROUTINE(PDModelTable, PDDocGetNumPages);
RAVELO_ROUTINE(PDModelTable, PDDocAcquirePage);
RAVELO_ROUTINE(PDModelTable, PDDocCreatePage);
RAVELO_ROUTINE(PDModelTable, PDDocInsertPages);
RAVELO_ROUTINE(PDModelTable, PDPageRelease);
RAVELO_ROUTINE(PDModelTable, PDPageGetCosObj);
RAVELO_ROUTINE(PDModelTable, PDPageGetCosResources);
RAVELO_ROUTINE(PDModelTable, PDPageGetCropBox);
RAVELO_ROUTINE(PDModelTable, PDPageGetRotate);
RAVELO_ROUTINE(PDModelTable, PDPageGetDefaultMatrix);
RAVELO_ROUTINE(PDModelTable, PDPageAddCosResource);
RAVELO_ROUTINE(PDModelTable, PDPageAddCosContents);
RAVELO_ROUTINE(PDModelTable, PDPageGetBBox);
RAVELO_ROUTINE(PDModelTable, PDPageNotifyContentsChanged);
RAVELO_ROUTINE(PDModelTable, PDPageGetNumAnnots);
RAVELO_ROUTINE(PDModelTable, PDPageGetAnnot);
RAVELO_ROUTINE(PDModelTable, PDAnnotGetFlags);
RAVELO_ROUTINE(PDModelTable, PDAnnotGetRect);
RAVELO_ROUTINE(PDModelTable, PDTextRunsCreate);
RAVELO_ROUTINE(PDModelTable, PDTextRunsRelease);
RAVELO_ROUTINE(PDModelTable, PDTextRunsMeasure);
RAVELO_ROUTINE(PDModelTable, PDPageGetUsedCosResources);
RAVELO_ROUTINE(PDModelTable, PDViewDestCreate);
RAVELO_ROUTINE(PDModelTable, PDActionNewFromDest);
RAVELO_ROUTINE(PDModelTable, PDDocSetOpenAction);

RAVELO_ROUTINE(PagePDEContentTable, PDPageAcquirePDEContent);
RAVELO_ROUTINE(PagePDEContentTable, PDPageSetPDEContent);
RAVELO_ROUTINE(PagePDEContentTable, PDPageReleasePDEContent);

RAVELO_ROUTINE(PDFEditReadTable, PDERelease);
RAVELO_ROUTINE(PDFEditReadTable, PDEObjectGetType);
RAVELO_ROUTINE(PDFEditReadTable, PDEContentGetNumElems);
RAVELO_ROUTINE(PDFEditReadTable, PDEContentGetElem);
RAVELO_ROUTINE(PDFEditReadTable, PDEElementGetBBox);
RAVELO_ROUTINE(PDFEditReadTable, PDEElementIsVisible);
RAVELO_ROUTINE(PDFEditReadTable, PDEFormGetCosObj);
RAVELO_ROUTINE(PDFEditReadTable, PDEFormGetContent);
RAVELO_ROUTINE(PDFEditReadTable, PDEContainerGetContent);
RAVELO_ROUTINE(PDFEditReadTable, PDEFontGetInfo);
RAVELO_ROUTINE(PDFEditReadTable, PDEDefaultGState);

RAVELO_ROUTINE(PDFEditWriteTable, PDEContentCreate);
RAVELO_ROUTINE(PDFEditWriteTable, PDEContentAddElem);
RAVELO_ROUTINE(PDFEditWriteTable, PDEContentRemoveElem);
RAVELO_ROUTINE(PDFEditWriteTable, PDEContentToCosObj);
RAVELO_ROUTINE(PDFEditWriteTable, PDEFormCreateFromCosObj);
RAVELO_ROUTINE(PDFEditWriteTable, PDEElementSetGState);
RAVELO_ROUTINE(PDFEditWriteTable, PDEElementSetClip);
RAVELO_ROUTINE(PDFEditWriteTable, PDEClipCreate);
RAVELO_ROUTINE(PDFEditWriteTable, PDEClipAddElem);
RAVELO_ROUTINE(PDFEditWriteTable, PDEPathCreate);
RAVELO_ROUTINE(PDFEditWriteTable, PDEPathAddSegment);
RAVELO_ROUTINE(PDFEditWriteTable, PDEPathSetPaintOp);
RAVELO_ROUTINE(PDFEditWriteTable, PDEColorSpaceCreateFromName);
RAVELO_ROUTINE(PDFEditWriteTable, PDEExtGStateCreate);
RAVELO_ROUTINE(PDFEditWriteTable, PDETextCreate);
RAVELO_ROUTINE(PDFEditWriteTable, PDETextAdd);
RAVELO_ROUTINE(PDFEditWriteTable, PDEFontCreateFromCosObj);
RAVELO_ROUTINE(PDFEditWriteTable, PDEFontCreateFromSysFont);
RAVELO_ROUTINE(PDFEditWriteTable, PDEFontCreateFromSysFontAndEncoding);
RAVELO_ROUTINE(PDFEditWriteTable, PDSysEncodingCreateFromCMapName);
RAVELO_ROUTINE(PDFEditWriteTable, PDEFontGetCreateNeedFlags);
RAVELO_ROUTINE(PDFEditWriteTable, PDEFontCreateWidthsNow);
RAVELO_ROUTINE(PDFEditWriteTable, PDEFontSubsetNow);
RAVELO_ROUTINE(PDFEditWriteTable, PDEFontCreateToUnicodeNow);
RAVELO_ROUTINE(PDFEditWriteTable, PDEFontEmbedNow);

RAVELO_ROUTINE(PDSysFontTable, PDFindSysFont);
RAVELO_ROUTINE(PDSysFontTable, PDFindSysFontForDoc);
RAVELO_ROUTINE(PDSysFontTable, PDSysFontGetAttrs);

}  // namespace ravelo::host
