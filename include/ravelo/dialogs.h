/* The module's settings: setting sets, the destination, and four popups.
 *
 * Only the functions named Edit... and Popup... show a window, and GetDestPath when it has to ask.
 * They use the host's QApplication or make one; without a display they return as cancelled. The
 * last error is 0 after a window was shown, and else tells why it was not. The other functions need
 * no display and start no toolkit. A handle serves one thread at a time. */
#pragma once

#include "ravelo/api.h"
#include "ravelo/settings.h"

/* ---- Setting sets ---- */

typedef struct SetDlg SetDlg;

/* Loads a setting-set file. `defaultIni` is the shipped one, which lies beside the shipped lists.
 * Null when either is not a file. A set without a document-information file is given one, unless
 * `ini` is read-only. A path that does not fit its field is left out of its set; the last error is
 * then 111 and names the file, the set and the key, and is 0 otherwise. */
RAVELO_API SetDlg* InitSetDlg(const char16_t* ini, const char16_t* defaultIni);
RAVELO_API void UnInitSetDlg(SetDlg* dialog);

/* Shows the sets for editing; non-zero after OK. Cancel puts every file back as it was. */
RAVELO_API int EditIniSet(SetDlg* dialog, void* unused);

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

/* These two act on the window while it is shown, and any thread may call them. */
RAVELO_API void SetSetFocus(SetDlg* dialog);
RAVELO_API void FlashSetDlg(SetDlg* dialog);

/* ---- The destination ---- */

typedef struct DestDlg DestDlg;

/* Where results go. For the last three they are written to the temporary folder, and delivering
 * them is the host's business, as are viewing them and deleting the sources. */
enum {
  kNamingAsk = 0,
  kNamingBesideSource = 1,
  kNamingSaveFolder = 2,
  kNamingMail = 3,
  kNamingDms = 4,
  kNamingSheafline = 5,
};

/* A missing `ini` is created when the dialog is confirmed. `parent` is a QWidget or null. */
RAVELO_API DestDlg* InitDestDlg(const char16_t* ini, void* parent);
/* 0, and nothing happens, for anything but a live handle. */
RAVELO_API int UnInitDestDlg(DestDlg* dialog);

/* Shows the settings for editing; non-zero after OK. */
RAVELO_API int EditNamingMode(DestDlg* dialog);

/* Returns `buffer` with the path for the result of `source`. A new path is taken by creating an
 * empty file. The user is asked with a save dialog when `ask` is not null, when the settings say
 * so, and after being told of a problem. The answer is empty when that dialog is cancelled or the
 * path does not fit; the last error then tells the problem, and is 0 if there was none. */
RAVELO_API char16_t* GetDestPath(DestDlg* dialog, const char16_t* source, char16_t* buffer,
                                 int size, const void* ask);

/* Returns `buffer` with as much as fits of the settings in words. */
RAVELO_API char16_t* GetNamingString(DestDlg* dialog, char16_t* buffer, int size);

RAVELO_API int GetNamingMode(DestDlg* dialog);
RAVELO_API int IsAutoView(DestDlg* dialog);
RAVELO_API int IsSendEMail(DestDlg* dialog);
RAVELO_API int IsSaveResultToDMS(DestDlg* dialog);
RAVELO_API int IsSendResultToSheafline(DestDlg* dialog);
RAVELO_API int IsDeleteSourceFiles(DestDlg* dialog);

/* As SetSetFocus and FlashSetDlg. */
RAVELO_API void SetDestFocus(DestDlg* dialog);
RAVELO_API void FlashDestDlg(DestDlg* dialog);

/* ---- Popups ---- */

/* Where a popup's top left corner goes. Null leaves that to the module. */
typedef struct ScreenPoint {
  int32_t x, y;
} ScreenPoint;

/* The part of the host to which a popup sends its answer, on the thread that opened the popup. */
typedef struct NotifyWindow {
  void (*pfnMessage)(unsigned message, uintptr_t wParam, intptr_t lParam, void* context);
  void* context;
} NotifyWindow;

/* Picks BatchJobSettings.LayerPlacement (0 to 8) and LayerFlag. After OK the window is sent the
 * message with the position as wParam and the flag as lParam. */
RAVELO_API void PopupOverlayDlg(const ScreenPoint* point, int position, int checked,
                                const NotifyWindow* window, unsigned message);

/* Lists what can be converted, until Escape or a click elsewhere. Call BatchInitial first. */
RAVELO_API void PopupSupportDlg(const ScreenPoint* point, void* unused);

/* These pick BatchJobSettings.PackageCover and CombineFlag. Cancel returns the argument. */
RAVELO_API int PopupCoverSheetDlg(int choice);
RAVELO_API int PopupCombineDlg(int checked);
