#include "host/pdf/reading.h"

#include <algorithm>
#include <map>
#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFLogger.hh>
#include <utility>

#include "host/pdf/errors.h"
#include "host/pdf/file_source.h"
#include "host/pdf/objects.h"
#include "platform/deep_stack.h"
#include "platform/files.h"

namespace ravelo::pdfhost {
namespace {

// How far from either end of a file readers look for its marks.
constexpr size_t kMarkRange = 1024;
constexpr int kDeepestPageTree = 4000;
constexpr size_t kMostRepeatedPages = 100;

using Warnings = std::vector<QPDFExc>;

std::unique_ptr<QPDF> NewSilentPdf() {
  auto pdf = std::make_unique<QPDF>();
  const auto logger = QPDFLogger::create();
  logger->setWarn(logger->discard());
  logger->setError(logger->discard());
  pdf->setLogger(logger);
  pdf->setSuppressWarnings(true);
  return pdf;
}

bool HasHeader(const FileSource& file) {
  return file.Head(kMarkRange).find("%PDF-") != std::string::npos;
}

// A mark that objects follow is the end of an earlier section.
bool HasEndMark(const FileSource& file) {
  const std::string end = file.Tail(kMarkRange);
  const size_t mark = end.rfind("%%EOF");
  return mark != end.npos && end.find("obj", mark) == end.npos;
}

bool AnySays(const Warnings& warnings, std::string_view words) {
  return std::ranges::any_of(warnings, [&](const QPDFExc& warning) {
    return warning.getMessageDetail().find(words) != std::string::npos;
  });
}

// What a page tree names, walked level by level: qpdf walks it by recursion, at many moments and
// on any thread.
struct PageTreeSurvey {
  bool too_deep = false;
  size_t named = 0;
  size_t pages = 0;
};

PageTreeSurvey SurveyPageTree(QPDF& pdf) {
  PageTreeSurvey survey;
  Visits nodes;
  Visits pages;
  // Nodes may share one list of kids, and qpdf then takes its pages once for each.
  std::map<QPDFObjGen, size_t> pages_in_list;
  Objects level = {Get(pdf.getRoot(), "/Pages")};
  for (int depth = 0; depth < kDeepestPageTree && !level.empty(); ++depth) {
    for (const Object& node : std::exchange(level, {})) {
      if (!nodes.IsFirst(node)) continue;
      Object kids = Get(node, "/Kids");
      const auto known = pages_in_list.find(kids.getObjGen());
      if (kids.isIndirect() && known != pages_in_list.end()) {
        survey.named += known->second;
        continue;
      }
      const size_t before = survey.named;
      for (const Object& kid : Items(kids)) {
        // As qpdf tells pages from nodes.
        if (Get(kid, "/Kids").isNull()) {
          ++survey.named;
          if (pages.IsFirst(kid)) ++survey.pages;
        } else {
          level.push_back(kid);
        }
      }
      if (kids.isIndirect()) pages_in_list.emplace(kids.getObjGen(), survey.named - before);
    }
  }
  survey.too_deep = !level.empty();
  return survey;
}

// qpdf makes each page that the tree names again a page of its own. A few may be a slip, but a file
// of a few pages must not make millions.
bool RepeatsPages(const PageTreeSurvey& survey) {
  return survey.named - survey.pages > std::max(kMostRepeatedPages, survey.pages);
}

// A linearized or updated file can be "repaired" without its end. Whatever lay there is then
// referred to but missing.
bool HasLostObjects(QPDF& pdf) {
  const auto present = pdf.getXRefTable();
  return !std::ranges::all_of(
      pdf.getAllObjects(), [&](const Object& each) { return present.contains(each.getObjGen()); });
}

bool HasLostPages(QPDF& pdf) {
  const Objects& pages = pdf.getAllPages();
  return pages.empty() ||
         NumberOr(Get(Get(pdf.getRoot(), "/Pages"), "/Count"), 0) >
             static_cast<double>(pages.size()) ||
         !std::ranges::all_of(pages, [](Object page) { return page.isDictionary(); });
}

// Pages may share one list of streams, which is looked into once.
bool HasLostContent(const Objects& pages) {
  Visits lists;
  return std::ranges::any_of(pages, [&](Object page) {
    Object contents = page.getKey("/Contents");
    return lists.IsFirst(contents) &&
           std::ranges::any_of(Items(contents.wrapInArray()),
                               [](Object part) { return part.isIndirect() && part.isNull(); });
  });
}

// qpdf repairs by leaving out what it cannot find, which would pass for a whole document.
void RefuseLossyRepair(QPDF& pdf, const FileSource& file) {
  const Warnings warnings = pdf.getWarnings();
  const bool lost_stream = AnySays(warnings, "unable to recover stream");
  if (!HasEndMark(file) && (lost_stream || AnySays(warnings, "EOF") || HasLostObjects(pdf))) {
    throw Failure(ErrorCode::kDamaged, "the PDF is cut off");
  }
  if (HasLostPages(pdf)) {
    throw Failure(ErrorCode::kDamaged, "the PDF is damaged (pages are missing)");
  }
  if (lost_stream || HasLostContent(pdf.getAllPages())) {
    throw Failure(ErrorCode::kDamaged, "the PDF is damaged (content is missing)");
  }
}

// Reads every object but the data of streams, so that damage shows here and not in a save.
void Load(QPDF& pdf, const std::shared_ptr<FileSource>& file, const std::string& password) {
  pdf.processInputSource(file, password.c_str());
  pdf.fixDanglingReferences();
  const PageTreeSurvey survey = SurveyPageTree(pdf);
  if (survey.too_deep) {
    throw Failure(ErrorCode::kDamaged, "the PDF is damaged (its pages are nested too deeply)");
  }
  if (RepeatsPages(survey)) {
    throw Failure(ErrorCode::kDamaged, "the PDF is damaged (its page tree names pages again)");
  }
  pdf.getAllPages();
  if (pdf.anyWarnings()) RefuseLossyRepair(pdf, *file);
}

}  // namespace

Reading ReadPdf(const std::u16string& path, const std::string& password, bool repair) {
  Descriptor opened = OpenForReading(path);
  if (!opened) ThrowLastError();
  const auto file = std::make_shared<FileSource>(std::move(opened));

  auto pdf = NewSilentPdf();
  pdf->setAttemptRecovery(repair);
  try {
    // A stream's length may refer to another stream, which qpdf reads by recursion.
    RunOnDeepStack([&] { Load(*pdf, file, password); });
  } catch (const QPDFExc& error) {
    if (error.getErrorCode() == qpdf_e_password) return {};
    if (error.getErrorCode() == qpdf_e_unsupported) return {.foreign_handler = true};
    if (!HasHeader(*file)) throw Failure(ErrorCode::kDamaged, "the file is not a PDF");
    if (!HasEndMark(*file)) throw Failure(ErrorCode::kDamaged, "the PDF is cut off");
    throw;
  }
  return {std::move(pdf)};
}

std::unique_ptr<QPDF> NewEmptyPdf() {
  auto pdf = NewSilentPdf();
  pdf->emptyPDF();
  return pdf;
}

}  // namespace ravelo::pdfhost
