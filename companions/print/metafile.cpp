/*
 * Turns a metafile into a PNG by way of LibreOffice. The picture's bytes are embedded as Base64 in
 * a one-page flat XML drawing, which is written to the work folder, opened as a document and
 * exported at the requested size. A failure at any step ends the work and returns nothing.
 */
#include "companions/print/metafile.h"

#include <fmt/core.h>
#include <glib.h>

#include "companions/print/glib_text.h"
#include "companions/print/office_suite.h"
#include "platform/files.h"
#include "platform/scoped_path.h"

namespace ravelo::office {
namespace {

// Opened by itself, a picture would sit in the middle of a sheet of paper. In this drawing it is
// the whole page, whose size is heeded only when there is an <office:styles> element.
constexpr char kDrawing[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="{ns}office:1.0" xmlns:style="{ns}style:1.0"
    xmlns:draw="{ns}drawing:1.0" xmlns:fo="{ns}xsl-fo-compatible:1.0"
    xmlns:svg="{ns}svg-compatible:1.0" office:version="1.3"
    office:mimetype="application/vnd.oasis.opendocument.graphics">
  <office:styles/>
  <office:automatic-styles>
    <style:page-layout style:name="sheet">
      <style:page-layout-properties fo:page-width="{width}pt" fo:page-height="{height}pt"
          fo:margin-top="0pt" fo:margin-bottom="0pt" fo:margin-left="0pt" fo:margin-right="0pt"/>
    </style:page-layout>
    <style:style style:name="bare" style:family="graphic">
      <style:graphic-properties draw:stroke="none" draw:fill="none"/>
    </style:style>
  </office:automatic-styles>
  <office:master-styles>
    <style:master-page style:name="master" style:page-layout-name="sheet"/>
  </office:master-styles>
  <office:body><office:drawing><draw:page draw:master-page-name="master">
    <draw:frame draw:style-name="bare" svg:x="0pt" svg:y="0pt"
        svg:width="{width}pt" svg:height="{height}pt">
      <draw:image><office:binary-data>{picture}</office:binary-data></draw:image>
    </draw:frame>
  </draw:page></office:drawing></office:body>
</office:document>)";

// Base64 has no characters that mean something in XML, so the result can go into the template
// unescaped.
std::string Base64(std::string_view bytes) {
  const GlibText text(g_base64_encode(reinterpret_cast<const guchar*>(bytes.data()), bytes.size()));
  return text.get();
}

}  // namespace

std::optional<std::string> DrawMetafile(std::u16string_view path, int width, int height) {
  const std::optional<std::string> picture = ReadFile(path);
  if (!picture) return std::nullopt;
  const ScopedPath drawing(WorkFolder() + u"picture.fodg");
  // The same two numbers serve as points here and as pixels in the export. For 800 by 600, the
  // page and the frame are 800pt by 600pt and the PNG is 800 by 600 pixels, so the proportions
  // agree.
  if (!WriteFile(drawing.path(),
                 fmt::format(kDrawing, fmt::arg("ns", "urn:oasis:names:tc:opendocument:xmlns:"),
                             fmt::arg("width", width), fmt::arg("height", height),
                             fmt::arg("picture", Base64(*picture))))) {
    return std::nullopt;
  }
  // Declared after the drawing's path, so the document is closed before that path goes out of
  // scope.
  const std::optional<Document> document = Document::Open({drawing.path()});
  if (!document) return std::nullopt;
  // The outer doubled braces come out as the single braces of the JSON object around the three
  // options.
  return document->Export(
      "png", fmt::format("{{{},{},{}}}", ExportOption("PixelWidth", width),
                         ExportOption("PixelHeight", height), ExportOption("Translucent", false)));
}

}  // namespace ravelo::office
