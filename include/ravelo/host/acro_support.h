/* The host's table "AcroSupport": memory, fixed-point numbers, files and read streams. */
#pragma once

#include "ravelo/host/core.h"

/* The modes of ASFileSysOpenFile, which combine. */
enum { kASFileRead = 1, kASFileWrite = 2, kASFileCreate = 4 };

typedef struct AcroSupportTable {
  void (*ASfree)(void* block);

  /* Rounds to the nearest value, and saturates. */
  ASFixed (*ASFloatToFixed)(double value);

  ASFileSys (*ASGetDefaultFileSys)(void);
  /* The only type of path is "DIPathWithASText". */
  ASPathName (*ASFileSysCreatePathName)(ASFileSys fileSys, ASAtom type, ASText path);
  void (*ASFileSysReleasePath)(ASPathName path);

  ASFile (*ASFileSysOpenFile)(ASFileSys fileSys, ASPathName path, uint16_t mode);
  ASPathName (*ASFileAcquirePathName)(ASFile file);
  void (*ASFileClose)(ASFile file);

  /* The file or the bytes must outlive the stream. */
  ASStm (*ASFileStmRdOpen)(ASFile file);
  ASStm (*ASMemStmRdOpen)(const char* bytes, size_t size);
  /* The number of bytes read: fewer than `size` only at the end. */
  size_t (*ASStmRead)(char* buffer, size_t size, ASStm stream);
  void (*ASStmClose)(ASStm stream);
} AcroSupportTable;
