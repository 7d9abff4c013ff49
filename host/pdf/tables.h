// Each file of routines keeps them to itself and puts them into the tables with one function.
#pragma once

#include "host/pdf/errors.h"
#include "ravelo/host/acro_support.h"
#include "ravelo/host/as_extra.h"
#include "ravelo/host/cos.h"
#include "ravelo/host/pd_model.h"

// Fills the table's entry of that name with the function of that name.
#define RAVELO_OFFER(table, routine) (table).routine = &Thunk<&(routine)>::Call

namespace ravelo::pdfhost {

struct Tables {
  AcroSupportTable acro_support;
  CosTable cos;
  PDModelTable pd_model;
  ASExtraTable as_extra;
};

void OfferCosRoutines(Tables& tables);
void OfferDocumentRoutines(Tables& tables);
void OfferFileRoutines(Tables& tables);
void OfferInfoRoutines(Tables& tables);
void OfferInsertionRoutines(Tables& tables);
void OfferPageRoutines(Tables& tables);
void OfferSecurityRoutines(Tables& tables);
void OfferTextRoutines(Tables& tables);

}  // namespace ravelo::pdfhost
