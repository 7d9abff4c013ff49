/*
 * Puts a whole source document after the pages of a target that was not opened from a file. The
 * Transfer copies the pages, the Bring functions copy what belongs to them and queue steps, and
 * Commit adds the pages and then runs those steps.
 */
#include "host/pdf/insertion/transfer.h"
#include "host/pdf/tables.h"
#include "platform/paths.h"
#include "platform/text.h"

namespace ravelo::pdfhost {
namespace {

void BringArticleThreads(Transfer& transfer) {
  const Objects threads = transfer.CopyItems(transfer.SourceEntry("/Threads"));
  // The step refers to the transfer, so it must run while that lives. Without threads, Append
  // leaves the catalog alone.
  transfer.OnCommit(
      [&transfer, threads] { Append(transfer.target_catalog(), "/Threads", threads); });
}

void PDDocInsertPages(PDDoc doc, PDDoc source_doc, uint16_t flags) {
  Document& target = Document::Of(doc);
  Document& source = Document::Of(source_doc);
  Require(!target.file && &source != &target, "pages can only be inserted into a new document");
  std::optional<std::string> title;
  if (flags == kPDInsertUnderFileBookmark && source.file) {
    title = WideToUtf8(GetFileTitleFromPath(source.file->path));
  }

  Transfer transfer(source, target);
  BringBookmarks(transfer, title);
  BringLayers(transfer);
  BringPageLabels(transfer);
  BringArticleThreads(transfer);
  BringFormFields(transfer);
  BringDestinations(transfer);
  transfer.Commit();
}

}  // namespace

void OfferInsertionRoutines(Tables& tables) { RAVELO_OFFER(tables.pd_model, PDDocInsertPages); }

}  // namespace ravelo::pdfhost
