// Each file of routines keeps them to itself and puts them into the tables with one function.
#pragma once

#include "host/pdf/errors.h"
#include "ravelo/host/acro_support.h"
#include "ravelo/host/as_extra.h"
#include "ravelo/host/cos.h"
#include "ravelo/host/pd_model.h"
#include "ravelo/host/pd_sys_font.h"
#include "ravelo/host/pdf_edit.h"

// Fills the table's entry of that name with the function of that name.
#define RAVELO_OFFER(table, routine) ((table).routine = &Thunk<&(routine)>::Call)

namespace ravelo::pdfhost {

struct Tables {
  AcroSupportTable acro_support;
  CosTable cos;
  PDModelTable pd_model;
  ASExtraTable as_extra;
  PagePDEContentTable page_content;
  PDFEditReadTable edit_read;
  PDFEditWriteTable edit_write;
  PDSysFontTable sys_font;
};

void OfferAppearanceRoutines(Tables& tables);
void OfferContentRoutines(Tables& tables);
void OfferCosRoutines(Tables& tables);
void OfferDocumentRoutines(Tables& tables);
void OfferFileRoutines(Tables& tables);
void OfferFixedRoutines(Tables& tables);
void OfferGraphicsRoutines(Tables& tables);
void OfferInfoRoutines(Tables& tables);
void OfferInsertionRoutines(Tables& tables);
void OfferLetteringRoutines(Tables& tables);
void OfferPageRoutines(Tables& tables);
void OfferSecurityRoutines(Tables& tables);
void OfferSystemFontRoutines(Tables& tables);
void OfferTextRoutines(Tables& tables);
void OfferTextRunRoutines(Tables& tables);

}  // namespace ravelo::pdfhost
