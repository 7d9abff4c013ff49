/* The entry points of the sibling module Pellix, each looked up by its name when it is needed. A
 * conversion returns 0 for success. */
#pragma once

#include "ravelo/api.h"

enum { kPellixMrc = 1, kPellixSearchable = 2 };
enum { kPellixToGray = 14 };
enum { kPellixHelpSettingSets = 2014, kPellixHelpDestination = 2015 };

typedef void (*PellixProgressProc)(void* context, const char* text);

/* Rewrites a PDF in place as the flags kPellixMrc and kPellixSearchable ask. */
typedef int MRCConvertProc(int flags, const char16_t* pdf, PellixProgressProc progress,
                           void* context);

/* Makes a PDF of a PostScript, XPS or mail file. */
typedef int DirectConvProc(const char* source, const char* destination, int pdfVersion,
                           PellixProgressProc progress, void* context);

/* Writes a gray version of a PDF; `operation` is kPellixToGray. */
typedef int R8FromPDFConvertProc(int operation, const char* source, const char* destination,
                                 int reserved);

/* Called for each result while it is open. */
typedef int StationaryProc(int mode, const char16_t* pdf, const char16_t* text, int reserved1,
                           int reserved2, int reserved3);

typedef void ShowSettingsProc(int flags, void* ownerWindow);
typedef void ShowHelpProc(int helpId);
typedef int IsSheaflineInstalledProc(void);
