/* What the module, the PDF printer driver and the print component agree on. */
#pragma once

#include "ravelo/api.h"

static const char16_t kPrinterName[] = u"Tavrin PDF";

/* The registry key in which the driver's settings files are named. */
static const char16_t kDriverKey[] = u"HKCU\\Software\\Tavrin\\PDF\\PDF Driver";

/* The driver's notices. A window gets them as messages, with the page (from 0) as the parameter of
 * StartPage. A pipe or mailslot gets them as zero-terminated UTF-16, with "(page)" after StartPage.
 * The driver has read all its settings when it sends StartDoc; Finish or Abort ends a document. */
static const char16_t kStartDocNotice[] = u"Merivox PDF Driver StartDoc.";
static const char16_t kEndDocNotice[] = u"Merivox PDF Driver EndDoc.";
static const char16_t kStartPageNotice[] = u"Merivox PDF Driver StartPage.";
static const char16_t kEndPageNotice[] = u"Merivox PDF Driver EndPage.";
static const char16_t kAbortNotice[] = u"Merivox PDF Driver Abort.";
static const char16_t kFinishNotice[] = u"Merivox PDF Driver Finish.";

/* The values of "NamingMode" in the Destination file: what its "PDFName" names. */
enum { kDriverNamesFile = 1, kDriverNamesFolder = 3 };

/* The values of "AutoCompressionRate" in a compression list. */
enum { kDefaultImageQuality = 80, kLosslessImageQuality = 100 };

/* Below the user's application data: the settings folder, and in it the Word add-in's file. */
static const char16_t kDriverIniFolder[] = u"Tavrin/PDF/";
static const char16_t kWordAddinFile[] = u"Fennick/Default.fit";

/* The print component opens a file in its application and prints it to the default printer. Its
 * members are GetSupportFileTypes(), which gives ".DOC;.XLS;" and so on, PrintFile(file, password)
 * and PrintFileEx(file, password, use the Word add-in). */
static const char16_t kPrintComponentClass[] = u"SVexPrint.Application";

enum {
  kPrintDone = 1,
  kPrintUnable = 0, /* This and -1 leave it to the shell to try. */
  kPrintRefused = -2,
  kPrintNeedsPassword = -6,
};
