/* The host's table "PDSysFont": the fonts of the machine. Names are UTF-8. */
#pragma once

#include "ravelo/host/core.h"

/* Valid as long as the host lives; never released. */
typedef struct PDSysFontRec* PDSysFont;

enum { kWritingHorizontal = 0, kWritingVertical = 1 };

typedef struct PDSysFontAttrs {
  ASAtom name;
  ASInt32 writingMode;
} PDSysFontAttrs;

typedef struct PDSysFontTable {
  /* Null when there is no such font. Every installed font is known by its family, its full name and
   * its PostScript name, and by a family that has the same metrics ("Arial"). With the type
   * "Type1" in place of the null atom, the answer is one of the standard fonts that every viewer
   * has, such as "Helvetica-Bold". Asking again costs next to nothing. */
  PDSysFont (*PDFindSysFont)(ASAtom name, ASAtom type);
  /* The installed font that stands in for the name in text runs; null on a machine without any. */
  PDSysFont (*PDFindSysFontForDoc)(ASAtom name, PDDoc doc);
  PDSysFontAttrs (*PDSysFontGetAttrs)(PDSysFont font);
} PDSysFontTable;
