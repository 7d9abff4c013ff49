/*
 * Hands out the host's routines as tables of function pointers. GetCoreTable is the way in: its
 * ASExtensionMgrGetHFT finds the other tables by name and version, and the first such call fills
 * them all through the Offer functions.
 */
#include "host/pdf/tables.h"

#include <qpdf/QPDFCryptoProvider.hh>
#include <string_view>

#include "host/pdf/atoms.h"
#include "ravelo/pdf_host.h"

namespace ravelo::pdfhost {
namespace {

Tables FillTables() {
  // qpdf sets its ciphers up on first use. That is safe on any thread, but ThreadSanitizer cannot
  // see so inside the library, so it happens here, before any job runs.
  QPDFCryptoProvider::getDefaultProvider();

  // The braces zero the tables, so an entry that no Offer function sets is null.
  Tables tables{};
  OfferAppearanceRoutines(tables);
  OfferContentRoutines(tables);
  OfferCosRoutines(tables);
  OfferDocumentRoutines(tables);
  OfferFileRoutines(tables);
  OfferFixedRoutines(tables);
  OfferGraphicsRoutines(tables);
  OfferInfoRoutines(tables);
  OfferInsertionRoutines(tables);
  OfferLetteringRoutines(tables);
  OfferPageRoutines(tables);
  OfferSecurityRoutines(tables);
  OfferSystemFontRoutines(tables);
  OfferTextRoutines(tables);
  OfferTextRunRoutines(tables);
  return tables;
}

const void* ASExtensionMgrGetHFT(ASAtom name, uint32_t version) {
  // A static local is filled once, even if several threads ask together, and the addresses in
  // `offers` stay valid for later callers.
  static const Tables tables = FillTables();
  static const struct {
    std::string_view name;
    uint32_t version;
    const void* table;
  } offers[] = {
      {"AcroSupport", 0x90000, &tables.acro_support},
      {"Cos", 0x90000, &tables.cos},
      {"PDModel", 0x90000, &tables.pd_model},
      {"ASExtra", 0x90000, &tables.as_extra},
      {"PagePDEContent", 0x60000, &tables.page_content},
      {"PDFEditRead", 0x90000, &tables.edit_read},
      {"PDFEditWrite", 0x90000, &tables.edit_write},
      {"PDSysFont", 0x40000, &tables.sys_font},
  };
  for (const auto& offer : offers) {
    // An offer serves requests up to its own version: Cos at 0x60000 gets its table, while
    // PDSysFont at 0x60000 gets null.
    if (offer.name == ASAtomGetString(name) && version <= offer.version) return offer.table;
  }
  return nullptr;
}

}  // namespace
}  // namespace ravelo::pdfhost

const CoreTable* GetCoreTable() {
  using namespace ravelo::pdfhost;
  // A compile-time constant, so fetching it does not yet fill the other tables.
  static constexpr CoreTable kCore = {
      .ASPushExceptionFrame = ASPushExceptionFrame,
      .ASPopExceptionFrame = ASPopExceptionFrame,
      .ASGetExceptionErrorCode = ASGetExceptionErrorCode,
      .ASAtomFromString = ASAtomFromString,
      .ASAtomGetString = ASAtomGetString,
      .ASExtensionMgrGetHFT = ASExtensionMgrGetHFT,
      .ASGetExceptionText = ASGetExceptionText,
  };
  return &kCore;
}
