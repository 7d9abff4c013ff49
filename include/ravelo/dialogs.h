/* The module's settings: setting sets, the destination, and four popups.
 *
 * Only the functions named Edit... and Popup... show a window, and GetDestPath when it has to ask.
 * They use the host's QApplication or make one; without a display they return as cancelled. The
 * others need no display and start no toolkit. A handle serves one thread at a time. */
#pragma once

#include "ravelo/api.h"
#include "ravelo/settings.h"

/* ---- Setting sets ---- */

typedef struct SetDlg SetDlg;

/* Loads a setting-set file. `defaultIni` is the shipped one, which lies beside the shipped lists.
 * Null when either is not a file, or when a set names a path that does not fit its field. A set
 * without a document-information file is given one, unless `ini` is read-only. */
RAVELO_API SetDlg* InitSetDlg(const char16_t* ini, const char16_t* defaultIni);
RAVELO_API void UnInitSetDlg(SetDlg* dialog);

RAVELO_API int GetSetCount(SetDlg* dialog);

/* An index outside the list means the nearest set; null when there is none. The record lives until
 * the next EditIniSet or UnInitSetDlg. */
RAVELO_API BatchSetData* GetSetData(SetDlg* dialog, int index);

/* Returns `buffer` with the set's title. When it is null or too small, returns null and stores the
 * size that is needed. Sizes count characters. */
RAVELO_API char16_t* GetSetName(SetDlg* dialog, int index, char16_t* buffer, int* size);

/* The set that is selected in the dialog: -1 at first, which leaves the dialog disabled. */
RAVELO_API void SetSelect(SetDlg* dialog, int index);
RAVELO_API int GetSelect(SetDlg* dialog);
