/* The entry points of the settings editors, riruvidov.so, each looked up by its name when it is
 * needed.
 *
 * An editor is a modal window over the application's active one. It returns non-zero when the user
 * confirmed, and 0 when the user cancelled or there is no display; then nothing was written. A file
 * that the user did not change is not written either. */
#pragma once

#include "ravelo/api.h"

/* Edits a list file. [General] "CurrentSelection" names the item to show first, and afterwards the
 * item that the user picked, or 0 for none. An item keeps its number for as long as it exists: one
 * that was deleted leaves an empty "Title". The default list is only read. */
typedef int ListEditorProc(const char16_t* list, const char16_t* defaultList);
typedef ListEditorProc PopFontEmbedSettingUIWProc;
typedef ListEditorProc PopCompressionSettingUIWProc;
typedef ListEditorProc PopSecurityUIWProc;
typedef ListEditorProc PopWaterMarkUIWProc;

/* The same, but the item to show first is `*item`, and the picked one comes back there when the
 * result is non-zero. The file is written only when the user changed the list, so that opening,
 * cancelling and picking alone leave it as it is; "CurrentSelection" is then written too. */
typedef int ListItemEditorProc(const char16_t* list, const char16_t* defaultList, int32_t* item);
typedef ListItemEditorProc PickFontEmbedItemWProc;
typedef ListItemEditorProc PickCompressionItemWProc;
typedef ListItemEditorProc PickSecurityItemWProc;
typedef ListItemEditorProc PickWaterMarkItemWProc;

/* Edits a document-information file or a Word settings file. */
typedef int FileEditorProc(const char16_t* file);
typedef FileEditorProc PopDocumentSettingsUIWProc;
typedef FileEditorProc PopWordSettingUIWProc;

/* Non-zero when a setting set can use that item of the security list as it stands: not when the
 * file was cut off within it. So it is for item 0, which asks for no security. Needs no display. */
typedef int IsSelectedSecurityItemValidWProc(const char16_t* list, int item);
