/*
 * Fills the typed `table` pointers through which the host's functions are called. Bind stores the
 * core table first, because Fetch looks up the others by name and version through it.
 */
#include "pdf/host/tables.h"

namespace ravelo::host {
namespace {

const void* Fetch(const char* name, uint32_t version) {
  return table<CoreTable>->ASExtensionMgrGetHFT(table<CoreTable>->ASAtomFromString(name), version);
}

template <typename Table>
void Keep(const char* name, uint32_t version) {
  // The host's pointer is untyped, so the compiler cannot check that `name` belongs to Table.
  table<Table> = static_cast<const Table*>(Fetch(name, version));
}

}  // namespace

void Bind(const CoreTable& core) {
  // Only the address is kept, so `core` must outlive the use of the table.
  table<CoreTable> = &core;
  Keep<AcroSupportTable>("AcroSupport", 0x90000);
  Keep<CosTable>("Cos", 0x90000);
  Keep<PDModelTable>("PDModel", 0x90000);
  Fetch("Win", 0x50000);
  Keep<ASExtraTable>("ASExtra", 0x90000);
  Keep<PagePDEContentTable>("PagePDEContent", 0x60000);
  Keep<PDFEditReadTable>("PDFEditRead", 0x90000);
  Keep<PDFEditWriteTable>("PDFEditWrite", 0x90000);
  Keep<PDSysFontTable>("PDSysFont", 0x40000);
  Fetch("AcroView", 0x90000);
}

}  // namespace ravelo::host
