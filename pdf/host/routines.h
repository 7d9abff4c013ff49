// The host's routines as guarded calls: `host::PDDocGetNumPages(document)` may throw a HostError.
// include/ravelo/host/ says what each one does.
#pragma once

#include "pdf/host/guarded_call.h"

// NOLINTNEXTLINE(bugprone-macro-parentheses): the arguments are names.
#define RAVELO_ROUTINE(Table, name) inline constexpr Routine<&Table::name> name

namespace ravelo::host {

RAVELO_ROUTINE(CoreTable, ASAtomFromString);
RAVELO_ROUTINE(CoreTable, ASAtomGetString);

RAVELO_ROUTINE(AcroSupportTable, ASfree);
RAVELO_ROUTINE(AcroSupportTable, ASFloatToFixed);
RAVELO_ROUTINE(AcroSupportTable, ASGetDefaultFileSys);
RAVELO_ROUTINE(AcroSupportTable, ASFileSysCreatePathName);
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
RAVELO_ROUTINE(PDModelTable, PDPageRelease);
RAVELO_ROUTINE(PDModelTable, PDPageGetCosObj);
RAVELO_ROUTINE(PDModelTable, PDPageGetCropBox);
RAVELO_ROUTINE(PDModelTable, PDPageGetRotate);
RAVELO_ROUTINE(PDModelTable, PDPageGetDefaultMatrix);
RAVELO_ROUTINE(PDModelTable, PDPageAddCosResource);
RAVELO_ROUTINE(PDModelTable, PDPageAddCosContents);
RAVELO_ROUTINE(PDModelTable, PDViewDestCreate);
RAVELO_ROUTINE(PDModelTable, PDActionNewFromDest);
RAVELO_ROUTINE(PDModelTable, PDDocSetOpenAction);

}  // namespace ravelo::host
