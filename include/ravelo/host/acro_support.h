/* The host's table "AcroSupport": memory, fixed-point numbers, files and read streams. */
#pragma once

#include "ravelo/host/core.h"

typedef struct AcroSupportTable {
  void (*ASfree)(void* block);

  /* Rounds to the nearest value, and saturates. */
  ASFixed (*ASFloatToFixed)(double value);
  double (*ASFixedToFloat)(ASFixed value);
  /* The matrix that applies `first`, and then `second`. */
  ASFixedMatrix (*ASFixedMatrixConcat)(ASFixedMatrix second, ASFixedMatrix first);
  /* All zeros for a matrix that has no inverse. */
  ASFixedMatrix (*ASFixedMatrixInvert)(ASFixedMatrix matrix);
  /* The upright box around the rectangle's image. */
  ASFixedRect (*ASFixedMatrixTransformRect)(ASFixedMatrix matrix, ASFixedRect rectangle);

  ASFileSys (*ASGetDefaultFileSys)(void);
  /* The only type of path is "DIPathWithASText". */
  ASPathName (*ASFileSysCreatePathName)(ASFileSys fileSys, ASAtom type, ASText path);
  /* A new text, which the caller destroys. */
  ASText (*ASFileSysGetPathText)(ASPathName path);
  void (*ASFileSysReleasePath)(ASPathName path);

  /* For reading. */
  ASFile (*ASFileSysOpenFile)(ASFileSys fileSys, ASPathName path);
  ASPathName (*ASFileAcquirePathName)(ASFile file);

  /* The file or the bytes must outlive the stream. */
  ASStm (*ASFileStmRdOpen)(ASFile file);
  ASStm (*ASMemStmRdOpen)(const char* bytes, size_t size);
  /* The number of bytes read: fewer than `size` only at the end. */
  size_t (*ASStmRead)(char* buffer, size_t size, ASStm stream);
  void (*ASStmClose)(ASStm stream);

  /* Later entries. */
  /* Null: a file that the module opened is the host's to close. */
  void (*ASFileClose)(ASFile file);
} AcroSupportTable;
