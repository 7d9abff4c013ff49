/* The host's table "ASExtra": texts. */
#pragma once

#include "ravelo/host/core.h"

typedef struct ASExtraTable {
  ASText (*ASTextFromUnicode)(const char16_t* text);
  /* From the bytes of a PDF text string, in any of its encodings. */
  ASText (*ASTextFromSizedPDText)(const char* bytes, size_t size);
  /* Valid until the text is destroyed. */
  const char16_t* (*ASTextGetUnicode)(ASText text);
  /* The bytes of a PDF text string, which the caller gives to ASfree. */
  char* (*ASTextGetPDTextCopy)(ASText text, size_t* size);

  /* Later entries. */
  /* Null: the texts that the module made are the host's to destroy. */
  void (*ASTextDestroy)(ASText text);
} ASExtraTable;
