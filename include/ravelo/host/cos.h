/* The host's table "Cos": the objects that a PDF is made of.
 *
 * A container that is put into another stays the same object, so it may be filled afterwards. The
 * dictionary routines take a stream for its dictionary. A value of the wrong type raises. */
#pragma once

#include "ravelo/host/core.h"

typedef enum CosType {
  CosNull,
  CosInteger,
  CosFixed,
  CosBoolean,
  CosName,
  CosString,
  CosDict,
  CosArray,
  CosStream,
} CosType;

typedef enum CosStreamMode {
  kCosStreamStored = 1, /* Decrypted, but still encoded. */
  kCosStreamDecoded = 2,
} CosStreamMode;

/* Answers whether to go on. It must not let an error pass. */
typedef ASBool (*CosObjEnumProc)(CosObj key, CosObj value, void* clientData);

typedef struct CosTable {
  CosObj (*CosDocGetRoot)(CosDoc doc);
  /* The null object when the document has no information dictionary. */
  CosObj (*CosDocGetInfoDict)(CosDoc doc);

  CosType (*CosObjGetType)(CosObj object);
  /* Whether both are one and the same object. */
  ASBool (*CosObjEqual)(CosObj a, CosObj b);
  /* Visits the entries of a dictionary. */
  void (*CosObjEnum)(CosObj dict, CosObjEnumProc visit, void* clientData);

  /* Copies an object and all that it refers to, except pages, which become null. The copy does not
   * depend on the source document or its file. An indirect object is copied once, however often it
   * is reached, until CosDocClearCopyCache is called for its document. */
  CosObj (*CosObjCopy)(CosObj object, CosDoc target);
  void (*CosDocClearCopyCache)(CosDoc source);

  CosObj (*CosNewInteger)(CosDoc doc, ASBool indirect, int64_t value);
  CosObj (*CosNewFixed)(CosDoc doc, ASBool indirect, ASFixed value);
  CosObj (*CosNewName)(CosDoc doc, ASBool indirect, ASAtom name);
  CosObj (*CosNewString)(CosDoc doc, ASBool indirect, const char* bytes, size_t size);
  CosObj (*CosNewDict)(CosDoc doc, ASBool indirect);
  CosObj (*CosNewArray)(CosDoc doc, ASBool indirect);
  /* An indirect stream with the entries of `attributes`, which may be the null object. `data` is
   * read to its end before the call returns. With `encode` the host applies the /FlateDecode that
   * the attributes name; without, the data are stored as they are. */
  CosObj (*CosNewStream)(CosDoc doc, ASStm data, ASBool encode, CosObj attributes);

  /* Of an integer or a real number. */
  ASFixed (*CosFixedValue)(CosObj number);
  ASAtom (*CosNameValue)(CosObj name);
  /* Valid until the thread's next call of this routine. */
  const char* (*CosStringValue)(CosObj string, size_t* size);

  void (*CosDictRemove)(CosObj dict, ASAtom key);

  void (*CosArrayPut)(CosObj array, ASInt32 index, CosObj value);
  void (*CosArrayRemoveNth)(CosObj array, ASInt32 index);

  /* The data are decoded as they are read, so a reader that stops early never pays for the rest. */
  ASStm (*CosStreamOpenStm)(CosObj stream, CosStreamMode mode);

  /* Later entries. */
  CosDoc (*CosObjGetDoc)(CosObj object);
  /* The number of an indirect object, and 0 for a direct one. */
  ASInt32 (*CosObjGetID)(CosObj object);
  CosObj (*CosNewBoolean)(CosDoc doc, ASBool indirect, ASBool value);
  /* Null: the PDF/A test reads the length of the metadata through CosFixedValue. */
  int64_t (*CosIntegerValue)(CosObj integer);
  /* The null object when the key is missing. */
  CosObj (*CosDictGet)(CosObj dict, ASAtom key);
  void (*CosDictPut)(CosObj dict, ASAtom key, CosObj value);
  ASInt32 (*CosArrayLength)(CosObj array);
  /* The null object when the index is out of range. */
  CosObj (*CosArrayGet)(CosObj array, ASInt32 index);
  /* An index past the end appends. */
  void (*CosArrayInsert)(CosObj array, ASInt32 index, CosObj value);
} CosTable;
