/* The table that a host hands to BatchInitial, and the values that all of its tables share.
 *
 * The module has no PDF library: it reads and writes every PDF object through the host's tables.
 * Any routine outside this one may raise an error. The host then pops the calling thread's newest
 * exception frame and calls its restore procedure, which does not return. Separate documents may be
 * used on separate threads.
 *
 * Each table begins with the routines that every host offers, in an order that stays. The entries
 * after the words "Later entries" in a table may be null: the module then does without the routine
 * where it can, as its comment says, and otherwise fails the step that needs it, with a message
 * that names the routine. New entries only ever come at the end of a table. */
#pragma once

#include "ravelo/api.h"

typedef uint16_t ASBool;
typedef int32_t ASInt32;

/* Stands for one string as long as the host lives. */
typedef uint32_t ASAtom;
#define ASAtomNull 0xFFFFFFFFu

/* A number with 16 bits on either side of the point. */
typedef int32_t ASFixed;
enum { kFixedOne = 0x10000 };

typedef struct ASFixedRect {
  ASFixed left, top, right, bottom;
} ASFixedRect;

/* Takes (x, y) to (a x + c y + h, b x + d y + v). */
typedef struct ASFixedMatrix {
  ASFixed a, b, c, d, h, v;
} ASFixedMatrix;

/* An object of a document, valid until that is closed. Two zeros are the null object. */
typedef struct CosObj {
  uint32_t first, second;
} CosObj;

typedef struct ASTextRec* ASText;
typedef struct ASFileSysRec* ASFileSys;
typedef struct ASPathNameRec* ASPathName;
typedef struct ASFileRec* ASFile;
typedef struct ASStmRec* ASStm;
typedef struct CosDocRec* CosDoc;
typedef struct PDDocRec* PDDoc;
typedef struct PDPageRec* PDPage;

typedef void (*ASRestoreProc)(void* environment);

/* BatchInitial keeps the address of the table, and jobs use it and the tables that it hands out:
 * all of them must stay valid and unchanged until the module is unloaded, or bound to another
 * table while no job runs. */
typedef struct CoreTable {
  void (*ASPushExceptionFrame)(void* environment, ASRestoreProc restore);
  void (*ASPopExceptionFrame)(void);
  /* The error that was last raised on this thread. */
  ASInt32 (*ASGetExceptionErrorCode)(void);

  ASAtom (*ASAtomFromString)(const char* text);
  const char* (*ASAtomGetString)(ASAtom atom);

  /* A table by its name, such as "Cos"; null when the host has none of that version. */
  const void* (*ASExtensionMgrGetHFT)(ASAtom name, uint32_t version);

  /* Later entries. */
  /* A phrase that tells the user about the error that was last raised on this thread. Null, or
   * answering null: the user hears that the host gave no reason. */
  const char* (*ASGetExceptionText)(void);
} CoreTable;
